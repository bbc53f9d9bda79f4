// Eight complex values per instruction, eight leaves at a time. Only called when the processor has
// AVX-512F.
#include "dsp/fft_engine.h"
#include "dsp/fft_kernels.h"
#include "dsp/fft_scalar_vector.h"

#include <immintrin.h>

namespace {

struct AVX512Vector {
    using T = __m512;
    static constexpr int W = 8;

    static T Swap(T x) { return _mm512_permute_ps(x, 0xB1); }
    static T OddSign() { return _mm512_castsi512_ps(_mm512_set1_epi64(std::int64_t(0x80000000) << 32)); }

    static T Load(const float* p) { return _mm512_loadu_ps(p); }
    static void Store(float* p, T x) { _mm512_storeu_ps(p, x); }
    static T Broadcast(float v) { return _mm512_set1_ps(v); }
    static T Add(T a, T b) { return _mm512_add_ps(a, b); }
    static T Sub(T a, T b) { return _mm512_sub_ps(a, b); }
    static T Mul(T a, T b) { return _mm512_mul_ps(a, b); }
    static T Xor(T a, T b) { return _mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(a), _mm512_castps_si512(b))); }
    static T MulNegI(T x) { return Xor(Swap(x), OddSign()); }
    // a * 1 is exact, so the fused forms round once, as the addition they replace.
    static T AddMulI(T a, T b) { return _mm512_fmaddsub_ps(a, _mm512_set1_ps(1.0f), Swap(b)); }
    static T AddMulNegI(T a, T b) { return _mm512_fmsubadd_ps(a, _mm512_set1_ps(1.0f), Swap(b)); }
    static T MulW(T x, T wr, T wi) { return _mm512_fmaddsub_ps(x, wr, _mm512_mul_ps(Swap(x), wi)); }
    static T MulConjW(T x, T wr, T wi) { return _mm512_fmsubadd_ps(x, wr, _mm512_mul_ps(Swap(x), wi)); }
    static T DupRe(T x) { return _mm512_moveldup_ps(x); }
    static T DupIm(T x) { return _mm512_movehdup_ps(x); }
    // Eight rows of eight complex values, each complex value moved as one 64-bit unit.
    static void Transpose(T* r)
    {
        __m512d t[8], u[8];
        for (int i = 0; i < 8; i += 2) {
            t[i] = _mm512_unpacklo_pd(_mm512_castps_pd(r[i]), _mm512_castps_pd(r[i + 1]));
            t[i + 1] = _mm512_unpackhi_pd(_mm512_castps_pd(r[i]), _mm512_castps_pd(r[i + 1]));
        }
        for (int i = 0; i < 2; ++i) {
            u[2 * i] = _mm512_shuffle_f64x2(t[i], t[i + 2], 0x88);
            u[2 * i + 1] = _mm512_shuffle_f64x2(t[i], t[i + 2], 0xDD);
            u[2 * i + 4] = _mm512_shuffle_f64x2(t[i + 4], t[i + 6], 0x88);
            u[2 * i + 5] = _mm512_shuffle_f64x2(t[i + 4], t[i + 6], 0xDD);
        }
        // u[0], u[1] hold the even columns 0 4 / 2 6 of rows 0-3, u[2], u[3] the odd ones 1 5 / 3 7.
        const int column[4][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}};
        for (int i = 0; i < 4; ++i) {
            r[column[i][0]] = _mm512_castpd_ps(_mm512_shuffle_f64x2(u[i], u[i + 4], 0x88));
            r[column[i][1]] = _mm512_castpd_ps(_mm512_shuffle_f64x2(u[i], u[i + 4], 0xDD));
        }
    }
};

}  // namespace

using V = AVX512Vector;
using S = ScalarVector;

const TQxFFTKernels kFFTKernelsAVX512 = {
    "avx512", fft_engine::Forward<V, V, S>, fft_engine::Inverse<V, V, S>, fft_engine::Multiply<V, S>,
};
