/*
 * Computes one coefficient of the chosen analysis window for index a in a block of b values, using
 * cosine sums, a triangle or a Gaussian.
 */
#include "dsp/window.h"

#include <cmath>
#include <numbers>

double WindowFactor(int a, int b, TWindowMode mode)
{
    if (b < 2) return 1.0;   // the Bartlett slope divides by b - 1
    constexpr double pi = std::numbers::pi;
    // t covers one full cycle over the block, so at a = b / 2 the cosine is -1 and Hanning reaches
    // 1.
    const double t = 2.0 * pi * a / b;
    switch (mode) {
    case TWindowMode::wmRectangular: return 1.0;
    case TWindowMode::wmHanning: return 0.5 - 0.5 * std::cos(t);
    case TWindowMode::wmBartlett: {
        // With b = 9, a = 2 gives f = 0.5, and a = 6 (not below 4) gives 2 - 1.5 = 0.5, so both
        // slopes match.
        const double f = 2.0 * a / (b - 1);
        return a < b / 2 ? f : 2.0 - f;
    }
    case TWindowMode::wmHamming: return 0.54 - 0.46 * std::cos(t);
    case TWindowMode::wmGaussian: {
        const double d = 2.0 * a - b;
        // d runs from -b to b, so the centre gives 1 and the first index gives exp(-5), about
        // 0.0067.
        return std::exp(-5.0 * d * d / (double(b) * b));
    }
    case TWindowMode::wmBlackman: return 0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2 * t);
    case TWindowMode::wmBlackmanHarris: {
        // The half-point offset places each coefficient at the middle of its point.
        const double h = 2.0 * pi * (a + 0.5) / b;
        return 0.35875 - 0.48829 * std::cos(h) + 0.14128 * std::cos(2 * h) - 0.01168 * std::cos(3 * h);
    }
    }
    // Reached only for a mode value that none of the named cases covers.
    return 1.0;
}
