/*
 * Builds one fixed schedule per transform length, plus the twiddle tables its steps point into,
 * each only once per process. Schedule follows the split-radix recursion. It records every block
 * of 32 or more as a step before its children, so steps come parents first. Blocks of 16 or 8
 * become leaf offsets. Build also fills the bit-reverse table, and For keeps all thirteen plans in
 * one static array.
 */
#include "dsp/fft_plan.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

constexpr int kLeafMax = 16;
constexpr int kMinStep = 32;
constexpr int kLevels = 13;   // block sizes 2^1 .. 2^13

void Schedule(TQxFFTPlan& plan, std::uint32_t offset, std::uint32_t n)
{
    if (n <= kLeafMax) {
        if (n == 16) plan.leaves16.push_back(offset);
        else if (n == 8) plan.leaves8.push_back(offset);
        return;   // 2 and 4 only occur as whole transforms, handled by length
    }
    plan.steps.push_back({offset, n, TQxTwiddles::For(n).w1});
    // Half first, then the two quarters; n = 32 gives one step, a 16-leaf at 0 and 8-leaves at 16
    // and 24.
    Schedule(plan, offset, n / 2);
    Schedule(plan, offset + n / 2, n / 4);
    Schedule(plan, offset + 3 * n / 4, n / 4);
}

TQxFFTPlan Build(int n)
{
    TQxFFTPlan plan;
    plan.n = n;
    // Lengths below 32 get no steps or leaves: the engine transforms them whole.
    if (n >= kMinStep) Schedule(plan, 0, static_cast<std::uint32_t>(n));
    const int bits = std::countr_zero(static_cast<unsigned>(n));
    plan.bitReverse.resize(n);
    for (int i = 0; i < n; ++i) {
        unsigned r = 0;
        // Reverses the low bits of i; for n = 8, i = 1 gives 4 and i = 3 gives 6.
        for (int b = 0; b < bits; ++b) r |= ((static_cast<unsigned>(i) >> b) & 1u) << (bits - 1 - b);
        plan.bitReverse[i] = static_cast<std::uint16_t>(r);
    }
    return plan;
}

struct TwiddleStore {
    // Per level: w1, w3, each q complex values.
    std::array<std::vector<float>, kLevels + 1> data;

    TwiddleStore()
    {
        // Levels below 5 get no table, since steps start at 32 values.
        for (int level = 5; level <= kLevels; ++level) {
            const int n = 1 << level;
            const int q = n / 4;
            auto& v = data[level];
            v.resize(4 * static_cast<size_t>(q));
            float* w1 = v.data();
            // w3 starts 2q = n/2 floats after w1, where TQxTwiddles::At expects it.
            float* w3 = w1 + 2 * q;
            for (int k = 0; k < q; ++k) {
                const double a = -2.0 * std::numbers::pi * k / n;
                w1[2 * k] = static_cast<float>(std::cos(a));
                w1[2 * k + 1] = static_cast<float>(std::sin(a));
                w3[2 * k] = static_cast<float>(std::cos(3 * a));
                w3[2 * k + 1] = static_cast<float>(std::sin(3 * a));
            }
        }
    }
};

const TwiddleStore& Twiddles()
{
    static const TwiddleStore store;
    return store;
}

}  // namespace

const TQxFFTPlan& TQxFFTPlan::For(TQxFFTSize size)
{
    static const std::array<TQxFFTPlan, kFFTSizeCount> plans = [] {
        std::array<TQxFFTPlan, kFFTSizeCount> all;
        for (int i = 0; i < kFFTSizeCount; ++i) all[i] = Build(2 << i);
        return all;
    }();
    return plans[static_cast<int>(size)];
}

TQxTwiddles TQxTwiddles::For(std::uint32_t n)
{
    const int level = std::countr_zero(n);
    const float* base = Twiddles().data[level].data();
    return At(base, n);
}
