// Two complex values per instruction; every x86-64 processor has SSE2.
#include "dsp/fft_engine.h"
#include "dsp/fft_kernels.h"
#include "dsp/fft_scalar_vector.h"

#include <emmintrin.h>

namespace {

struct SSE2Vector {
    using T = __m128;
    static constexpr int W = 2;

    // -0.0f in the even (real) lanes or in the odd (imaginary) lanes; an xor with it flips the
    // sign of only those floats.
    static T SignMask(bool evenNegative)
    {
        return evenNegative ? _mm_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f) : _mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f);
    }
    // Exchanges the real and imaginary parts within each of the two complex values.
    static T Swap(T x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1)); }

    static T Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, T x) { _mm_storeu_ps(p, x); }
    static T Broadcast(float v) { return _mm_set1_ps(v); }
    static T Add(T a, T b) { return _mm_add_ps(a, b); }
    static T Sub(T a, T b) { return _mm_sub_ps(a, b); }
    static T Mul(T a, T b) { return _mm_mul_ps(a, b); }
    // x * -i = (im, -re): swap, then negate the new imaginary parts.
    static T MulNegI(T x) { return _mm_xor_ps(Swap(x), SignMask(false)); }
    // b * i = (-im, re): swap, negate the new real parts, then add to a.
    static T AddMulI(T a, T b) { return _mm_add_ps(a, _mm_xor_ps(Swap(b), SignMask(true))); }
    static T AddMulNegI(T a, T b) { return _mm_add_ps(a, MulNegI(b)); }
    static T MulW(T x, T wr, T wi)
    {
        // Real lanes get re*wr - im*wi and imaginary lanes im*wr + re*wi, from separate multiplies
        // and one add.
        return _mm_add_ps(_mm_mul_ps(x, wr), _mm_xor_ps(_mm_mul_ps(Swap(x), wi), SignMask(true)));
    }
    static T MulConjW(T x, T wr, T wi)
    {
        // Conjugate product: re*wr + im*wi and im*wr - re*wi.
        return _mm_add_ps(_mm_mul_ps(x, wr), _mm_xor_ps(_mm_mul_ps(Swap(x), wi), SignMask(false)));
    }
    static T DupRe(T x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 2, 0, 0)); }
    static T DupIm(T x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 1, 1)); }
    static void Transpose(T* r)
    {
        // Two rows of two complex values: lo takes the first value of each row, hi the second.
        const T lo = _mm_movelh_ps(r[0], r[1]);
        const T hi = _mm_movehl_ps(r[1], r[0]);
        r[0] = lo;
        r[1] = hi;
    }
};

}  // namespace

using V = SSE2Vector;
using S = ScalarVector;

const TQxFFTKernels kFFTKernelsSSE2 = {
    "sse2", fft_engine::Forward<V, V, S>, fft_engine::Inverse<V, V, S>, fft_engine::Multiply<V, S>,
};
