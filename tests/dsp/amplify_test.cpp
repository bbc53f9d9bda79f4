/*
 * Tests TQxAmplify, which scales samples in place over 8-, 16-, 24- and 32-bit integer and 32-bit
 * float buffers. Volume 10000 leaves a sample unchanged and 20000 doubles it, and integer results
 * clamp to the sample type's range. With Seperate set, channels can have volumes of their own.
 * When the amplifier is disabled or the input is malformed, the bytes stay unchanged. The Amplify
 * helper takes the vector by value, passes its length in bytes and returns the processed copy.
 */
#include "dsp/amplify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

template <class T>
std::vector<T> Amplify(TQxAmplify& amp, std::vector<T> x, int channels, int bits, bool isFloat = false)
{
    // Process takes a byte count, not a sample count.
    amp.Process(x.data(), std::int64_t(x.size() * sizeof(T)), isFloat, channels, bits);
    return x;
}

// What the Boost command does.
void Boost(TQxAmplify& amp)
{
    // The Boost command enables the amplifier with -1 as true, and volume 20000 doubles every
    // sample.
    amp.set_Enabled(-1);
    amp.set_Volume(0, 20000);
}

TEST(Amplify, ClampingTable)
{
    struct Case { int bits; std::int64_t volume, in, out; };
    // Each row is bits, volume, input and expected output. For example, 16-bit 1234 at 20000 gives
    // 2468, and -3 at 15000 is -4.5, which becomes -4. Eight-bit samples are unsigned around 128:
    // input 10 is -118, doubled to -236, clamped to -128 and stored as 0. The lowest 32-bit output
    // is -2147483647, and volume 100000 multiplies by ten.
    const Case cases[] = {
        {16, 20000, 20000, 32767},     {16, 20000, -20000, -32768},  {16, 20000, 1234, 2468},
        {16, 15000, -3, -4},           {16, 5000, -3, -1},           {8, 20000, 200, 255},
        {8, 20000, 10, 0},             {8, 15000, 129, 129},         {24, 20000, 5000000, 8388607},
        {24, 20000, -5000000, -8388608}, {24, 15000, -3, -4},        {32, 20000, 2000000000, 2147483647},
        {32, 20000, -2000000000, -2147483647}, {32, 15000, -3, -4},  {16, 100000, 1000, 10000},
        {16, 3000000, 1000, 32767},
    };
    for (const Case& c : cases) {
        TQxAmplify amp;
        amp.SetEnabled(true);
        amp.SetVolume(0, std::int32_t(c.volume));
        std::int64_t out = 0;
        if (c.bits == 8) out = Amplify(amp, std::vector<std::uint8_t>{std::uint8_t(c.in)}, 1, 8)[0];
        if (c.bits == 16) out = Amplify(amp, std::vector<std::int16_t>{std::int16_t(c.in)}, 1, 16)[0];
        if (c.bits == 32) out = Amplify(amp, std::vector<std::int32_t>{std::int32_t(c.in)}, 1, 32)[0];
        if (c.bits == 24) {
            std::vector<std::uint8_t> x(3);
            const auto v = std::int32_t(c.in);
            // The 24-bit sample is the low three bytes of the int32. After processing, shifting
            // left 8 and back arithmetically extends bit 23 as the sign.
            std::memcpy(x.data(), &v, 3);
            x = Amplify(amp, x, 1, 24);
            std::int32_t r = 0;
            std::memcpy(&r, x.data(), 3);
            out = (r << 8) >> 8;
        }
        EXPECT_EQ(out, c.out) << c.bits << "-bit " << c.in << " x " << c.volume;
    }
}

TEST(Amplify, FloatIsTheSinglePrecisionProductOnEveryLength)
{
    TQxAmplify amp;
    Boost(amp);
    // 0.75 doubled is exactly 1.5.
    EXPECT_EQ(Amplify(amp, std::vector<float>{0.75f}, 1, 32, true)[0], 1.5f);
    amp.SetVolume(0, 12345);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-4, 4);
    // Lengths under, at and over 8 and up to 1000 must all match the plain float product element
    // by element.
    for (const int n : {1, 7, 8, 9, 31, 1000}) {
        std::vector<float> x(n);
        for (auto& v : x) v = d(rng);
        const auto y = Amplify(amp, x, 1, 32, true);
        for (int i = 0; i < n; ++i) ASSERT_EQ(y[i], x[i] * (12345.0f / 10000.0f)) << n << " " << i;
    }
}

TEST(Amplify, SeperateVolumesAndChannelsBeyondTen)
{
    TQxAmplify amp;
    amp.SetEnabled(true);
    amp.SetSeperate(true);
    for (int c = 0; c < 10; ++c) amp.SetVolume(c, 10000 * (c + 1));
    // Channel 12 lies beyond the ten stored volumes, so setting it has no effect and it reads back
    // 0.
    amp.SetVolume(12, 50000);
    EXPECT_EQ(amp.GetVolume(12), 0);
    const int channels = 12;
    const auto y16 = Amplify(amp, std::vector<std::int16_t>(channels * 2, 100), channels, 16);
    const auto yf = Amplify(amp, std::vector<float>(channels * 2, 0.01f), channels, 32, true);
    for (int frame = 0; frame < 2; ++frame) {
        for (int c = 0; c < channels; ++c) {
            // Channel c has volume 10000*(c+1), so 100 becomes 100*(c+1); channels 10 and 11 have
            // no volume and come out 0.
            const int expected = c < 10 ? 100 * (c + 1) : 0;
            EXPECT_EQ(y16[frame * channels + c], expected) << c;
            EXPECT_EQ(yf[frame * channels + c], 0.01f * (c < 10 ? float(c + 1) : 0.0f)) << c;
        }
    }
    // Not seperate: every channel takes channel 0's volume.
    amp.SetSeperate(false);
    const auto y = Amplify(amp, std::vector<std::int16_t>(channels, 100), channels, 16);
    // Channel 0's volume is 10000, so every sample stays 100.
    EXPECT_EQ(y, std::vector<std::int16_t>(channels, 100));
}

TEST(Amplify, DisabledOrBadInputLeavesBytesAlone)
{
    TQxAmplify amp;
    amp.SetVolume(0, 20000);
    const std::vector<std::int16_t> x = {1, -2, 300, 4000, 5};
    EXPECT_EQ(Amplify(amp, x, 1, 16), x);   // disabled
    amp.SetEnabled(true);
    // A null buffer must be ignored without touching anything.
    amp.Process(nullptr, 10, false, 1, 16);
    EXPECT_EQ(Amplify(amp, x, 0, 16), x);
    EXPECT_EQ(Amplify(amp, x, 1, 12), x);
    auto y = x;
    // Nine bytes hold two whole stereo frames of 8 bytes, so the first four samples double and the
    // fifth stays 5.
    amp.Process(y.data(), 9, false, 2, 16);   // two stereo frames and a half
    EXPECT_EQ(y, (std::vector<std::int16_t>{2, -4, 600, 8000, 5}));
}

TEST(Amplify, PiecesCoverTheWholeBuffer)
{
    TQxAmplify amp;
    Boost(amp);
    // Piece sizes of 0, 3 and 8192 must each still double all 20 samples.
    for (const int sampleSize : {0, 3, 8192}) {
        amp.SetSampleSize(sampleSize);
        const auto y = Amplify(amp, std::vector<std::int16_t>(20, 7), 2, 16);
        EXPECT_EQ(y, std::vector<std::int16_t>(20, 14)) << sampleSize;
    }
}

}  // namespace
