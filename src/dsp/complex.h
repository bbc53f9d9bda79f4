#pragma once

#include <cmath>

// One complex value of a transform buffer: real part first, 8 bytes, arrays of it are interleaved.
struct TComplex {
    float re;
    float im;
};
static_assert(sizeof(TComplex) == 8);

using TComplexArray = TComplex*;

inline float Magnitude(TComplex c)
{
    return std::sqrt(c.re * c.re + c.im * c.im);
}
