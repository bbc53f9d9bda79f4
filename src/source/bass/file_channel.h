#pragma once

#include "source/bass/av_decoder.h"
#include "source/bass/bass_channel.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

// A file decoded with FFmpeg on the caller's thread: a local one, or one on an HTTP server.
class TFileChannel : public TBassChannel {
public:
    // Null with `error` set when the file cannot be decoded.
    static std::unique_ptr<TFileChannel> Open(const std::string& name, std::uint32_t flags, int& error);
    // Read through FFmpeg's http protocol, which asks for byte ranges, so the file seeks when the
    // server honours them. Opening ends by the deadline; a read that stalls for `timeoutMs` ends
    // the file. Errors as for an address: 32 no connection, 40 time-out.
    static std::unique_ptr<TFileChannel> OpenRemote(const std::string& url, std::uint32_t flags, const std::string& agent,
                                                    std::uint32_t timeoutMs, std::chrono::steady_clock::time_point deadline,
                                                    int& error);

    TBassChannelInfo Info() const override { return fDecoder.Info(); }
    int GetData(void* buffer, std::uint32_t length) override;
    std::uint64_t LengthBytes() const override { return fDecoder.LengthBytes(); }
    std::uint64_t PositionBytes() const override { return fDecoder.PositionBytes(); }
    int SetPositionBytes(std::uint64_t position) override { return fDecoder.SeekBytes(position); }
    std::uint64_t FilePosition(std::uint32_t mode) const override;

private:
    TFileChannel() = default;
    std::atomic<bool> fOpening{true};
    TAvDecoder fDecoder;
};
