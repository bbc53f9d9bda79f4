#pragma once

#include <cstdint>
#include <vector>

// Turns rows of scaled YUV (16-bit samples, limited range, one plane per component) into 0xffRRGGBB
// pixels. The work is done in 16-bit fixed point, 1/32 of an 8-bit level, so a vector instruction
// takes sixteen pixels (AVX2 where the processor has it, chosen once); the last pixels of a row
// and processors without it get the same arithmetic one pixel at a time, hence the same pixels.
class TYuvToRgb {
public:
    // The matrix by its luma weights of red and blue (0.2126 and 0.0722 for BT.709).
    TYuvToRgb(double redWeight, double blueWeight);

    // What is added to each pixel before it is cut to 8 bits, for a row of `width` pixels and each
    // of four rows in turn: a half for rounding, or, for a source deeper than 8 bits, an ordered
    // pattern that keeps its gradients free of bands.
    static std::vector<std::int16_t> Rounding(int width, bool dither);

    // Pixels left..right-1 of one row; `rounding` is the row's part of Rounding().
    void Row(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, const std::int16_t* rounding, std::uint32_t* out,
             unsigned left, unsigned right) const;

    // The factors as fractions of 2^15. Red's and blue's may pass one and have a whole part too;
    // luma's and green's stay below one for every matrix there is.
    std::int16_t fLuma;
    std::int16_t fRedWhole;
    std::int16_t fRed;
    std::int16_t fGreenFromBlue;
    std::int16_t fGreenFromRed;
    std::int16_t fBlueWhole;
    std::int16_t fBlue;
};
