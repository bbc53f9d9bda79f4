#pragma once

// The transform's algorithm written once over a vector type V that holds V::W interleaved complex
// values. Each instruction-set file instantiates it with its own V; since every V lives in an
// anonymous namespace, each instantiation stays private to its file and is never merged with code
// compiled for another processor.
//
// V provides: T, W, Load, Store, Add, Sub, MulNegI (x * -i), AddMulI (a + b * i), AddMulNegI
// (a + b * -i), each rounded once as an addition is, Broadcast (a real value in
// every float), Mul (element-wise), MulW (x * w), MulConjW (x * conj w) where w is given as a vector
// of duplicated real parts and one of duplicated imaginary parts, DupRe and DupIm (those two from
// interleaved complex values), and Transpose (W rows of W complex values, in place).

#include "dsp/complex.h"
#include "dsp/fft_plan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fft_engine {

// exp(-2 pi i j / 16) for j < 8: the leaves' twiddles, any smaller block uses every other one.
inline constexpr float kLeafCos[8] = {1.0f, 0.92387953251128674f, 0.70710678118654752f, 0.38268343236508977f,
                                      0.0f, -0.38268343236508977f, -0.70710678118654752f, -0.92387953251128674f};
inline constexpr float kLeafSin[8] = {0.0f, -0.38268343236508977f, -0.70710678118654752f, -0.92387953251128674f,
                                      -1.0f, -0.92387953251128674f, -0.70710678118654752f, -0.38268343236508977f};

// Radix-2 decimation in frequency over registers: natural order in, bit-reversed order out.
template <class V, int N>
inline void LeafForward(typename V::T* x)
{
#pragma GCC unroll 16
    for (int h = N / 2; h >= 1; h /= 2) {
#pragma GCC unroll 16
        for (int b = 0; b < N; b += 2 * h) {
#pragma GCC unroll 16
            for (int j = 0; j < h; ++j) {
                const auto a = x[b + j];
                const auto c = x[b + j + h];
                x[b + j] = V::Add(a, c);
                const auto d = V::Sub(a, c);
                const int t = j * (16 / (2 * h));   // twiddle index in sixteenths
                if (t == 0) x[b + j + h] = d;
                else if (t == 4) x[b + j + h] = V::MulNegI(d);
                else x[b + j + h] = V::MulW(d, V::Broadcast(kLeafCos[t]), V::Broadcast(kLeafSin[t]));
            }
        }
    }
}

// Radix-2 decimation in time with conjugate twiddles: bit-reversed order in, natural order out.
template <class V, int N>
inline void LeafInverse(typename V::T* x)
{
#pragma GCC unroll 16
    for (int h = 1; h <= N / 2; h *= 2) {
#pragma GCC unroll 16
        for (int b = 0; b < N; b += 2 * h) {
#pragma GCC unroll 16
            for (int j = 0; j < h; ++j) {
                const int t = j * (16 / (2 * h));
                auto c = x[b + j + h];
                const auto a = x[b + j];
                if (t == 4) {
                    x[b + j] = V::AddMulI(a, c);
                    x[b + j + h] = V::AddMulNegI(a, c);
                    continue;
                }
                if (t != 0) c = V::MulConjW(c, V::Broadcast(kLeafCos[t]), V::Broadcast(kLeafSin[t]));
                x[b + j] = V::Add(a, c);
                x[b + j + h] = V::Sub(a, c);
            }
        }
    }
}

// Runs V::W leaves of N values at once: each register holds one element of W different leaves.
template <class V, int N, bool Inverse>
inline void LeafGroup(TComplex* data, const std::uint32_t* offsets, typename V::T scale)
{
    constexpr int W = V::W;
    typename V::T x[N];
#pragma GCC unroll 16
    for (int e = 0; e < N; e += W) {
        typename V::T* r = x + e;
#pragma GCC unroll 16
        for (int l = 0; l < W; ++l) r[l] = V::Load(&data[offsets[l] + e].re);
        V::Transpose(r);
    }
    if constexpr (Inverse) {
#pragma GCC unroll 16
        for (int e = 0; e < N; ++e) x[e] = V::Mul(x[e], scale);
        LeafInverse<V, N>(x);
    } else {
        LeafForward<V, N>(x);
    }
#pragma GCC unroll 16
    for (int e = 0; e < N; e += W) {
        typename V::T* r = x + e;
        V::Transpose(r);
#pragma GCC unroll 16
        for (int l = 0; l < W; ++l) V::Store(&data[offsets[l] + e].re, r[l]);
    }
}

// All leaves of one size, V::W at a time; S is the one-value type. On four lanes or more the last
// group repeats its last leaf to fill up (a leaf computed twice stores the same values twice), which
// is cheaper than the rest one by one; on narrower vectors it is not.
template <class V, class S, int N, bool Inverse>
inline void Leaves(TComplex* data, const std::vector<std::uint32_t>& offsets, float scale)
{
    const std::size_t count = offsets.size();
    std::size_t i = 0;
    const auto vs = V::Broadcast(scale);
    for (; i + V::W <= count; i += V::W) LeafGroup<V, N, Inverse>(data, &offsets[i], vs);
    if (i == count) return;
    if constexpr (V::W >= 4) {
        std::uint32_t rest[V::W];
        for (std::size_t l = 0; l < V::W; ++l) rest[l] = offsets[std::min(i + l, count - 1)];
        LeafGroup<V, N, Inverse>(data, rest, vs);
    } else {
        const auto ss = S::Broadcast(scale);
        for (; i < count; ++i) LeafGroup<S, N, Inverse>(data, &offsets[i], ss);
    }
}

template <class V>
inline void StepForward(TComplex* data, std::uint32_t n, const float* twiddles)
{
    const std::uint32_t q = n / 4;
    const TQxTwiddles tw = TQxTwiddles::At(twiddles, n);
    float* x0 = &data[0].re;
    float* x1 = x0 + 2 * q;
    float* x2 = x1 + 2 * q;
    float* x3 = x2 + 2 * q;
    for (std::uint32_t k = 0; k < 2 * q; k += 2 * V::W) {
        const auto a = V::Load(x0 + k), b = V::Load(x1 + k), c = V::Load(x2 + k), d = V::Load(x3 + k);
        V::Store(x0 + k, V::Add(a, c));
        V::Store(x1 + k, V::Add(b, d));
        const auto t1 = V::Sub(a, c);
        const auto t2 = V::Sub(b, d);
        const auto u1 = V::AddMulNegI(t1, t2);
        const auto u3 = V::AddMulI(t1, t2);
        const auto w1 = V::Load(tw.w1 + k), w3 = V::Load(tw.w3 + k);
        V::Store(x2 + k, V::MulW(u1, V::DupRe(w1), V::DupIm(w1)));
        V::Store(x3 + k, V::MulW(u3, V::DupRe(w3), V::DupIm(w3)));
    }
}

template <class V>
inline void StepInverse(TComplex* data, std::uint32_t n, const float* twiddles)
{
    const std::uint32_t q = n / 4;
    const TQxTwiddles tw = TQxTwiddles::At(twiddles, n);
    float* x0 = &data[0].re;
    float* x1 = x0 + 2 * q;
    float* x2 = x1 + 2 * q;
    float* x3 = x2 + 2 * q;
    for (std::uint32_t k = 0; k < 2 * q; k += 2 * V::W) {
        const auto e0 = V::Load(x0 + k), e1 = V::Load(x1 + k);
        const auto w1 = V::Load(tw.w1 + k), w3 = V::Load(tw.w3 + k);
        const auto z1 = V::MulConjW(V::Load(x2 + k), V::DupRe(w1), V::DupIm(w1));
        const auto z3 = V::MulConjW(V::Load(x3 + k), V::DupRe(w3), V::DupIm(w3));
        const auto s = V::Add(z1, z3);
        const auto d = V::Sub(z1, z3);
        V::Store(x0 + k, V::Add(e0, s));
        V::Store(x2 + k, V::Sub(e0, s));
        V::Store(x1 + k, V::AddMulI(e1, d));
        V::Store(x3 + k, V::AddMulNegI(e1, d));
    }
}

// A whole transform of 16 or fewer values is one leaf.
template <class S, bool Inverse>
inline void SmallTransform(TComplex* data, int n, float scale)
{
    const std::uint32_t zero = 0;
    const auto s = S::Broadcast(scale);
    switch (n) {
    case 2: LeafGroup<S, 2, Inverse>(data, &zero, s); break;
    case 4: LeafGroup<S, 4, Inverse>(data, &zero, s); break;
    case 8: LeafGroup<S, 8, Inverse>(data, &zero, s); break;
    default: LeafGroup<S, 16, Inverse>(data, &zero, s); break;
    }
}

// V handles the butterflies, L the leaves (it may be narrower than V), S is the one-value type.
template <class V, class L, class S>
void Forward(TComplex* data, const TQxFFTPlan& plan)
{
    if (plan.n <= 16) return SmallTransform<S, false>(data, plan.n, 1.0f);
    for (const auto& step : plan.steps) StepForward<V>(data + step.offset, step.size, step.twiddles);
    Leaves<L, S, 16, false>(data, plan.leaves16, 1.0f);
    Leaves<L, S, 8, false>(data, plan.leaves8, 1.0f);
}

template <class V, class L, class S>
void Inverse(TComplex* data, const TQxFFTPlan& plan, float scale)
{
    if (plan.n <= 16) return SmallTransform<S, true>(data, plan.n, scale);
    Leaves<L, S, 16, true>(data, plan.leaves16, scale);
    Leaves<L, S, 8, true>(data, plan.leaves8, scale);
    for (auto it = plan.steps.rbegin(); it != plan.steps.rend(); ++it) StepInverse<V>(data + it->offset, it->size, it->twiddles);
}

template <class V, class S>
void Multiply(TComplex* data, const TComplex* factor, int n)
{
    int i = 0;
    for (; i + V::W <= n; i += V::W) {
        // Split the factor into duplicated real and imaginary parts: the same product as MulW.
        const auto f = V::Load(&factor[i].re);
        V::Store(&data[i].re, V::MulW(V::Load(&data[i].re), V::DupRe(f), V::DupIm(f)));
    }
    for (; i < n; ++i) {
        const auto f = S::Load(&factor[i].re);
        S::Store(&data[i].re, S::MulW(S::Load(&data[i].re), S::DupRe(f), S::DupIm(f)));
    }
}

}  // namespace fft_engine
