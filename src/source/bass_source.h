#pragma once

#include "platform/graph/graph_filter.h"
#include "platform/graph/result_codes.h"
#include "source/iqx_bass_source.h"
#include "source/stream_recorder.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TBassSourceStream;

// The program's source filter for audio files and network streams: one output pin, created by
// Load, whose streaming thread delivers what the pin's decoder decodes. The engine adds it as
// "Bass File Source" or "Bass URL Source" and finds it by filter_class::kBassSource.
//
// A live stream is recorded through FRecorder (raw or re-encoded, split on a new title).
//
// Threads: Load, the settings and the graph calls on the loading thread (the UI thread or the URL
// worker); the metadata callback on the library's threads. FMetaLock guards the current tags;
// the recorder has its own write lock, never taken while FMetaLock is held.
class TBassSource : public TGraphFilter, public IQxBassSource {
public:
    TBassSource();
    ~TBassSource() override;

    // Living source filters in this process.
    static int InstanceCount() { return sInstances.load(); }
    // Called on the library's thread whenever the stream's title changes, under the tag lock (so
    // it must not call back into the source); an empty function stops the calls, and once that
    // returns no call is running.
    void SetTitleListener(std::function<void()> listener);

    // Opens the name; VFW_E_ALREADY_CONNECTED when a pin exists, E_FAIL + the library's error
    // number when the name cannot be opened.
    HResult Load(const QString& pszFileName);
    HResult GetCurFile(QString* ppszFileName) const;
    // The pin, while there is one.
    TBassSourceStream* Pin() const { return FPin.get(); }

    void* QueryInterface(const QUuid& iid) override;

    HResult GetCurrentTag(QString* ATag) override;
    HResult GetCurrentTagAG(QString* ATag) override;
    HResult GetCurrentTagDate(QString* ATag) override;
    HResult GetHttpTag(const QString** ATag) override;
    HResult GetHttpGenreTag(const QString** ATag) override;
    HResult GetWMATag(const QString** ATag) override;
    HResult GetWMACodec(const QString** ACodec) override;
    HResult GetIsShoutcast(TQxBool* AShoutcast) override;
    HResult GetIsWriting(TQxBool* AWriting) override;
    HResult GetIsDSPWriting(TQxBool* AWriting) override;
    HResult GetWritingFileName(QString* AFileName) override;
    HResult StartWriting(const QString& APath) override;
    HResult StopWriting() override;
    HResult GetSplitStreamOnNewTag(TQxBool* ASplit) override;
    HResult SetSplitStreamOnNewTag(TQxBool ASplit) override;
    HResult GetBuffersizeMs(int* ABufferMs) override;
    HResult SetBuffersizeMs(int ABufferMs) override;
    HResult GetExtension(const QString** AExtension) override;
    HResult GetSampleRate(int* ASampleRate) override;
    HResult GetChannels(int* AChannels) override;
    HResult GetTimeOut(int* ATimeOut) override;
    HResult SetTimeOut(int ATimeOut) override;
    HResult GetBitrate(int* ABitrate) override;
    HResult GetMetaData(const QString** AMetaData) override;
    HResult GetUrlFileName(const QString** AUrlFileName) override;
    HResult GetFullTag(const QString** AFullTag) override;
    HResult CloseBassStream() override;
    HResult StartDSPWriting(const QString& APath) override;
    HResult StopDSPWriting() override;
    HResult SetDSPWritingQuality(int AQuality) override;
    HResult SetSoundFontsPath(const QString& ASFPath) override;
    HResult GetFloat(TQxBool* AFloat) override;
    HResult GetBitsPerSample(int* ABitsPerSample) override;
    HResult TakeWritingFailure(TQxBool* ADiskFull) override;

private:
    void MetaDataChanged(const QString& AText, const QString& BText, const QString& CText);
    TStreamRecordingInfo RecordingInfo();
    // The recorder needs a pin with a live stream.
    bool Recordable() const;
    template <typename T>
    HResult ViewOf(const QString** out, const T& text);

    static inline std::atomic<int> sInstances{0};

    std::mutex FMetaLock;
    // Before the pin: the pin's threads, which feed the recorder, end first.
    TStreamRecorder FRecorder;
    std::unique_ptr<TBassSourceStream> FPin;
    QString FFileName;
    QString FExtension;
    QString FCurrentTag, FCurrentTagAG, FCurrentTagDate; // guarded by FMetaLock
    std::function<void()> FTitleListener;                // guarded by FMetaLock
    int FBuffersizeMS = 5000;
    int FPreBufferMS = 3750;
    int FTimeOutMS = 5000;
    QString FSFPath;
    std::atomic<bool> FSplitStream = false;
};
