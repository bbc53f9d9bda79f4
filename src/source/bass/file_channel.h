#pragma once

#include "source/bass/av_decoder.h"
#include "source/bass/bass_channel.h"

#include <memory>
#include <string>

// A local file decoded with FFmpeg on the caller's thread.
class TFileChannel : public TBassChannel {
public:
    // Null with `error` set when the file cannot be decoded.
    static std::unique_ptr<TFileChannel> Open(const std::string& name, std::uint32_t flags, int& error);

    TBassChannelInfo Info() const override { return fDecoder.Info(); }
    int GetData(void* buffer, std::uint32_t length) override;
    std::uint64_t LengthBytes() const override { return fDecoder.LengthBytes(); }
    std::uint64_t PositionBytes() const override { return fDecoder.PositionBytes(); }
    int SetPositionBytes(std::uint64_t position) override { return fDecoder.SeekBytes(position); }
    std::uint64_t FilePosition(std::uint32_t mode) const override;

private:
    TFileChannel() = default;
    TAvDecoder fDecoder;
};
