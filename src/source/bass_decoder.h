#pragma once

#include "source/bass/bass_api.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// One decoding channel of the library: a local file, a tracker module, a MIDI file or a network
// address opened decode-only, its format, its decoded bytes, positions in milliseconds and the
// stream's tags. The source filter's pin owns one per opened medium.
//
// Threads: Load and Close on the loading thread; GetData and the positions on the pin's
// streaming thread; the metadata callback on the library's threads. The decoder has no lock:
// the source filter serialises data access and guards the texts it takes from here.
class TBassDecoder {
public:
    using TShoutcastMetaDataCallback = std::function<void(const QString& AText, const QString& BText, const QString& CText)>;
    // Raw downloaded bytes of a network stream.
    using TShoutcastBufferCallback = std::function<void(const void* ABuffer, std::uint32_t ABufferSize)>;
    // Decoded bytes, as GetData hands them out.
    using TDSPBufferCallback = std::function<void(const void* ABuffer, std::uint32_t ABufferSize)>;

    TBassDecoder(TShoutcastMetaDataCallback AMetaDataCallback, TShoutcastBufferCallback ABufferCallback,
                 TDSPBufferCallback ADSPBufferCallback, int ABuffersizeMS, int APrebufferMS, int ATimeOutMS,
                 const QString& ASFPath);
    ~TBassDecoder();
    TBassDecoder(const TBassDecoder&) = delete;
    TBassDecoder& operator=(const TBassDecoder&) = delete;

    // False on failure, with the library's error number in AErrorCode when it gave one.
    bool Load(const QString& AFileName, int& AErrorCode);
    void Close();
    // Bytes decoded, 0 when none are ready yet, -1 at the end or on an error.
    int GetData(void* ABuffer, int ABufferSize);

    std::int64_t DurationMS() const;
    std::int64_t PositionMS() const;
    void SetPositionMS(std::int64_t APosition);
    int Channels() const { return FChannels; }
    int SampleRate() const { return FSampleRate; }
    int BytesPerSample() const { return FBytesPerSample; }
    bool Float() const { return FFloat; }
    std::int64_t MSecConv() const { return FMSecConv; }
    bool IsShoutcast() const { return FIsShoutcast; }
    QString Extension() const;
    int Bitrate() const { return FBitrate; }
    // How far a station's pre-buffering is, in percent: 100 once playback may start (the buffer
    // full, or the station's first burst over with a tenth of the buffer filled).
    int Progress() const { return FProgress; }
    const QString& HttpTag() const { return FHttpTag; }
    const QString& HttpGenreTag() const { return FHttpGenreTag; }
    const QString& WMATag() const { return FWMATag; }
    const QString& WMACodec() const { return FWMACodec; }
    const QString& MetaData() const { return FMetaData; }
    const QString& MetaDataAG() const { return FMetaDataAG; }
    const QString& MetaDataDate() const { return FMetaDataDate; }
    const QString& UrlFileName() const { return FFileName; }
    const QString& FullTag() const { return FFullTag; }

    // kbit/s of a file: bytes / (125 × seconds) + 0.5, truncated; 0 without a duration.
    static int FileBitrate(std::uint64_t fileBytes, double seconds);
    // The name as it is opened: every "icyx" becomes "http".
    static QString OpenedName(const QString& AFileName);

private:
    static void MetaSync(TBassHandle sync, TBassHandle channel, std::uint32_t data, void* user);
    static void Downloaded(const void* buffer, std::uint32_t length, void* user);
    bool OpenChannel(const QByteArray& name, int& AErrorCode);
    void Prebuffer(std::int64_t deadlineMs);
    void ReadCurrentMetaData();
    void ReadStationTags();

    TShoutcastMetaDataCallback FMetaDataCallback;
    TShoutcastBufferCallback FBufferCallback;
    TDSPBufferCallback FDSPBufferCallback;
    int FBuffersizeMS;
    int FPrebufferMS; // kept for the owner's settings; pre-buffering follows the station's burst
    int FTimeOutMS;
    QString FSFPath;

    TBassHandle FStream = 0;
    TBassHandle FSync = 0;
    TBassHandle FSyncOgg = 0;
    bool FIsMOD = false;
    bool FIsURL = false;
    bool FIsMIDI = false;
    int FChannels = 0;
    int FSampleRate = 0;
    int FBytesPerSample = 0;
    bool FFloat = false;
    std::int64_t FMSecConv = 0;
    bool FIsShoutcast = false;
    std::uint32_t FType = 0;
    int FBitrate = 0;
    int FProgress = 0;
    QString FFileName;
    QString FHttpTag, FHttpGenreTag, FWMATag, FWMACodec, FMetaData, FMetaDataAG, FMetaDataDate, FFullTag;
    // The Ogg comment lines last made known (title, album, date): set by the opening, then only
    // by the syncs, which run on the channel's decoding thread once they are set.
    QStringList FOggLinesKnown;
    std::uint32_t floatable = 0;
};
