#pragma once

#include <cstdint>

// Analysis windows over a block of b values.
enum class TWindowMode : std::uint8_t {
    wmRectangular, wmHanning, wmBartlett, wmHamming, wmGaussian, wmBlackman, wmBlackmanHarris
};

// The window's value at index a of a block of b values; 1 in a block of fewer than two values,
// which has nothing to taper.
double WindowFactor(int a, int b, TWindowMode mode);
