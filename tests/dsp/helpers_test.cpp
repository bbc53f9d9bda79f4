/*
 * Tests the window function, 24-bit sample packing, the integer clamps and the rounding clamp
 * against fixed inputs and expected values. Where SSE2 is available, the four-lane RoundClamp4 is
 * also checked against the scalar RoundClamp lane by lane.
 */
#include "dsp/complex.h"
#include "dsp/samples.h"
#include "dsp/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

TEST(Window, KnownValues)
{
    using enum TWindowMode;
    struct Case { TWindowMode mode; int a, b; float expected; };
    // Each case is a position a within a length b. For example, Hanning is 0 at the edge and 1 at
    // the middle, and Gaussian at the edge is exp(-5).
    const Case cases[] = {
        {wmRectangular, 3, 8, 1.0f},   {wmHanning, 0, 1024, 0.0f},  {wmHanning, 512, 1024, 1.0f},
        {wmGaussian, 512, 1024, 1.0f}, {wmGaussian, 0, 1024, float(std::exp(-5.0))},
        {wmHamming, 0, 16, 0.08f},     {wmBartlett, 0, 9, 0.0f},    {wmBartlett, 4, 9, 1.0f},
        {wmBartlett, 6, 9, 0.5f},      {wmBlackman, 0, 16, 0.0f},   {wmBlackman, 8, 16, 1.0f},
        {wmBlackmanHarris, 0, 1, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WindowFactor(c.a, c.b, c.mode), c.expected, 1e-6) << int(c.mode) << " " << c.a << "/" << c.b;
    EXPECT_NEAR(WindowFactor(511, 1024, wmBlackmanHarris), 1.0, 1e-4);
    // A one-point Bartlett window must still give a finite factor.
    EXPECT_TRUE(std::isfinite(WindowFactor(0, 1, wmBartlett)));
}

TEST(Samples, ReadWriteAndClamp)
{
    const std::uint8_t neg[3] = {0x00, 0x00, 0x80};
    const std::uint8_t pos[3] = {0xFF, 0xFF, 0x7F};
    // The bytes are little-endian with the sign in bit 23, so a top byte of 0x80 gives the most
    // negative value.
    EXPECT_EQ(ReadInt24(neg), -8388608);
    EXPECT_EQ(ReadInt24(pos), 8388607);
    std::uint8_t out[4] = {0, 0, 0, 0xAA};
    WriteInt24(out, -2);
    EXPECT_EQ(ReadInt24(out), -2);
    // WriteInt24 writes only three bytes, so the fourth keeps its marker.
    EXPECT_EQ(out[3], 0xAA);

    EXPECT_EQ(Clamp8(-129), -128);
    EXPECT_EQ(Clamp8(128), 127);
    EXPECT_EQ(Clamp16(40000), 32767);
    EXPECT_EQ(Clamp24(-9000000), -8388608);
    EXPECT_EQ(Clamp32(-3000000000LL), -2147483647);
    EXPECT_EQ(Clamp32(3000000000LL), 2147483647);
    EXPECT_EQ(ClampU16(-1), 0);
    EXPECT_EQ(ClampU16(70000), 65535);

    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4. Out-of-range values clamp to the
    // limit, and NaN gives 0.
    EXPECT_EQ(RoundClamp(2.5f, -10, 10), 2);
    EXPECT_EQ(RoundClamp(3.5f, -10, 10), 4);
    EXPECT_EQ(RoundClamp(-2.5f, -10, 10), -2);
    EXPECT_EQ(RoundClamp(1e30f, -10, 10), 10);
    EXPECT_EQ(RoundClamp(NAN, -10, 10), 0);
    EXPECT_FLOAT_EQ(Magnitude({3, -4}), 5.0f);
}

#if defined(__SSE2__)
TEST(Samples, RoundClampOfFourEqualsRoundClamp)
{
    const float values[] = {2.5f, 3.5f, -2.5f, -0.5f, 0.49999997f, 1e30f, -1e30f, NAN, INFINITY, -INFINITY,
                            32766.5f, 32767.4f, -32768.6f, -32767.5f, 8388606.5f, -8388608.0f};
    // Limits for 8, 16 and 24 bits, plus a symmetric pair. The values cover halves, rounding near
    // the limits and non-finite input, in groups of four lanes.
    const std::int32_t limits[][2] = {{-128, 127}, {-32768, 32767}, {-8388608, 8388607}, {-65536, 65536}};
    for (const auto& limit : limits) {
        for (size_t i = 0; i < std::size(values); i += 4) {
            alignas(16) std::int32_t r[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(r), RoundClamp4(_mm_loadu_ps(&values[i]), limit[0], limit[1]));
            for (int l = 0; l < 4; ++l) EXPECT_EQ(r[l], RoundClamp(values[i + l], limit[0], limit[1])) << values[i + l];
        }
    }
}
#endif

}  // namespace
