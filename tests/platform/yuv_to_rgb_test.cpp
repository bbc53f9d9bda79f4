#include "platform/graph/yuv_to_rgb.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace {

// The pixel as exact arithmetic gives it, before rounding: 16-bit limited-range YUV to RGB levels.
std::array<double, 3> Exact(double kr, double kb, int y, int u, int v)
{
    const double luma = (y / 256.0 - 16) * 255 / 219;
    const double blue = (u / 256.0 - 128) * 255 / 224;
    const double red = (v / 256.0 - 128) * 255 / 224;
    const double kg = 1 - kr - kb;
    return {luma + 2 * (1 - kr) * red, luma - 2 * kb * (1 - kb) / kg * blue - 2 * kr * (1 - kr) / kg * red, luma + 2 * (1 - kb) * blue};
}

} // namespace

// Every matrix, samples over the whole 16-bit range (beyond black and white too): a row done at
// once (sixteen pixels at a time where the processor can) gives the very pixels of the same row done
// pixel by pixel, and each is the exact colour rounded, or clipped where it is out of range.
TEST(YuvToRgb, RowsAtOnceAndPixelByPixelGiveTheExactColourRounded)
{
    const struct {
        double kr, kb;
    } matrices[] = {{0.299, 0.114}, {0.2126, 0.0722}, {0.2627, 0.0593}, {0.212, 0.087}, {0.30, 0.11}};
    constexpr unsigned kWidth = 16 * 40 + 7; // a tail past the last whole sixteen
    std::mt19937 random(11);
    std::vector<std::uint16_t> y(kWidth), u(kWidth), v(kWidth);
    for (unsigned x = 0; x < kWidth; ++x) {
        y[x] = std::uint16_t(random());
        u[x] = std::uint16_t(random());
        v[x] = std::uint16_t(random());
    }
    // Pure black, white and the primaries at the limits of the limited range.
    const std::uint16_t edges[][3] = {{16 << 8, 128 << 8, 128 << 8}, {235 << 8, 128 << 8, 128 << 8}, {0, 0, 0}, {65535, 65535, 65535}};
    for (unsigned e = 0; e < std::size(edges); ++e) {
        y[e] = edges[e][0];
        u[e] = edges[e][1];
        v[e] = edges[e][2];
    }
    const std::vector<std::int16_t> rounding = TYuvToRgb::Rounding(int(kWidth), false);
    for (const auto& m : matrices) {
        SCOPED_TRACE(m.kr);
        const TYuvToRgb conversion(m.kr, m.kb);
        std::vector<std::uint32_t> atOnce(kWidth), byPixel(kWidth);
        conversion.Row(y.data(), u.data(), v.data(), rounding.data(), atOnce.data(), 0, kWidth);
        for (unsigned x = 0; x < kWidth; ++x) conversion.Row(y.data(), u.data(), v.data(), rounding.data(), byPixel.data(), x, x + 1);
        EXPECT_EQ(atOnce, byPixel);
        double worst = 0;
        for (unsigned x = 0; x < kWidth; ++x) {
            const std::array<double, 3> exact = Exact(m.kr, m.kb, y[x], u[x], v[x]);
            const int got[3] = {int(atOnce[x] >> 16 & 0xff), int(atOnce[x] >> 8 & 0xff), int(atOnce[x] & 0xff)};
            EXPECT_EQ(atOnce[x] >> 24, 0xffu);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - std::clamp(exact[std::size_t(c)], 0.0, 255.0)));
        }
        // Half a level from rounding, a little more from 14-bit samples and 16-bit factors.
        EXPECT_LT(worst, 0.6);
        EXPECT_EQ(atOnce[0], 0xff000000u);
        EXPECT_EQ(atOnce[1], 0xffffffffu);
    }
}
