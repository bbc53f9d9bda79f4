#pragma once

#include "dsp/fft_size.h"

#include <cstdint>
#include <vector>

// Twiddles of the L-butterfly of a block of n values (32 <= n <= 8192), with q = n/4: w^k and w^3k for
// k < q, w = exp(-2 pi i / n), as interleaved complex values like the data. Compact, so that the
// tables of a 2048-point transform stay in the first-level cache beside its data.
struct TQxTwiddles {
    const float* w1;
    const float* w3;

    static TQxTwiddles For(std::uint32_t n);
    // The same from a step's table: w3 follows w1, 2q floats each.
    static TQxTwiddles At(const float* table, std::uint32_t n) { return {table, table + n / 2}; }
};

// The fixed schedule of one transform length, shared by every transform of that length and built
// once per process. The forward transform is a decimation-in-frequency split-radix recursion: an
// L-shaped butterfly splits a block of n values into one half-length and two quarter-length
// transforms, down to leaves of 16 or 8 values, which are computed several at a time. Its output is
// in bit-reversed order; the inverse walks the same schedule backwards and takes that order.
struct TQxFFTPlan {
    struct Step {
        std::uint32_t offset;
        std::uint32_t size;
        const float* twiddles;   // the TQxTwiddles of this size, looked up once here
    };

    int n = 0;
    std::vector<Step> steps;                 // L-butterflies of blocks of 32 or more, parents first
    std::vector<std::uint32_t> leaves16;     // offsets of 16-value leaves
    std::vector<std::uint32_t> leaves8;      // offsets of 8-value leaves
    std::vector<std::uint16_t> bitReverse;   // natural index of the bin held at each position

    static const TQxFFTPlan& For(TQxFFTSize size);
};

