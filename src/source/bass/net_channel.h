#pragma once

#include "source/bass/av_decoder.h"
#include "source/bass/bass_channel.h"
#include "source/bass/byte_ring.h"
#include "source/bass/http_connection.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// A network stream: a download thread receives the body (ICY metadata taken out and kept as the
// title tag), hands each block to the download procedure and queues it; a decode thread turns
// the queue into samples; GetData takes what is decoded without waiting. Addresses of other
// schemes (mms, rtsp, ftp) are read by FFmpeg's own protocols on the decode thread. An HTTP
// answer that is a plain file opens as a file channel instead, with a length and seeking.
class TNetChannel : public TBassChannel {
public:
    struct TSettings {
        std::uint32_t timeoutMs = 5000;
        std::uint32_t bufferMs = 5000;
        std::string agent;
    };

    static std::unique_ptr<TBassChannel> Open(const std::string& address, std::uint32_t flags, const TSettings& settings,
                                             TBassDownloadProc proc, void* user, int& error);
    ~TNetChannel() override;

    TBassChannelInfo Info() const override { return fInfo; }
    int GetData(void* buffer, std::uint32_t length) override;
    std::uint64_t LengthBytes() const override { return 0; }
    std::uint64_t PositionBytes() const override { return fPositionBytes; }
    int SetPositionBytes(std::uint64_t) override { return bass::kErrorNotAvailable; }
    std::uint64_t FilePosition(std::uint32_t mode) const override;

private:
    TNetChannel();
    int OpenHttp(std::unique_ptr<THttpConnection> connection, std::uint32_t flags, const TSettings& settings);
    int OpenOther(const std::string& address, std::uint32_t flags, THttpConnection::TClock::time_point deadline);
    void Download();
    void Decode();
    void Stop();

    std::unique_ptr<THttpConnection> fConnection;
    TBassDownloadProc fDownloadProc = nullptr;
    void* fDownloadUser = nullptr;
    std::uint64_t fMetaInt = 0;
    std::string fLastMeta; // download thread only

    TByteRing fRaw;
    std::unique_ptr<TByteRing> fPcm;
    TAvDecoder fDecoder; // the opening thread, then the decode thread only
    TBassChannelInfo fInfo;
    bool fOggComments = false;
    // Reads of the queue give up at this time while the stream opens; later they wait.
    THttpConnection::TClock::time_point fReadDeadline;
    std::atomic<bool> fOpening{true};
    std::atomic<bool> fStopping{false};
    std::atomic<std::uint64_t> fDownloaded{0};    // body bytes received, metadata taken out
    std::uint64_t fStreamBytesPerSecond = 0;      // set while opening
    std::uint64_t fPcmBytesPerSecond = 0;         // set while opening
    std::atomic<std::uint64_t> fPositionBytes{0}; // written by GetData's thread only
    std::thread fDownloader;
    std::thread fDecoderThread;
};
