#pragma once

// Reading, writing and saturating PCM samples. Every component that rewrites samples uses these.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr std::int32_t kInt24Min = -8388608;
inline constexpr std::int32_t kInt24Max = 8388607;
// The 32-bit range is symmetric: -2^31 is never produced.
inline constexpr std::int64_t kInt32Limit = 2147483647;

// Three bytes little-endian, sign-extended from bit 23.
inline std::int32_t ReadInt24(const std::uint8_t* p)
{
    const std::uint32_t u = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    return static_cast<std::int32_t>(u << 8) >> 8;
}

inline void WriteInt24(std::uint8_t* p, std::int32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
}

inline std::int32_t Clamp8(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -128, 127)); }
inline std::int32_t Clamp16(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -32768, 32767)); }
inline std::int32_t Clamp24(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kInt24Min, kInt24Max)); }
inline std::int32_t Clamp32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp(v, -kInt32Limit, kInt32Limit)); }
inline std::int32_t ClampU16(std::int32_t v) { return std::clamp(v, 0, 65535); }

// Samples of other widths are read and written through memcpy: buffers carry no alignment promise.
template <class T>
inline T LoadSample(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
inline void StoreSample(std::uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Nearest integer, ties to even, limited to lo..hi; NaN gives 0. The limits are applied before
// converting, so any float is safe.
inline std::int32_t RoundClamp(float v, std::int32_t lo, std::int32_t hi)
{
    if (!(v == v)) return 0;
    if (v <= static_cast<float>(lo)) return lo;
    if (v >= static_cast<float>(hi)) return hi;
#if defined(__SSE2__)
    const std::int32_t r = _mm_cvtss_si32(_mm_set_ss(v));   // default rounding mode: ties to even
#else
    const auto r = static_cast<std::int32_t>(std::lrint(v));
#endif
    return std::clamp(r, lo, hi);
}

#if defined(__SSE2__)
// RoundClamp of four values at once, for limits that a float holds exactly (|limit| <= 2^24).
inline __m128i RoundClamp4(__m128 v, std::int32_t lo, std::int32_t hi)
{
    const __m128 limited = _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(static_cast<float>(lo))), _mm_set1_ps(static_cast<float>(hi)));
    return _mm_cvtps_epi32(_mm_and_ps(limited, _mm_cmpord_ps(v, v)));   // NaN lanes become 0
}
#endif
