#pragma once

// How the equalizer moves one channel's block of interleaved samples into a transform buffer and a
// filtered block back out: the conversions per sample format, the overlap-add and the tail.

#include "dsp/samples.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace equalizer_blocks {

// Sample formats: how a sample becomes a float and how a filtered float is written back. Bounded
// formats cannot hold a value large enough to overflow a transform that another block shares.
// Integer formats round and limit a filtered value to kLo..kHi and store the result with Store.
struct Unsigned8 {
    static constexpr int kBytes = 1;
    static constexpr bool kBounded = true;
    static constexpr std::int32_t kLo = -128, kHi = 127;
    static float Read(const std::uint8_t* p) { return static_cast<float>(int(p[0]) - 128); }
    static void Store(std::uint8_t* p, std::int32_t v) { p[0] = static_cast<std::uint8_t>(v + 128); }
};

struct Signed16 {
    static constexpr int kBytes = 2;
    static constexpr bool kBounded = true;
    static constexpr std::int32_t kLo = -32768, kHi = 32767;
    static float Read(const std::uint8_t* p) { return LoadSample<std::int16_t>(p); }
    static void Store(std::uint8_t* p, std::int32_t v) { StoreSample(p, static_cast<std::int16_t>(v)); }
};

struct Signed24 {
    static constexpr int kBytes = 3;
    static constexpr bool kBounded = true;
    static constexpr std::int32_t kLo = kInt24Min, kHi = kInt24Max;
    static float Read(const std::uint8_t* p) { return static_cast<float>(ReadInt24(p)); }
    static void Store(std::uint8_t* p, std::int32_t v) { WriteInt24(p, v); }
};

// 32-bit integers are filtered on a 16-bit scale and rounded there, so the 15 low bits leave as zero.
struct Signed32 {
    static constexpr int kBytes = 4;
    static constexpr bool kBounded = true;
    static constexpr std::int32_t kLo = -65536, kHi = 65536;
    static float Read(const std::uint8_t* p) { return static_cast<float>(LoadSample<std::int32_t>(p)) / 32768.0f; }
    static void Store(std::uint8_t* p, std::int32_t v) { StoreSample(p, Clamp32(std::int64_t{v} * 32768)); }
};

struct Float32 {
    static constexpr int kBytes = 4;
    static constexpr bool kBounded = false;
    static float Read(const std::uint8_t* p) { return LoadSample<float>(p); }
};

// |x| bits of 2^100: a block of such values, transformed, filtered and transformed back, stays far
// below the float limit, so it cannot spoil a block that shares its transform.
inline constexpr std::uint32_t kTameLimitBits = (127u + 100u) << 23;

inline std::uint32_t MagnitudeBits(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits & 0x7FFFFFFFu;
}

// Reads `count` samples `stride` bytes apart into every other float of `dst` (the real or the
// imaginary parts of a transform buffer). Returns whether every value is finite and tame.
template <class Format>
bool ReadBlock(const std::uint8_t* p, std::ptrdiff_t stride, int count, float* dst)
{
    std::uint32_t worst = 0;
    for (int i = 0; i < count; ++i) {
        const float v = Format::Read(p + i * stride);
        dst[2 * i] = v;
        if constexpr (!Format::kBounded) worst = worst > MagnitudeBits(v) ? worst : MagnitudeBits(v);
    }
    return worst < kTameLimitBits;
}

// Writes `count` filtered values (every other float of `y`) back as samples `stride` bytes apart.
template <class Format>
void WriteBlock(const float* y, int count, std::uint8_t* p, std::ptrdiff_t stride)
{
    if constexpr (std::is_same_v<Format, Float32>) {
        for (int i = 0; i < count; ++i) StoreSample(p + i * stride, y[2 * i]);
    } else {
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4) {
            const __m128 v = _mm_shuffle_ps(_mm_loadu_ps(y + 2 * i), _mm_loadu_ps(y + 2 * i + 4), _MM_SHUFFLE(2, 0, 2, 0));
            alignas(16) std::int32_t r[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(r), RoundClamp4(v, Format::kLo, Format::kHi));
            for (int l = 0; l < 4; ++l) Format::Store(p + (i + l) * stride, r[l]);
        }
#endif
        for (; i < count; ++i) Format::Store(p + i * stride, RoundClamp(y[2 * i], Format::kLo, Format::kHi));
    }
}

// Overlap-add of one filtered block (every other float of `y`, changed in place), its new tail, and
// the write-back of `count` samples.
template <class Format>
void FinishBlock(float* y, int count, float* tail, int tailLength, std::uint8_t* p, std::ptrdiff_t stride)
{
    for (int k = 0; k < tailLength; ++k) y[2 * k] += tail[k];
    std::uint32_t worst = 0;
    for (int k = 0; k < tailLength; ++k) {
        tail[k] = y[2 * (count + k)];
        worst = worst > MagnitudeBits(tail[k]) ? worst : MagnitudeBits(tail[k]);
    }
    // A non-finite sample may spoil its own block, never the ones after it.
    if (worst >= 0x7F800000u) std::memset(tail, 0, tailLength * sizeof(float));
    WriteBlock<Format>(y, count, p, stride);
}

}  // namespace equalizer_blocks
