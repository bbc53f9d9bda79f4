#pragma once

#include <cstdint>

// Analysis windows over a block of b values.
enum class TWindowMode : std::uint8_t {
    wmRectangular, wmHanning, wmBartlett, wmHamming, wmGaussian, wmBlackman, wmBlackmanHarris
};

// x multiplied by the window's value at index a of a block of b values, rounded to single precision.
// A block of fewer than two values has nothing to taper and returns x unchanged.
float Window(int a, int b, TWindowMode mode, float x);
