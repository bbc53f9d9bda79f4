#pragma once

// One complex value as the engine's vector type. Each instruction-set file includes this and so gets
// its own private copy, compiled for that instruction set (hence the anonymous namespace).

namespace {  // NOLINT(google-build-namespaces)

struct ScalarVector {
    struct T {
        float re;
        float im;
    };
    static constexpr int W = 1;

    static T Load(const float* p) { return {p[0], p[1]}; }
    static void Store(float* p, T x) { p[0] = x.re; p[1] = x.im; }
    static T Broadcast(float v) { return {v, v}; }
    static T Add(T a, T b) { return {a.re + b.re, a.im + b.im}; }
    static T Sub(T a, T b) { return {a.re - b.re, a.im - b.im}; }
    static T Mul(T a, T b) { return {a.re * b.re, a.im * b.im}; }
    static T MulNegI(T x) { return {x.im, -x.re}; }
    static T AddMulI(T a, T b) { return {a.re - b.im, a.im + b.re}; }
    static T AddMulNegI(T a, T b) { return {a.re + b.im, a.im - b.re}; }
    static T MulW(T x, T wr, T wi) { return {x.re * wr.re - x.im * wi.re, x.im * wr.re + x.re * wi.re}; }
    static T MulConjW(T x, T wr, T wi) { return {x.re * wr.re + x.im * wi.re, x.im * wr.re - x.re * wi.re}; }
    static T DupRe(T x) { return {x.re, x.re}; }
    static T DupIm(T x) { return {x.im, x.im}; }
    static void Transpose(T*) {}
};

}  // namespace
