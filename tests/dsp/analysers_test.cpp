/*
 * Tests the spectrum and waveform analysers and the Blend bitmap mix. Event records the arguments
 * of the last data callback an analyser makes. The spectrum tests cover the defaults, the clamping
 * of the sample skip, the point and row counts, silence coming out at MinY, and a tone peaking at
 * its own bin. The waveform tests cover scaling of each sample format into 0..MaxY-1, averaging by
 * the skip, and the caps on rows and points. Blend must match a weighted integer average byte for
 * byte.
 */
#include "dsp/blend.h"
#include "dsp/spectrum.h"
#include "dsp/waveform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Event {
    // Minus one marks a value no callback has reported yet.
    int calls = 0, minY = -1, maxY = -1, points = -1, rows = -1;
    const TVisualBuffer* data = nullptr;
    TQxVisualNotifyEvent Handler()
    {
        // Captures this, so the Event must outlive every Process call on the analyser it is
        // attached to; data then points into that analyser's buffer.
        return [this](void*, const TVisualBuffer& d, int lo, int hi, int n, int r) {
            ++calls, data = &d, minY = lo, maxY = hi, points = n, rows = r;
        };
    }
};

// The main window's settings.
void MainWindowSettings(TQxSpectrum& s)
{
    s.Logarithmic = false;
    s.MaxY = 71;
    s.PreEmphesis = 91;
    s.SetSampleSkip(2);
}

TEST(Spectrum, DefaultsAndSampleSkipClamp)
{
    TQxSpectrum s;
    EXPECT_TRUE(s.Logarithmic);
    EXPECT_EQ(s.MaxY, 100);
    EXPECT_EQ(s.FFTSize(), TQxFFTSize::fts1024);
    EXPECT_EQ(s.PreEmphesis, 90);
    EXPECT_EQ(s.SampleSkip(), 1);
    // The skip is clamped into 1..255, so 0 and -5 become 1 and 256 becomes 255.
    for (const auto& [in, out] : {std::pair{0, 1}, {-5, 1}, {255, 255}, {256, 255}, {7, 7}}) {
        s.SetSampleSkip(in);
        EXPECT_EQ(s.SampleSkip(), out) << in;
    }
}

TEST(Spectrum, PointCountsRowsAndSilence)
{
    struct Case { int frames, channels; bool mix; int points, rows; };
    // 16384 frames cap the result at 512 points, 6 unmixed channels give 6 rows, and 12 unmixed
    // channels are capped at 10 rows.
    for (const Case c : {Case{100, 2, true, 33, 1}, Case{16384, 2, true, 512, 1}, Case{300, 6, false, 100, 6},
                         Case{300, 12, false, 100, 10}}) {
        TQxSpectrum s;
        MainWindowSettings(s);
        s.MixChannels = c.mix;
        Event e;
        s.OnSpectrumData = e.Handler();
        std::vector<std::int16_t> silence(std::size_t(c.frames) * c.channels, 0);
        s.Process(silence.data(), std::int64_t(silence.size() * 2), false, c.channels, 16);
        ASSERT_EQ(e.calls, 1);
        EXPECT_EQ(e.points, c.points) << c.frames;
        EXPECT_EQ(e.rows, c.rows) << c.channels;
        EXPECT_EQ(e.maxY, 71);
        for (int r = 0; r < c.rows; ++r)
            for (int b = 0; b < 512; ++b) ASSERT_EQ((*e.data)[r][b], s.MinY) << r << " " << b;
    }
}

TEST(Spectrum, LoudToneRisesAboveMaxYAtItsBin)
{
    for (const auto& [format, bits] : {std::pair{0, 16}, {1, 32}}) {
        TQxSpectrum s;
        MainWindowSettings(s);
        // Pre-emphasis is off, so the tone's bin is not weighted by frequency.
        s.PreEmphasisEnabled = false;
        const int frames = 2048;
        // Bin 64 of the 1024-point transform of every second frame.
        std::vector<std::int16_t> pcm(frames);
        std::vector<float> f(frames);
        for (int i = 0; i < frames; ++i) {
            const double v = std::sin(2 * std::numbers::pi * 64 * (i / 2.0) / 1024);
            pcm[i] = std::int16_t(std::lround(32767 * v));
            f[i] = float(v);
        }
        if (format == 0) s.Process(pcm.data(), frames * 2, false, 1, 16);
        else s.Process(f.data(), frames * 4, true, 1, 32);
        const auto& row = s.Buffer()[0];
        EXPECT_GT(row[64], 71) << bits;
        // The largest of the first 512 bins must be bin 64 itself.
        EXPECT_EQ(std::max_element(row.begin(), row.begin() + 512) - row.begin(), 64) << bits;
    }
}

TEST(Spectrum, BadInputIsIgnored)
{
    TQxSpectrum s;
    Event e;
    s.OnSpectrumData = e.Handler();
    std::vector<std::int16_t> x(10);
    // Each call breaks one rule: a null buffer, zero bytes, zero channels, zero bits, or 12 bits.
    // None of them may raise the callback.
    s.Process(nullptr, 20, false, 1, 16);
    s.Process(x.data(), 0, false, 1, 16);
    s.Process(x.data(), 20, false, 0, 16);
    s.Process(x.data(), 20, false, 1, 0);
    s.Process(x.data(), 20, false, 1, 12);
    EXPECT_EQ(e.calls, 0);
}

TEST(Waveform, ScalesSamplesOfEveryFormat)
{
    struct Case { int bits; bool isFloat; std::vector<std::uint8_t> bytes; int expected; };
    auto bytesOf = [](auto v, int n) {
        std::vector<std::uint8_t> b(n);
        std::memcpy(b.data(), &v, n);
        return b;
    };
    // With MaxY 71, outputs run from 0 to 70 and silence sits at 35. Eight-bit 128 is the centre,
    // 0xFF 0xFF 0x7F is the 24-bit maximum, and floats beyond ±1 clamp to the ends.
    const Case cases[] = {
        {16, false, bytesOf(std::int16_t(0), 2), 35},         {16, false, bytesOf(std::int16_t(32767), 2), 70},
        {16, false, bytesOf(std::int16_t(-32768), 2), 0},     {32, true, bytesOf(1.5f, 4), 70},
        {32, true, bytesOf(-2.0f, 4), 0},                     {32, true, bytesOf(0.0f, 4), 35},
        {8, false, {255}, 70},                                {8, false, {128}, 35},
        {24, false, {0xFF, 0xFF, 0x7F}, 70},                  {32, false, bytesOf(std::int32_t(-2147483647), 4), 0},
    };
    for (const Case& c : cases) {
        TQxWaveform w;
        w.MaxY = 71;
        w.Process(c.bytes.data(), std::int64_t(c.bytes.size()), c.isFloat, 1, c.bits);
        EXPECT_EQ(w.Buffer()[0][0], c.expected) << c.bits << (c.isFloat ? " float" : "");
    }
}

TEST(Waveform, PointCountsAndMixing)
{
    TQxWaveform w;
    w.MaxY = 71;
    w.SetSampleSkip(4);
    Event e;
    w.OnWaveformData = e.Handler();
    std::vector<std::int16_t> x(1000, 0);
    w.Process(x.data(), 2000, false, 1, 16);
    // 1000 samples with skip 4 give 250 points.
    EXPECT_EQ(e.points, 250);
    std::vector<std::int16_t> big(16384 * 2, 0);
    w.Process(big.data(), std::int64_t(big.size() * 2), false, 2, 16);
    // 16384 mixed stereo frames are capped at 512 points, all at the midpoint 35.
    EXPECT_EQ(e.points, 512);
    EXPECT_EQ(e.rows, 1);
    for (int i = 0; i < 512; ++i) ASSERT_EQ((*e.data)[0][i], 35);

    // Averages of consecutive interleaved samples: with skip 2 and stereo, point 0 takes samples 0..2.
    w.SetSampleSkip(2);
    w.MaxY = 65536;
    std::vector<std::int16_t> ramp = {0, 300, 600, 900, 1200, 1500, 1800, 2100};
    w.Process(ramp.data(), 16, false, 2, 16);
    EXPECT_EQ(e.points, 2);
    // 32768 is half of MaxY 65536, the level that silence maps to.
    EXPECT_EQ((*e.data)[0][0], 32768 + (0 + 300 + 300 + 600) / 4);
    EXPECT_EQ((*e.data)[0][1], 32768 + (1200 + 1500 + 1500 + 1800) / 4);

    w.MixChannels = false;
    w.Process(ramp.data(), 16, false, 2, 16);
    EXPECT_EQ(e.rows, 2);
    // Unmixed, row 1 holds the right channel: its point 1 is the sample 1500 above the midpoint.
    EXPECT_EQ((*e.data)[1][1], 32768 + 1500);

    w.NumSamples = 100000;   // more than the table holds
    w.SetSampleSkip(1);
    std::vector<std::int16_t> huge(20000, 0);
    w.Process(huge.data(), 40000, false, 1, 16);
    // The point count stops at 8192 however large NumSamples is.
    EXPECT_EQ(e.points, 8192);
}

TEST(Blend, VectorAndScalarBytesAgree)
{
    // 37 pixels of 3 bytes are 111 bytes, rounded up to the next multiple of 4.
    const int width = 37, height = 5;   // rows padded: 112 bytes each
    const std::size_t bytes = BitmapBytes(width, height);
    EXPECT_EQ(bytes, 5u * 112);
    std::mt19937 rng(5);
    std::vector<std::uint8_t> a(bytes), b(bytes), t(bytes);
    for (auto& v : a) v = std::uint8_t(rng());
    for (auto& v : b) v = std::uint8_t(rng());
    for (const int w : {1, 5, 31, 32}) {
        Blend(a.data(), b.data(), t.data(), bytes, w);
        for (std::size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(t[i], (a[i] * (32 - w) + b[i] * w) / 32) << w << " " << i;
    }
}

}  // namespace
