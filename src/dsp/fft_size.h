/*
 * Names the thirteen transform lengths and converts one to its length: fts1024, ordinal 9, gives 2
 * << 9 = 1024.
 */
#pragma once

#include <cstdint>

// Transform lengths N = 2^(ordinal + 1), from 2 to 8192.
enum class TQxFFTSize : std::uint8_t {
    fts2, fts4, fts8, fts16, fts32, fts64, fts128, fts256, fts512, fts1024, fts2048, fts4096, fts8192
};

inline constexpr int kMaxFFTSize = 8192;
inline constexpr int kFFTSizeCount = 13;

constexpr int FFTLength(TQxFFTSize size)
{
    return 2 << static_cast<int>(size);
}
