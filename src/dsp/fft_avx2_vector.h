#pragma once

// Four interleaved complex values per register, with fused multiply-add. Included by the files that
// are compiled for AVX2 and FMA, each getting a private copy (hence the anonymous namespace).

#include <immintrin.h>

namespace {  // NOLINT(google-build-namespaces)

struct AVX2Vector {
    using T = __m256;
    static constexpr int W = 4;

    static T Swap(T x) { return _mm256_permute_ps(x, 0xB1); }

    static T Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, T x) { _mm256_storeu_ps(p, x); }
    static T Broadcast(float v) { return _mm256_set1_ps(v); }
    static T Add(T a, T b) { return _mm256_add_ps(a, b); }
    static T Sub(T a, T b) { return _mm256_sub_ps(a, b); }
    static T Mul(T a, T b) { return _mm256_mul_ps(a, b); }
    static T MulNegI(T x)
    {
        return _mm256_xor_ps(Swap(x), _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f));
    }
    // a * 1 is exact, so the fused forms round once, as the addition they replace.
    static T AddMulI(T a, T b) { return _mm256_addsub_ps(a, Swap(b)); }
    static T AddMulNegI(T a, T b) { return _mm256_fmsubadd_ps(a, _mm256_set1_ps(1.0f), Swap(b)); }
    static T MulW(T x, T wr, T wi) { return _mm256_fmaddsub_ps(x, wr, _mm256_mul_ps(Swap(x), wi)); }
    static T MulConjW(T x, T wr, T wi) { return _mm256_fmsubadd_ps(x, wr, _mm256_mul_ps(Swap(x), wi)); }
    static T DupRe(T x) { return _mm256_moveldup_ps(x); }
    static T DupIm(T x) { return _mm256_movehdup_ps(x); }
    // Four rows of four complex values, each complex value moved as one 64-bit unit.
    static void Transpose(T* r)
    {
        const __m256d t0 = _mm256_unpacklo_pd(_mm256_castps_pd(r[0]), _mm256_castps_pd(r[1]));
        const __m256d t1 = _mm256_unpackhi_pd(_mm256_castps_pd(r[0]), _mm256_castps_pd(r[1]));
        const __m256d t2 = _mm256_unpacklo_pd(_mm256_castps_pd(r[2]), _mm256_castps_pd(r[3]));
        const __m256d t3 = _mm256_unpackhi_pd(_mm256_castps_pd(r[2]), _mm256_castps_pd(r[3]));
        r[0] = _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x20));
        r[1] = _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x20));
        r[2] = _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x31));
        r[3] = _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x31));
    }
};

}  // namespace
