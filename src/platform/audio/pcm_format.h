#pragma once

#include <cstdint>

// Interleaved signed 16-bit little-endian samples, as the recordings capture and store them.
struct TPcmFormat {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;

    std::uint16_t BlockAlign() const { return std::uint16_t(channels * 2); }
    std::uint32_t BytesPerSecond() const { return rate * BlockAlign(); }
    bool Valid() const { return rate > 0 && channels > 0; }
};
