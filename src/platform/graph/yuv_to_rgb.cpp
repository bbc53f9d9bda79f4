#include "platform/graph/yuv_to_rgb.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

namespace {

// The samples are read as 14-bit values (1/64 of a level), their black and neutral taken off.
constexpr int kBlack = 16 << 6;
constexpr int kNeutral = 128 << 6;
// Sums are in 1/32 of a level.
constexpr int kSumBits = 5;

// (a * c) / 2^15, rounded: what the vector instruction computes.
int ScaledProduct(int a, int c) { return (a * c + (1 << 14)) >> 15; }

std::uint32_t Level(int sum) { return std::uint32_t(std::clamp(sum >> kSumBits, 0, 255)); }

// One pixel at a time, from `x` on.
void RowByPixel(const TYuvToRgb& f, const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, const std::int16_t* rounding,
                std::uint32_t* out, unsigned x, unsigned right)
{
    for (; x < right; ++x) {
        const int luma = ScaledProduct((y[x] >> 2) - kBlack, f.fLuma) + rounding[x];
        const int blue = (u[x] >> 2) - kNeutral;
        const int red = (v[x] >> 2) - kNeutral;
        const int r = luma + red * f.fRedWhole + ScaledProduct(red, f.fRed);
        const int g = luma - ScaledProduct(blue, f.fGreenFromBlue) - ScaledProduct(red, f.fGreenFromRed);
        const int b = luma + blue * f.fBlueWhole + ScaledProduct(blue, f.fBlue);
        out[x] = 0xff000000u | Level(r) << 16 | Level(g) << 8 | Level(b);
    }
}

[[gnu::target("avx2")]] inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
[[gnu::target("avx2")]] inline __m256i All(int value) { return _mm256_set1_epi16(std::int16_t(value)); }
[[gnu::target("avx2")]] inline __m256i Levels(__m256i sum)
{
    return _mm256_min_epi16(_mm256_max_epi16(_mm256_srai_epi16(sum, kSumBits), _mm256_setzero_si256()), All(255));
}

// Sixteen pixels at a time from `x` on, while sixteen are left; returns where it stopped.
[[gnu::target("avx2")]] unsigned RowBySixteen(const TYuvToRgb& f, const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v,
                                             const std::int16_t* rounding, std::uint32_t* out, unsigned x, unsigned right)
{
    const __m256i black = All(kBlack), neutral = All(kNeutral), alpha = All(0xff00);
    const __m256i luma = All(f.fLuma), redWhole = All(f.fRedWhole), red = All(f.fRed), greenFromBlue = All(f.fGreenFromBlue),
                  greenFromRed = All(f.fGreenFromRed), blueWhole = All(f.fBlueWhole), blue = All(f.fBlue);
    for (; x + 16 <= right; x += 16) {
        const __m256i ys = _mm256_sub_epi16(_mm256_srli_epi16(Load(y + x), 2), black);
        const __m256i us = _mm256_sub_epi16(_mm256_srli_epi16(Load(u + x), 2), neutral);
        const __m256i vs = _mm256_sub_epi16(_mm256_srli_epi16(Load(v + x), 2), neutral);
        const __m256i l = _mm256_add_epi16(_mm256_mulhrs_epi16(ys, luma), Load(rounding + x));
        const __m256i r = _mm256_add_epi16(l, _mm256_add_epi16(_mm256_mullo_epi16(vs, redWhole), _mm256_mulhrs_epi16(vs, red)));
        const __m256i g = _mm256_sub_epi16(l, _mm256_add_epi16(_mm256_mulhrs_epi16(us, greenFromBlue), _mm256_mulhrs_epi16(vs, greenFromRed)));
        const __m256i b = _mm256_add_epi16(l, _mm256_add_epi16(_mm256_mullo_epi16(us, blueWhole), _mm256_mulhrs_epi16(us, blue)));
        // Blue and green in one 16-bit word, red and opaque alpha in the other; interleaved, they
        // are the pixels' words, which the unpacking leaves in 128-bit halves to put in order.
        const __m256i blueGreen = _mm256_or_si256(Levels(b), _mm256_slli_epi16(Levels(g), 8));
        const __m256i redAlpha = _mm256_or_si256(Levels(r), alpha);
        const __m256i low = _mm256_unpacklo_epi16(blueGreen, redAlpha);
        const __m256i high = _mm256_unpackhi_epi16(blueGreen, redAlpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), _mm256_permute2x128_si256(low, high, 0x31));
    }
    return x;
}

const bool kSixteenAtATime = [] {
    __builtin_cpu_init(); // this may run before the compiler's own start-up code has
    return __builtin_cpu_supports("avx2");
}();

} // namespace

TYuvToRgb::TYuvToRgb(double redWeight, double blueWeight)
{
    const double greenWeight = 1 - redWeight - blueWeight;
    // From 1/64 of a level in to 1/32 out, and limited range to full.
    const double luma = 255.0 / 219 / 2;
    const double chroma = 255.0 / 224 / 2;
    const auto fraction = [](double factor) { return std::int16_t(std::lround((factor - std::floor(factor)) * 32768)); };
    const auto whole = [](double factor) { return std::int16_t(std::floor(factor)); };
    const double red = 2 * (1 - redWeight) * chroma;
    const double blue = 2 * (1 - blueWeight) * chroma;
    fLuma = fraction(luma);
    fRedWhole = whole(red);
    fRed = fraction(red);
    fGreenFromBlue = fraction(2 * blueWeight * (1 - blueWeight) / greenWeight * chroma);
    fGreenFromRed = fraction(2 * redWeight * (1 - redWeight) / greenWeight * chroma);
    fBlueWhole = whole(blue);
    fBlue = fraction(blue);
}

std::vector<std::int16_t> TYuvToRgb::Rounding(int width, bool dither)
{
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<std::int16_t> rounding(std::size_t(std::max(width, 0)) * 4);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < width; ++x)
            rounding[std::size_t(row * width + x)] = std::int16_t(dither ? 2 * kBayer[row][x & 3] + 1 : 1 << (kSumBits - 1));
    return rounding;
}

void TYuvToRgb::Row(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, const std::int16_t* rounding, std::uint32_t* out,
                    unsigned left, unsigned right) const
{
    if (kSixteenAtATime) left = RowBySixteen(*this, y, u, v, rounding, out, left, right);
    RowByPixel(*this, y, u, v, rounding, out, left, right);
}
