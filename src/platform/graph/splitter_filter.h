#pragma once

#include "platform/graph/graph_filter.h"
#include "platform/graph/result_codes.h"
#include "platform/graph/toc_chapters.h"

#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <vector>

enum class TStreamKind { Video = 0, Audio = 1, Subtitle = 2, Edition = 3 };

// A source that opens a file and offers one output pin per kind of stream, ordered video,
// audio, subtitle; several streams of a kind share their pin and one of them is enabled at a
// time. In parse mode streams leave it as they are stored (the splitter); in decode mode they
// leave decoded (the graph's whole-file rendering).
//
// Threads: Load, the stream queries and EnableStream run on the UI thread. PadAdded and
// OnBusMessage run on streaming threads. fBuildMutex serialises the building of a new stream's
// elements; fMutex guards the published state and is never held while GStreamer is called in a
// way that posts messages (those re-enter OnBusMessage on the same thread).
class TSplitterFilter : public TGraphFilter {
public:
    enum class TMode { Parse, Decode };
    explicit TSplitterFilter(TMode mode);
    ~TSplitterFilter() override;

    // Opens the file and returns once its streams are known, so the pins can be rendered.
    // The graph must be paused around this (MediaGraph::LoadSource does that).
    HResult Load(const QString& fileName);
    const QString& FileName() const { return fFileName; }

    // Streams are numbered video first, then audio, then subtitles, then the editions (listed
    // only when there are several).
    struct TStreamInfo {
        TStreamKind kind = TStreamKind::Audio;
        QString mediaType; // "audio/mpeg"; empty for an edition
        QString name;      // with its kind prefix: "A: English (aac)", "E: Edition 2"
        bool enabled = false;
    };
    int StreamCount() const;
    TStreamInfo StreamInfo(int index) const;
    // Makes the stream the one its pin carries, or the edition the chapters come from.
    // S_FALSE when it already is.
    HResult EnableStream(int index);

    // Chapter markers of the chosen edition, counted from 1.
    int MarkerCount() const;
    // The marker being played: 0 before the first chapter.
    int CurrentMarker() const;
    HResult MarkerTime(int marker, double* seconds) const;
    HResult MarkerName(int marker, QString* name) const;

    GstCaps* PinCaps(TPinDirection direction, int index) const override;
    void Starting() override;
    // Streaming thread: stream collections and errors of the elements inside. Returns true for an
    // error before the file opened: Load() reports that failure, so nobody else need.
    bool OnBusMessage(GstMessage* message);

private:
    struct TPrimed {
        TSplitterFilter* owner;
        std::atomic<bool> done{false};
    };
    static GstPadProbeReturn HoldData(GstPad* pad, GstPadProbeInfo* info, gpointer primed);
    struct TStream {
        TStreamKind kind;
        TGstPtr<GstPad> parserPad;   // where the stream leaves the parser; its caps are the stream's
        TGstPtr<GstPad> selectorPad; // the stream's input of its kind's selector
        TGstPtr<GstPad> blockedPad;  // queue output whose buffers are held until the graph starts
        gulong blockProbe = 0;
        TGstPtr<GstStream> info;     // tags (title, language, codec) and flags
        std::unique_ptr<TPrimed> primed; // its first buffer is held at blockedPad
    };
    static QString Describe(const TStream& stream);
    // Indices into fStreams in the order the streams are numbered; call under fMutex.
    std::vector<size_t> OrderedStreams() const;
    int ListedEditions() const { return fChapters.EditionCount() > 1 ? fChapters.EditionCount() : 0; }
    static GstPadProbeReturn WatchEvents(GstPad* pad, GstPadProbeInfo* info, gpointer self);

    static void PadAdded(GstElement* element, GstPad* pad, gpointer self);
    static void NoMorePads(GstElement* element, gpointer self);
    // `info` describes a stream whose pad does not carry its own description yet.
    void AddStream(GstPad* pad, GstStream* info = nullptr);
    bool StreamsComplete() const;

    TMode fMode;
    QString fFileName;
    GstElement* fSource = nullptr;
    GstElement* fParser = nullptr;

    std::mutex fBuildMutex;
    mutable std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<TStream> fStreams;
    std::array<GstElement*, 3> fSelectors{};
    TTocChapters fChapters;
    int fExpectedStreams = -1;
    bool fNoMorePads = false;
    QString fError;
    bool fOpened = false;
    bool fStarted = false;
};
