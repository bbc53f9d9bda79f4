#pragma once

#include "source/bass/bass_channel.h"

#include <memory>
#include <string>

namespace openmpt {
class module;
}

// A tracker module rendered by libopenmpt at 44100 Hz stereo, on the caller's thread.
class TModuleChannel : public TBassChannel {
public:
    static constexpr std::uint32_t kRate = 44100;

    // Null with `error` set when the file is no module libopenmpt reads.
    static std::unique_ptr<TModuleChannel> Open(const std::string& name, std::uint32_t flags, int& error);
    ~TModuleChannel() override;

    TBassChannelInfo Info() const override { return fInfo; }
    int GetData(void* buffer, std::uint32_t length) override;
    std::uint64_t LengthBytes() const override { return fLengthBytes; }
    std::uint64_t PositionBytes() const override { return fPositionBytes; }
    int SetPositionBytes(std::uint64_t position) override;
    std::uint64_t FilePosition(std::uint32_t mode) const override;

private:
    TModuleChannel() = default;

    std::unique_ptr<openmpt::module> fModule;
    TBassChannelInfo fInfo;
    std::uint64_t fFileSize = 0;
    std::uint64_t fLengthBytes = 0;
    std::uint64_t fPositionBytes = 0;
};
