/*
 * Picks a scalar loop or an AVX2 loop for ScaleFloats once per process. The AVX2 loop handles only
 * a single gain, eight floats at a time with a scalar tail. Any other period falls back to the
 * scalar loop.
 */
#include "dsp/scale_floats.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void ScaleScalar(float* x, long n, const float* gain, int period)
{
    // With period 2, even indices take gain[0] and odd ones gain[1].
    for (long i = 0; i < n; ++i) x[i] *= gain[i % period];
}

#if defined(__x86_64__)
// A product is correctly rounded on every path, so eight at a time give the same floats.
__attribute__((target("avx2"))) void ScaleAVX2(float* x, long n, const float* gain, int period)
{
    if (period != 1) return ScaleScalar(x, n, gain, period);
    const float g = gain[0];
    const __m256 vg = _mm256_set1_ps(g);
    long i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_ps(x + i, _mm256_mul_ps(_mm256_loadu_ps(x + i), vg));
    for (; i < n; ++i) x[i] *= g;
}
#endif

using ScaleFunction = void (*)(float*, long, const float*, int);

ScaleFunction Select()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) return ScaleAVX2;
#endif
    return ScaleScalar;
}

}  // namespace

void ScaleFloats(float* x, long n, const float* gain, int period)
{
    static const ScaleFunction scale = Select();
    scale(x, n, gain, period);
}
