// Eight complex values per instruction for the butterflies; the leaves keep AVX2's four, as a wider
// transpose costs more than it saves. Only called when the processor has AVX-512F.
#include "dsp/fft_avx2_vector.h"
#include "dsp/fft_engine.h"
#include "dsp/fft_kernels.h"
#include "dsp/fft_scalar_vector.h"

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
};

}  // namespace

using V = AVX512Vector;
using L = AVX2Vector;
using S = ScalarVector;

const TQxFFTKernels kFFTKernelsAVX512 = {
    "avx512", fft_engine::Forward<V, L, S>, fft_engine::Inverse<V, L, S>, fft_engine::Multiply<V, S>,
};
