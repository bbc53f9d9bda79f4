/*
 * Mixes two byte blocks with a weight in 32nds, choosing once, on the first call, between an AVX2
 * loop and a scalar loop that give identical bytes.
 */
#include "dsp/blend.h"

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void BlendScalar(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* t, std::size_t n, int w)
{
    // Example: a 100, b 200, weight 8 gives (100 x 24 + 200 x 8) >> 5 = 4000 / 32 = 125.
    for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<std::uint8_t>((a[i] * (32 - w) + b[i] * w) >> 5);
}

#if defined(__x86_64__)
// Sixteen bytes at a time, widened to 16-bit lanes: the same sums, so the same bytes.
__attribute__((target("avx2"))) void BlendAVX2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* t,
                                               std::size_t n, int w)
{
    const __m256i wa = _mm256_set1_epi16(static_cast<short>(32 - w));
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(w));
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
        const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
        // The largest sum is 255 x 32 = 8160, which fits a 16-bit lane, and after the shift each
        // lane is at most 255, so the unsigned pack never saturates.
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(va, wa), _mm256_mullo_epi16(vb, wb));
        const __m256i q = _mm256_srli_epi16(sum, 5);
        const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), packed);
    }
    // The last n mod 16 bytes go through the scalar loop.
    BlendScalar(a + i, b + i, t + i, n - i, w);
}
#endif

using BlendFunction = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t, int);

BlendFunction Select()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return BlendAVX2;
#endif
    return BlendScalar;
}

}  // namespace

void Blend(const std::uint8_t* first, const std::uint8_t* second, std::uint8_t* target, std::size_t bytes, int weight)
{
    if (!first || !second || !target) return;
    static const BlendFunction blend = Select();
    // Clamping keeps 32 - weight between 0 and 32, so neither factor goes negative.
    blend(first, second, target, bytes, std::clamp(weight, 0, 32));
}
