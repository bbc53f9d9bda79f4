/*
 * Wraps the library in decode mode for the player. Load sorts the name into module, MIDI, network
 * address or file and opens a matching channel. It then turns the channel's format into a
 * bytes-per-second factor that PositionMS, DurationMS and SetPositionMS use. A network channel
 * without a length is treated as a station: Load waits for pre-buffering, estimates the bitrate
 * from the buffer, reads the station tags and installs syncs that report title changes. GetData
 * pulls samples and passes each block to the DSP callback. The constructor tests once for float
 * output and sets the network configuration that every later URL open uses.
 */
#include "source/bass_decoder.h"

#include "platform/store/local_name.h"
#include "source/bass_extensions.h"
#include "source/stream_metadata.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {

constexpr const char* kAgent = "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US)";
constexpr std::uint32_t kOpenFlags = bass::kUnicode | bass::kStreamDecode;
constexpr std::uint32_t kUrlFlags = kOpenFlags | bass::kStreamBlock;
// Prescan with stop-at-end gives module channels a known length, so modules have a duration and
// are never taken for stations.
constexpr std::uint32_t kModuleFlags = kOpenFlags | bass::kMusicPrescan | bass::kMusicStopAtEnd | bass::kMusicRamping;
// Playback starts once a tenth of the buffer is downloaded ahead of it.
constexpr std::uint64_t kStartShare = 10;
constexpr unsigned long kPrebufferPollMs = 10;

// Local files reach the decoder with absolute names; anything else that is no file here is an
// address typed without its scheme ("radio.example:8000/live"), which no decoder can open.
bool LooksLikeAddress(const QString& name)
{
    // A relative name that does not exist locally is taken as an address without its scheme.
    const QFileInfo file(name);
    return file.isRelative() && !file.exists();
}

} // namespace

TBassDecoder::TBassDecoder(TShoutcastMetaDataCallback AMetaDataCallback, TShoutcastBufferCallback ABufferCallback,
                           TDSPBufferCallback ADSPBufferCallback, int ABuffersizeMS, int APrebufferMS, int ATimeOutMS,
                           const QString& ASFPath)
    : FMetaDataCallback(std::move(AMetaDataCallback)), FBufferCallback(std::move(ABufferCallback)),
      FDSPBufferCallback(std::move(ADSPBufferCallback)), FBuffersizeMS(ABuffersizeMS), FPrebufferMS(APrebufferMS),
      FTimeOutMS(ATimeOutMS), FSFPath(ASFPath)
{
    // Float probe: a stream that can be made in float means float output works.
    if (BASS_Init(1, 44100, 0, nullptr, nullptr)) {
        // The test runs on the first output device: if it can make a float stream, floatable is
        // kept and added to every later open.
        if (const TBassHandle probe = BASS_StreamCreate(44100, 2, bass::kSampleFloat, nullptr, nullptr)) {
            BASS_StreamFree(probe);
            floatable = bass::kSampleFloat;
        }
        BASS_Free();
    }
    // Device 0 is the no-sound device, enough for decode-only channels; the test's initialisation
    // has already been freed.
    BASS_Init(0, 44100, 0, nullptr, nullptr);
    // Negative settings are clamped to 0 before the unsigned conversion.
    BASS_SetConfig(bass::kConfigNetBuffer, std::uint32_t(std::max(FBuffersizeMS, 0)));
    // The library does no pre-buffering of its own; Prebuffer does the waiting instead.
    BASS_SetConfig(bass::kConfigNetPrebuffer, 0);
    BASS_SetConfig(bass::kConfigNetTimeout, std::uint32_t(std::max(FTimeOutMS, 0)));
    BASS_SetConfig(bass::kConfigNetPlaylist, 1);
    BASS_SetConfigPtr(bass::kConfigNetAgent, kAgent);
    BASS_SetConfigPtr(bass::kConfigNetProxy, "");
}

TBassDecoder::~TBassDecoder()
{
    Close();
    // Each decoder holds one initialisation; the library lets its channels go with the last.
    BASS_Free();
}

QString TBassDecoder::OpenedName(const QString& AFileName)
{
    QString name = AFileName;
    // Every "icyx" in the name is replaced, not only a leading scheme.
    return name.replace(QStringLiteral("icyx"), QStringLiteral("http"));
}

int TBassDecoder::FileBitrate(std::uint64_t fileBytes, double seconds)
{
    if (seconds <= 0) return 0;
    // Bytes divided by 125 per second give kbit/s, rounded: 4000000 bytes over 250 s give 128.
    return int(double(fileBytes) / (125.0 * seconds) + 0.5);
}

bool TBassDecoder::Load(const QString& AFileName, int& AErrorCode)
{
    // Close runs before FIsMOD is updated, so the old stream is freed with the function that
    // matches how it was opened.
    Close();
    FIsShoutcast = false;
    QElapsedTimer started;
    started.start();
    const QString name = OpenedName(AFileName);
    const TBassExtension* row = FindBassExtension(name);
    FIsMOD = row && row->IsMOD;
    FIsMIDI = row && row->IsMIDI;
    const QString lower = name.toLower();
    // The scheme may appear anywhere in the name, not only at its start.
    FIsURL = lower.contains(u"http://") || lower.contains(u"ftp://") || lower.contains(u"mms://") || lower.contains(u"rtsp://");
    if (!OpenChannel(LocalNameBytes(name), AErrorCode)) return false;

    TBassChannelInfo info;
    // A channel without a rate or channel count is closed, and the error code is left untouched.
    if (!BASS_ChannelGetInfo(FStream, &info) || info.freq == 0 || info.chans == 0) {
        Close();
        return false;
    }
    FType = info.ctype;
    FFloat = info.flags & bass::kSampleFloat;
    FBytesPerSample = FFloat ? 4 : info.flags & bass::kSample8Bits ? 1 : 2;
    FChannels = int(info.chans);
    FSampleRate = int(info.freq);
    // Bytes per second: 44100 Hz × 2 channels × 2 bytes = 176400, so 176400 bytes are 1000 ms.
    FMSecConv = std::int64_t(info.freq) * info.chans * FBytesPerSample;
    if (FIsURL) FIsShoutcast = DurationMS() == 0;

    // Pre-buffering gets what is left of the time-out after opening; that may be zero or less, and
    // then one check is made.
    if (FIsShoutcast) Prebuffer(FTimeOutMS - started.elapsed());
    const std::uint64_t total = BASS_StreamGetFilePosition(FStream, bass::kFilePosEnd);
    if (FIsShoutcast) {
        // Taking the end position as a buffer that holds FBuffersizeMS of the stream: 80000 bytes
        // for 5000 ms give 80000 × 8 / 5000 = 128 kbit/s.
        FBitrate = total != std::uint64_t(-1) && FBuffersizeMS > 0 ? int(double(total) * 8 / FBuffersizeMS) : 0;
    } else if (total != std::uint64_t(-1)) {
        const std::uint64_t length = BASS_ChannelGetLength(FStream, bass::kPosByte);
        FBitrate = length == std::uint64_t(-1) ? 0 : FileBitrate(total, BASS_ChannelBytes2Seconds(FStream, length));
    }
    if (FIsShoutcast) ReadStationTags();
    FFileName = name;
    if (FIsShoutcast) {
        ReadCurrentMetaData();
        // The first Ogg lines are remembered so that MetaSync does not report them again.
        FOggLinesKnown = {FMetaData, FMetaDataAG, FMetaDataDate};
        FSync = BASS_ChannelSetSync(FStream, bass::kSyncMeta, 0, &TBassDecoder::MetaSync, this);
        FSyncOgg = BASS_ChannelSetSync(FStream, bass::kSyncOggChange, 0, &TBassDecoder::MetaSync, this);
    }
    return true;
}

bool TBassDecoder::OpenChannel(const QByteArray& name, int& AErrorCode)
{
    if (FIsURL) {
        // The first try asks for float output whenever the test allowed it.
        FStream = BASS_StreamCreateURL(name.constData(), 0, floatable | kUrlFlags, &TBassDecoder::Downloaded, this);
        TBassChannelInfo info;
        if (FStream && !BASS_ChannelGetInfo(FStream, &info)) {
            Close();
            return false;
        }
        // Network streams other than MP3 and AAC are always decoded to 16-bit integers.
        if (FStream && info.ctype != bass::kTypeMp3 && info.ctype != bass::kTypeAac && floatable) {
            // Clearing floatable affects every later open by this decoder, including local files.
            BASS_StreamFree(FStream);
            floatable = 0;
            FStream = BASS_StreamCreateURL(name.constData(), 0, kUrlFlags, &TBassDecoder::Downloaded, this);
        }
    } else if (LooksLikeAddress(QString::fromUtf8(name))) {
        AErrorCode = bass::kErrorIllegalParam;
        return false;
    } else if (FIsMOD) {
        // Modules open with MusicLoad, and Close frees them with MusicFree, which FIsMOD selects.
        FStream = BASS_MusicLoad(name.constData(), 0, 0, floatable | kModuleFlags, 0);
    } else {
        FStream = BASS_StreamCreateFile(name.constData(), 0, 0, floatable | kOpenFlags);
        if (FStream && FIsMIDI) {
            // A font that fails to load leaves the MIDI stream open without it; only a failed
            // attach closes the stream.
            if (const TBassHandle font = BASS_MIDI_FontInit(FSFPath.toUtf8().constData(), bass::kUnicode)) {
                const TBassMidiFont fonts{font, -1, 0};
                const bool attached = BASS_MIDI_StreamSetFonts(FStream, &fonts, 1);
                // The channel has the font now (or never will); the handle is no longer needed.
                BASS_MIDI_FontFree(font);
                if (!attached) {
                    AErrorCode = BASS_ErrorGetCode();
                    Close();
                    return false;
                }
            }
        }
    }
    if (!FStream) {
        AErrorCode = BASS_ErrorGetCode();
        return false;
    }
    return true;
}

void TBassDecoder::Prebuffer(std::int64_t remainingMs)
{
    // Playback starts once a tenth of the buffer (half a second of the default five) is
    // downloaded ahead of it; the buffer goes on filling while it plays, and a station's opening
    // burst fills it within moments. Pre-buffering is then complete, so the progress shows 100.
    // The fill may never come (a stalled server): the wait ends with the network time-out.
    QElapsedTimer waited;
    waited.start();
    do {
        const std::uint64_t buffered = BASS_StreamGetFilePosition(FStream, bass::kFilePosBuffer);
        const std::uint64_t total = BASS_StreamGetFilePosition(FStream, bass::kFilePosEnd);
        // An unknown or empty buffer size leaves nothing to wait for.
        if (total == std::uint64_t(-1) || total == 0) break;
        // With a total of 80000, 8000 buffered bytes already count as 100; 4000 bytes show 5.
        FProgress = buffered * kStartShare >= total ? 100 : int(buffered * 100 / total);
        if (FProgress > 99 || waited.elapsed() >= remainingMs) break;
        QThread::msleep(kPrebufferPollMs);
    } while (true);
}

void TBassDecoder::ReadCurrentMetaData()
{
    // Stream-title metadata wins over Ogg comments; with neither, all three fields are cleared.
    if (const char* meta = BASS_ChannelGetTags(FStream, bass::kTagMeta)) {
        FMetaData = stream_metadata::TitleFromStreamTitle(meta);
    } else if (const char* comments = BASS_ChannelGetTags(FStream, bass::kTagOgg)) {
        const auto lines = stream_metadata::OggLines(comments);
        FMetaData = lines.title;
        FMetaDataAG = lines.album;
        FMetaDataDate = lines.date;
    } else {
        FMetaData.clear();
        FMetaDataAG.clear();
        FMetaDataDate.clear();
    }
}

void TBassDecoder::ReadStationTags()
{
    const auto tags = stream_metadata::StationTags(BASS_ChannelGetTags(FStream, bass::kTagIcy), BASS_ChannelGetTags(FStream, bass::kTagHttp),
                                                   BASS_ChannelGetTags(FStream, bass::kTagWma),
                                                   BASS_ChannelGetTags(FStream, bass::kTagWmaCodec));
    FHttpTag = tags.name;
    FHttpGenreTag = tags.genre;
    FWMATag = tags.wmaTitle;
    // A missing codec tag keeps the earlier FWMACodec value.
    if (!tags.wmaCodec.isEmpty()) FWMACodec = tags.wmaCodec;
    FFullTag = tags.fullTag;
}

void TBassDecoder::MetaSync(TBassHandle, TBassHandle channel, std::uint32_t, void* user)
{
    auto* self = static_cast<TBassDecoder*>(user);
    if (!self->FMetaDataCallback) return;
    if (const char* meta = BASS_ChannelGetTags(channel, bass::kTagMeta)) {
        self->FMetaDataCallback(stream_metadata::TitleFromStreamTitle(meta), {}, {});
    } else if (const char* comments = BASS_ChannelGetTags(channel, bass::kTagOgg)) {
        const auto lines = stream_metadata::OggLines(comments);
        // The demuxer also flags the first stream's comments, which the opening read already.
        const QStringList known{lines.title, lines.album, lines.date};
        // Repeated Ogg lines are dropped, so the callback fires only on a real change.
        if (known == self->FOggLinesKnown) return;
        self->FOggLinesKnown = known;
        self->FMetaDataCallback(lines.title, lines.album, lines.date);
    } else {
        self->FMetaDataCallback({}, {}, {});
    }
}

void TBassDecoder::Downloaded(const void* buffer, std::uint32_t length, void* user)
{
    auto* self = static_cast<TBassDecoder*>(user);
    // Empty or null blocks are not passed on.
    if (self->FBufferCallback && buffer && length) self->FBufferCallback(buffer, length);
}

void TBassDecoder::Close()
{
    if (FStream) {
        // The syncs are removed before the channel is freed, and all handles are zeroed
        // afterwards.
        if (FSync) BASS_ChannelRemoveSync(FStream, FSync);
        if (FSyncOgg) BASS_ChannelRemoveSync(FStream, FSyncOgg);
        if (FIsMOD) BASS_MusicFree(FStream);
        else BASS_StreamFree(FStream);
    }
    FStream = FSync = FSyncOgg = 0;
    FChannels = FSampleRate = FBytesPerSample = 0;
    FFloat = false;
    FMSecConv = 0;
}

int TBassDecoder::GetData(void* ABuffer, int ABufferSize)
{
    if (!FStream || ABufferSize <= 0) return -1;
    // The DSP callback sees only blocks that really came back; -1 and 0 go straight to the caller.
    const int n = BASS_ChannelGetData(FStream, ABuffer, std::uint32_t(ABufferSize));
    if (n > 0 && FDSPBufferCallback) FDSPBufferCallback(ABuffer, std::uint32_t(n));
    return n;
}

std::int64_t TBassDecoder::DurationMS() const
{
    if (!FStream || FMSecConv == 0) return 0;
    const std::uint64_t length = BASS_ChannelGetLength(FStream, bass::kPosByte);
    // An unknown length reads as 0 ms, which is also what marks a network channel as a station.
    return length == std::uint64_t(-1) ? 0 : std::int64_t(length) * 1000 / FMSecConv;
}

std::int64_t TBassDecoder::PositionMS() const
{
    if (!FStream || FMSecConv == 0) return 0;
    const std::uint64_t position = BASS_ChannelGetPosition(FStream, bass::kPosByte);
    return position == std::uint64_t(-1) ? 0 : std::int64_t(position) * 1000 / FMSecConv;
}

void TBassDecoder::SetPositionMS(std::int64_t APosition)
{
    if (!FStream || FMSecConv == 0 || APosition < 0) return;
    // Milliseconds are turned into bytes with the same factor: 1000 ms at 176400 give byte 176400.
    BASS_ChannelSetPosition(FStream, std::uint64_t(APosition * FMSecConv / 1000), bass::kPosByte);
}

QString TBassDecoder::Extension() const { return stream_metadata::ExtensionName(FType); }
