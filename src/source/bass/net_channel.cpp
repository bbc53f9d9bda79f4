#include "source/bass/net_channel.h"

#include "source/bass/file_channel.h"
#include "source/bass/icy_demuxer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr std::size_t kProvisionalBuffer = 256 * 1024;
constexpr std::int64_t kAssumedBitRate = 128000;

bool HasScheme(const std::string& address, const char* scheme)
{
    std::string lower(address.substr(0, std::char_traits<char>::length(scheme)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == scheme;
}

// A plain decimal number within bounds, or 0.
std::uint64_t Number(const std::string& text, std::uint64_t limit)
{
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit)) return 0;
    const std::uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
    return value <= limit ? value : 0;
}

// A file rather than a stream: an HTTP answer that declares its length and carries no ICY metadata.
bool IsPlainFile(const THttpConnection& connection)
{
    return !connection.IsIcy() && connection.Header("icy-metaint").empty() &&
           Number(connection.Header("content-length"), std::uint64_t(1) << 40) > 0;
}

} // namespace

TNetChannel::TNetChannel() : fRaw(kProvisionalBuffer) {}

TNetChannel::~TNetChannel() { Stop(); }

void TNetChannel::Stop()
{
    fStopping = true;
    fRaw.Close();
    if (fPcm) fPcm->Close();
    if (fDownloader.joinable()) fDownloader.join();
    if (fDecoderThread.joinable()) fDecoderThread.join();
}

std::unique_ptr<TBassChannel> TNetChannel::Open(const std::string& address, std::uint32_t flags, const TSettings& settings,
                                                TBassDownloadProc proc, void* user, int& error)
{
    const auto deadline = THttpConnection::TClock::now() + std::chrono::milliseconds(settings.timeoutMs);
    std::unique_ptr<TNetChannel> channel(new TNetChannel);
    channel->fDownloadProc = proc;
    channel->fDownloadUser = user;
    channel->fReadDeadline = deadline;
    if (HasScheme(address, "http://") || HasScheme(address, "icyx://")) {
        auto connection = THttpConnection::Open(address, settings.agent, deadline, error);
        if (!connection) return nullptr;
        if (IsPlainFile(*connection)) {
            // The download procedure gets nothing for a file: recording is for live streams,
            // and after a seek the bytes received are no longer the file in order.
            const std::string url = connection->Address().Text();
            connection.reset();
            return TFileChannel::OpenRemote(url, flags, settings.agent, settings.timeoutMs, deadline, error);
        }
        error = channel->OpenHttp(std::move(connection), flags, settings);
    } else if (HasScheme(address, "mms://") || HasScheme(address, "rtsp://") || HasScheme(address, "ftp://")) {
        error = channel->OpenOther(address, flags, deadline);
    } else {
        error = bass::kErrorIllegalParam;
    }
    if (error != bass::kOk) return nullptr;
    channel->fInfo = channel->fDecoder.Info();
    channel->fOggComments = channel->fInfo.ctype == bass::kTypeOgg || channel->fInfo.ctype == bass::kTypeOpus;
    if (channel->fOggComments) channel->SetTags(bass::kTagOgg, channel->fDecoder.Comments());
    const std::size_t frameBytes = channel->fDecoder.FrameBytes();
    channel->fPcmBytesPerSecond = std::uint64_t(channel->fInfo.freq) * frameBytes;
    // A quarter of a second decoded ahead; the network buffer holds the rest.
    channel->fPcm = std::make_unique<TByteRing>(std::max<std::size_t>(channel->fInfo.freq / 4, 1) * frameBytes);
    channel->fOpening = false;
    channel->fDecoderThread = std::thread(&TNetChannel::Decode, channel.get());
    // An opened channel has sound to give: its first decoded block, which comes within moments of
    // the data the opening read (a stream that ends first has none).
    channel->fPcm->WaitForBytes(deadline);
    return channel;
}

int TNetChannel::OpenHttp(std::unique_ptr<THttpConnection> connection, std::uint32_t flags, const TSettings& settings)
{
    fConnection = std::move(connection);
    SetTags(fConnection->IsIcy() ? bass::kTagIcy : bass::kTagHttp, fConnection->HeadLines());
    fMetaInt = Number(fConnection->Header("icy-metaint"), 1u << 30);
    fDownloader = std::thread(&TNetChannel::Download, this);
    const auto read = [this](std::uint8_t* buffer, int length) {
        const auto until = fOpening ? fReadDeadline : THttpConnection::TClock::time_point::max();
        return fRaw.Read(buffer, std::size_t(length), until);
    };
    const auto interrupt = [this] { return fStopping || (fOpening && THttpConnection::TClock::now() > fReadDeadline); };
    const int error = fDecoder.OpenStream(read, flags, interrupt);
    if (error != bass::kOk) {
        Stop();
        return THttpConnection::TClock::now() >= fReadDeadline ? bass::kErrorTimeout : error;
    }
    // The buffer holds the configured time at the stream's rate, as the server declares it.
    std::int64_t bitRate = std::int64_t(Number(fConnection->Header("icy-br"), 100000)) * 1000;
    if (bitRate <= 0) bitRate = fDecoder.BitRate();
    if (bitRate <= 0) bitRate = kAssumedBitRate;
    fStreamBytesPerSecond = std::uint64_t(bitRate / 8);
    fRaw.SetCapacity(std::max<std::size_t>(std::size_t(bitRate / 8 * settings.bufferMs / 1000), 4096));
    return bass::kOk;
}

int TNetChannel::OpenOther(const std::string& address, std::uint32_t flags, THttpConnection::TClock::time_point deadline)
{
    // FFmpeg names the two MMS transports; HTTP tunnelling is what servers still answer.
    const std::string url = HasScheme(address, "mms://") ? "mmsh://" + address.substr(6) : address;
    const auto interrupt = [this] { return fStopping || (fOpening && THttpConnection::TClock::now() > fReadDeadline); };
    const int error = fDecoder.OpenFile(url, flags, interrupt);
    if (error != bass::kOk && THttpConnection::TClock::now() >= deadline) return bass::kErrorTimeout;
    return error == bass::kErrorFileOpen ? bass::kErrorNoNet : error;
}

void TNetChannel::Download()
{
    TIcyDemuxer demuxer(
        fMetaInt,
        [this](const char* data, std::size_t length) {
            if (fDownloadProc) fDownloadProc(data, std::uint32_t(length), fDownloadUser);
            fDownloaded += length;
            fRaw.Write(reinterpret_cast<const std::uint8_t*>(data), length);
        },
        [this](const std::string& text) {
            if (text == fLastMeta) return;
            fLastMeta = text;
            SetTags(bass::kTagMeta, {text});
            FireSync(bass::kSyncMeta);
        });
    char buffer[16384];
    while (!fStopping) {
        const int n = fConnection->Receive(buffer, sizeof buffer, 100);
        if (n == THttpConnection::kNothingYet) continue;
        if (n <= 0) break;
        demuxer.Feed(buffer, std::size_t(n));
    }
    fRaw.Finish();
}

void TNetChannel::Decode()
{
    const std::size_t frameBytes = fDecoder.FrameBytes();
    std::vector<std::uint8_t> buffer(std::max<std::size_t>(8192 / frameBytes, 1) * frameBytes);
    while (!fStopping) {
        const int n = fDecoder.Read(buffer.data(), int(buffer.size()));
        if (fOggComments && fDecoder.TakeMetadataChange()) {
            SetTags(bass::kTagOgg, fDecoder.Comments());
            FireSync(bass::kSyncOggChange);
        }
        if (n <= 0 || !fPcm->Write(buffer.data(), std::size_t(n))) break;
    }
    fPcm->Finish();
}

int TNetChannel::GetData(void* buffer, std::uint32_t length)
{
    const int n = fPcm->TryRead(static_cast<std::uint8_t*>(buffer), length, fDecoder.FrameBytes());
    if (n > 0) fPositionBytes += std::uint64_t(n);
    return n;
}

std::uint64_t TNetChannel::FilePosition(std::uint32_t mode) const
{
    if (!fConnection) return mode == bass::kFilePosBuffer ? 0 : std::uint64_t(-1);
    if (mode == bass::kFilePosBuffer) {
        // The decoder reads ahead of GetData (its input buffer, the decoded queue): what it
        // holds is downloaded and not yet played, counted back to stream bytes at the stream's
        // rate. Before playing starts that is every byte received.
        const std::uint64_t played = fPcmBytesPerSecond ? fPositionBytes * fStreamBytesPerSecond / fPcmBytesPerSecond : 0;
        const std::uint64_t downloaded = fDownloaded;
        return std::max<std::uint64_t>(fRaw.Size(), downloaded > played ? downloaded - played : 0);
    }
    if (mode == bass::kFilePosEnd) return fRaw.Capacity();
    return std::uint64_t(-1);
}
