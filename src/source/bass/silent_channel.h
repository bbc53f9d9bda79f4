/*
 * Gives endless silence in a fixed format for a stream created without a procedure: each GetData
 * fills whole frames and reports them, with no length, no position and no seeking.
 */
#pragma once

#include "source/bass/bass_channel.h"

#include <cstring>

// Endless silence in a given format: what a created stream without a procedure gives.
class TSilentChannel : public TBassChannel {
public:
    explicit TSilentChannel(const TBassChannelInfo& info) : fInfo(info) {}

    TBassChannelInfo Info() const override { return fInfo; }
    int GetData(void* buffer, std::uint32_t length) override
    {
        // The request is rounded down to whole frames, so a request smaller than one frame gives
        // 0.
        const std::uint32_t n = length / FrameBytes() * FrameBytes();
        // Silence for unsigned 8-bit samples is 0x80; for 16-bit and float samples it is all zero
        // bytes.
        std::memset(buffer, fInfo.flags & bass::kSample8Bits ? 0x80 : 0, n);
        return int(n);
    }
    std::uint64_t LengthBytes() const override { return 0; }
    std::uint64_t PositionBytes() const override { return 0; }
    int SetPositionBytes(std::uint64_t) override { return bass::kErrorNotAvailable; }
    std::uint64_t FilePosition(std::uint32_t) const override { return std::uint64_t(-1); }

private:
    TBassChannelInfo fInfo;
};
