/*
 * Tests the block-convolution equalizer by feeding it impulses, tones and integer or float buffers
 * through Process and inspecting the output. ChainEqualizer sets the 2048-point transform and the
 * enabled flag the tests assume, Filter and FilterInt run one in-place Process call on a copy, and
 * Gain turns a measured impulse response into a magnitude at a chosen bin. Every test builds its
 * own equalizer, because band values and the overlap tails carry from one Process call to the
 * next. The boundary and switching tests depend on that carry across several calls.
 */
#include "dsp/equalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// The equalizer as the chain runs it: 2048-point transform, switched on.
class ChainEqualizer {
public:
    ChainEqualizer()
    {
        // The 256-frame delay and 513-tap kernel the tests below expect belong to this size, so it
        // is set before any Process call.
        fEq.SetFFTSize(TQxFFTSize::fts2048);
        fEq.SetEnabled(true);
    }
    // Lets a test call members with -> and pass the wrapper wherever a TQxEqualizer& is wanted, as
    // Filter and FilterInt do.
    TQxEqualizer* operator->() { return &fEq; }
    operator TQxEqualizer&() { return fEq; }

private:
    TQxEqualizer fEq;
};

// Takes the samples by value and filters the copy in place. The length goes in bytes, true marks
// float samples, 32 is their bit width, and frames are interleaved over the given channel count.
std::vector<float> Filter(TQxEqualizer& eq, std::vector<float> x, int channels = 1)
{
    eq.Process(x.data(), std::int64_t(x.size() * sizeof(float)), true, channels, 32);
    return x;
}

// |H| at a frequency given in bins of the 2048-point transform, from a measured impulse response.
double Gain(const std::vector<float>& impulse, double bin)
{
    std::complex<double> sum = 0;
    // Evaluates the DTFT at a possibly fractional bin, so bin 512 is a quarter of the sample rate
    // and 1023 lies just under half.
    for (size_t i = 0; i < impulse.size(); ++i) sum += double(impulse[i]) * std::polar(1.0, -2 * kPi * bin * i / 2048.0);
    return std::abs(sum);
}

TEST(Equalizer, UnityBandsAreADelayOfAnEighthWithTheKnownRipple)
{
    ChainEqualizer eq;
    std::vector<float> x(4096, 0.0f);
    x[0] = 1.0f;
    const auto y = Filter(eq, x);
    // Through all-unity bands an impulse comes out as the kernel itself, and its peak at 256 is an
    // eighth of 2048, the delay the test name refers to.
    const auto peak = std::max_element(y.begin(), y.end()) - y.begin();
    EXPECT_EQ(peak, 256);
    // 513 taps; beyond them only rounding of the dropped imaginary share remains.
    for (size_t i = 513; i < y.size(); ++i) ASSERT_LT(std::fabs(y[i]), 1e-6f) << i;
    // Mid-band the gain stays within 2e-5 of 0.99996, while the bin 0 and bin 1023 checks pin the
    // ripple at the edges to 1.125 and 0.88.
    EXPECT_NEAR(Gain(y, 512), 0.99996, 2e-5);
    EXPECT_NEAR(Gain(y, 300), 0.99996, 2e-5);
    EXPECT_NEAR(Gain(y, 0), 1.125, 0.005);
    EXPECT_NEAR(Gain(y, 1023), 0.88, 0.005);
}

TEST(Equalizer, BandValuesAndRangeChecks)
{
    TQxEqualizer eqObject;
    TQxEqualizer* eq = &eqObject;
    EXPECT_FLOAT_EQ(eq->BandValue(3, 100), 2.0f);
    eq->SetBand(0, 5, 60);
    // GetBand returns the stored step count unchanged, while BandValue returns a value derived
    // from it.
    EXPECT_NEAR(eq->BandValue(0, 5), 7.962, 0.001);
    EXPECT_EQ(eq->GetBand(0, 5), 60);
    struct Case { int channel, index; std::int8_t amp; int expected; };
    // Covers the last valid channel and index, 9 and 8191, and both ends of the signed byte range,
    // each read back unchanged.
    for (const Case c : {Case{9, 8191, -60, -60}, Case{2, 0, 127, 127}, Case{2, 1, -128, -128}, Case{4, 7, 1, 1}}) {
        eq->SetBand(c.channel, c.index, c.amp);
        EXPECT_EQ(eq->GetBand(c.channel, c.index), c.expected) << int(c.amp);
    }
    // These lie outside channels 0 to 9 or indices 0 to 8191, so the writes are dropped. Reading
    // index 8191 on channel 0 shows that 8192 did not wrap onto the last bin, which the loop above
    // wrote only on channel 9.
    eq->SetBand(10, 5, 60);
    eq->SetBand(0, 8192, 60);
    eq->SetBand(-1, 0, 60);
    EXPECT_EQ(eq->GetBand(10, 5), 0);
    EXPECT_EQ(eq->GetBand(0, 8192), 0);
    EXPECT_EQ(eq->GetBand(0, 8191), 0);

    // The interface takes the low byte as the signed value.
    std::int8_t band = 0;
    eq->set_Band(1, 2, 0x1C4);   // low byte 0xC4 = -60
    EXPECT_EQ(eq->get_Band(1, 2, &band), S_OK);
    EXPECT_EQ(band, -60);
}

TEST(Equalizer, InterfaceFlagsAndSize)
{
    TQxEqualizer eqObject;
    TQxEqualizer* eq = &eqObject;
    // b starts at 1, so the check proves get_Enabled wrote 0 rather than leaving the variable
    // alone.
    TQxBool b = 1;
    std::uint8_t size = 0;
    EXPECT_EQ(eq->get_Enabled(&b), S_OK);
    EXPECT_EQ(b, 0);
    // The interface's true is -1, and get_Enabled hands it back as given.
    eq->set_Enabled(-1);
    eq->get_Enabled(&b);
    EXPECT_EQ(b, -1);
    eq->set_Seperate(-1);
    eq->get_Seperate(&b);
    EXPECT_EQ(b, -1);
    eq->get_FFTSize(&size);
    // A new equalizer defaults to the 1024-point transform.
    EXPECT_EQ(size, std::uint8_t(TQxFFTSize::fts1024));
    eq->set_FFTSize(std::uint8_t(TQxFFTSize::fts2048));
    eq->set_FFTSize(13);   // no such size: ignored
    eq->get_FFTSize(&size);
    EXPECT_EQ(size, std::uint8_t(TQxFFTSize::fts2048));
}

std::vector<float> Tone(int frames, double bin, double amplitude = 0.5)
{
    std::vector<float> x(frames);
    // The 0.3 phase keeps the first sample off zero.
    for (int i = 0; i < frames; ++i) x[i] = float(amplitude * std::sin(2 * kPi * bin * i / 2048.0 + 0.3));
    return x;
}

TEST(Equalizer, BufferBoundariesDoNotChangeTheOutput)
{
    // Whole, in 100-frame buffers (shorter than a block), and in odd sizes: the tails carry over.
    const auto x = Tone(9000, 37.3);
    ChainEqualizer whole;
    whole->SetBand(0, 37, 40);
    const auto expected = Filter(whole, x);
    // 100 is shorter than a block, and 1537 is one frame past 1536, the block length of 2048 minus
    // 513 taps plus one. 4999 leaves a short last chunk. Each run must match the single call
    // within 2e-6.
    for (const int chunk : {100, 1537, 4999}) {
        // Each chunk size gets its own equalizer, so no tail from an earlier run leaks in.
        ChainEqualizer eq;
        eq->SetBand(0, 37, 40);
        std::vector<float> y;
        for (size_t start = 0; start < x.size(); start += chunk) {
            const auto part = Filter(eq, {x.begin() + start, x.begin() + std::min(x.size(), start + chunk)});
            y.insert(y.end(), part.begin(), part.end());
        }
        for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[i], expected[i], 2e-6) << chunk << " " << i;
    }
}

TEST(Equalizer, SwitchingOnStartsWithEmptyTailsAndOffLeavesSamplesAlone)
{
    ChainEqualizer eq;
    std::vector<float> impulse(100, 0.0f);
    // With the impulse at frame 99 and a 256-frame delay, its whole response lies past the buffer
    // and stays held in the tail.
    impulse[99] = 1.0f;
    Filter(eq, impulse);   // its response is still in the tail
    ChainEqualizer kept;
    Filter(kept, impulse);
    const std::vector<float> silence(600, 0.0f);
    // kept shows the held tail: silence fed after the impulse comes out non-silent.
    EXPECT_NE(Filter(kept, silence), silence);

    eq->SetEnabled(false);
    const auto x = Tone(600, 3.0);
    // Disabled, the samples pass through bit for bit.
    EXPECT_EQ(Filter(eq, x), x);
    eq->SetEnabled(true);
    // Switching back on must drop the tail left by the impulse, so silence in gives exact silence
    // out.
    EXPECT_EQ(Filter(eq, silence), silence);
}

TEST(Equalizer, ChannelsShareKernelZeroUnlessSeperate)
{
    const int channels = 12;   // beyond ten: kernel 0 and a tail of their own
    const auto mono = Tone(3000, 20.0);
    std::vector<float> x(mono.size() * channels);
    for (size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < channels; ++c) x[i * channels + c] = mono[i];
    for (const bool seperate : {false, true}) {
        ChainEqualizer eq;
        eq->SetSeperate(seperate);
        // All 1024 bins of kernel 0 get -60 steps. At 0.2 dB a step, as the preset test maps them,
        // that is -12 dB, about a quarter in amplitude.
        for (int k = 0; k < 1024; ++k) eq->SetBand(0, k, -60);
        const auto y = Filter(eq, x, channels);
        for (size_t i = 0; i < mono.size(); ++i) {
            for (int c = 1; c < channels; ++c) {
                // With seperate set, channels 1 to 9 use their own unity kernels and are skipped.
                // Channels 10 and 11, and every channel when not seperate, must equal channel 0
                // exactly.
                const bool ownKernel = seperate && c < 10;
                if (ownKernel) continue;
                ASSERT_EQ(y[i * channels + c], y[i * channels]) << seperate << " channel " << c << " frame " << i;
            }
        }
        // Channel 1 keeps its own unity bands when seperate: it is louder than channel 0 after the delay.
        const float c0 = std::fabs(y[2000 * channels]), c1 = std::fabs(y[2000 * channels + 1]);
        if (seperate) {
            // Unity against about 0.25 makes channel 1 near four times louder, so requiring twice
            // leaves margin.
            EXPECT_GT(c1, 2 * c0);
        }
    }
}

template <class T>
std::vector<T> FilterInt(TQxEqualizer& eq, std::vector<T> x, int bits)
{
    // false marks integer samples and bits picks the format. 8-bit samples are unsigned, with 128
    // as zero.
    eq.Process(x.data(), std::int64_t(x.size() * sizeof(T)), false, 1, bits);
    return x;
}

TEST(Equalizer, IntegerFormatsFollowTheInputDelayedAndSaturate)
{
    // A low tone through unity bands comes back 256 frames later within a few steps of the format.
    struct Case { int bits; double scale; double tolerance; };
    // Tolerances are in output steps. For 32-bit the tolerance is 4 times 32768 times 2, since the
    // low 15 bits come back zero.
    for (const Case c : {Case{8, 100, 2}, Case{16, 20000, 4}, Case{32, 1e9, 4 * 32768.0 * 2}}) {
        ChainEqualizer eq;
        const auto tone = Tone(4000, 40.0, c.scale);
        std::vector<double> out(tone.size());
        if (c.bits == 8) {
            std::vector<std::uint8_t> x(tone.size());
            // The 128 offset is added on the way in and taken off the output.
            for (size_t i = 0; i < x.size(); ++i) x[i] = std::uint8_t(std::lround(tone[i]) + 128);
            const auto y = FilterInt(eq, x, 8);
            for (size_t i = 0; i < y.size(); ++i) out[i] = y[i] - 128.0;
        } else if (c.bits == 16) {
            std::vector<std::int16_t> x(tone.size());
            for (size_t i = 0; i < x.size(); ++i) x[i] = std::int16_t(std::lround(tone[i]));
            const auto y = FilterInt(eq, x, 16);
            for (size_t i = 0; i < y.size(); ++i) out[i] = y[i];
        } else {
            std::vector<std::int32_t> x(tone.size());
            for (size_t i = 0; i < x.size(); ++i) x[i] = std::int32_t(std::lround(tone[i]));
            const auto y = FilterInt(eq, x, 32);
            for (size_t i = 0; i < y.size(); ++i) {
                ASSERT_EQ(y[i] & 0x7FFF, 0) << "low 15 bits of frame " << i;
                out[i] = y[i];
            }
        }
        // From frame 1000 on, the output is past the delay and the start-up, so each frame equals
        // the input 256 frames earlier.
        for (size_t i = 1000; i < tone.size(); ++i) ASSERT_NEAR(out[i], tone[i - 256], c.tolerance) << c.bits << " " << i;
    }

    // +25.4 dB on a loud tone: every format stops at its limits.
    struct Limit { int bits; double lo, hi; };
    // The 32-bit lower limit is -2147483647, symmetric with the upper one, as Clamp32 in the
    // helper tests also gives.
    for (const Limit l : {Limit{8, -128, 127}, Limit{16, -32768, 32767}, Limit{24, -8388608, 8388607},
                          Limit{32, -2147483647, 2147483647}}) {
        ChainEqualizer eq;
        // 127 steps at 0.2 dB is 25.4 dB, about 18.6 times. A tone at 0.9 of full scale therefore
        // overshoots every format, and the extremes must be exactly the clamp limits.
        for (int k = 0; k < 1024; ++k) eq->SetBand(0, k, 127);
        const auto tone = Tone(3000, 40.0, l.hi * 0.9);
        std::vector<double> out;
        if (l.bits == 8) {
            std::vector<std::uint8_t> x(tone.size());
            for (size_t i = 0; i < x.size(); ++i) x[i] = std::uint8_t(std::lround(tone[i]) + 128);
            for (auto v : FilterInt(eq, x, 8)) out.push_back(v - 128.0);
        } else if (l.bits == 16) {
            std::vector<std::int16_t> x(tone.size());
            for (size_t i = 0; i < x.size(); ++i) x[i] = std::int16_t(std::lround(tone[i]));
            for (auto v : FilterInt(eq, x, 16)) out.push_back(v);
        } else if (l.bits == 24) {
            std::vector<std::uint8_t> x(tone.size() * 3);
            for (size_t i = 0; i < tone.size(); ++i) {
                const auto v = std::int32_t(std::lround(tone[i]));
                // Copying the low three bytes of an int32 packs a 24-bit sample, which assumes a
                // little-endian host.
                std::memcpy(&x[3 * i], &v, 3);
            }
            x = FilterInt(eq, x, 24);
            for (size_t i = 0; i < tone.size(); ++i) {
                std::int32_t v = 0;
                std::memcpy(&v, &x[3 * i], 3);
                // Shifting up 8 and back sign-extends from bit 23.
                out.push_back((v << 8) >> 8);
            }
        } else {
            std::vector<std::int32_t> x(tone.size());
            for (size_t i = 0; i < x.size(); ++i) x[i] = std::int32_t(std::lround(tone[i]));
            for (auto v : FilterInt(eq, x, 32)) out.push_back(v);
        }
        EXPECT_EQ(*std::min_element(out.begin(), out.end()), l.lo) << l.bits;
        EXPECT_EQ(*std::max_element(out.begin(), out.end()), l.hi) << l.bits;
    }
}

TEST(Equalizer, BadInputStaysInsideTheBuffer)
{
    ChainEqualizer eq;
    // None of these calls may touch x: a null buffer, zero length, zero channels and a 12-bit
    // width are all left alone.
    eq->Process(nullptr, 1000, true, 2, 32);
    std::vector<std::int16_t> x(7, 1000);   // 3 stereo frames and half a frame
    eq->Process(x.data(), 0, false, 2, 16);
    eq->Process(x.data(), 14, false, 0, 16);
    eq->Process(x.data(), 14, false, 2, 12);
    EXPECT_EQ(x, std::vector<std::int16_t>(7, 1000));
    // 14 bytes of 16-bit stereo are three 4-byte frames plus 2 bytes, and only the three whole
    // frames are filtered.
    eq->Process(x.data(), 14, false, 2, 16);
    EXPECT_EQ(x[6], 1000) << "the partial frame is left alone";
}

TEST(Equalizer, NonFiniteSamplesSpoilAtMostTheirOwnBlock)
{
    for (const float bad : {NAN, INFINITY, 3e38f}) {
        ChainEqualizer eq;
        auto x = Tone(1536 * 4, 10.0);
        x[100] = bad;
        x[101] = bad;
        const auto y = Filter(eq, x);
        // Frames 100 and 101 lie in the first 1536-frame block, so output from the second block on
        // must be finite.
        for (size_t i = 1536; i < y.size(); ++i) ASSERT_TRUE(std::isfinite(y[i])) << bad << " " << i;
    }
}

// Blocks share transforms in pairs; a loud second block must not take the first one with it.
TEST(Equalizer, NonFiniteSamplesSpoilNoEarlierBlock)
{
    const auto clean = Tone(1536 * 4, 10.0);
    ChainEqualizer reference;
    const auto expected = Filter(reference, clean);
    for (const float bad : {NAN, INFINITY, 3e38f}) {
        ChainEqualizer eq;
        auto x = clean;
        x[1536 + 100] = bad;
        const auto y = Filter(eq, x);
        // The first block must match the clean run, and output from 3072, two blocks in, must be
        // finite.
        for (size_t i = 0; i < 1536; ++i) ASSERT_NEAR(y[i], expected[i], 1e-5) << bad << " " << i;
        for (size_t i = 3072; i < y.size(); ++i) ASSERT_TRUE(std::isfinite(y[i])) << bad << " " << i;
    }
}

// The "Rock" preset through the equalizer window's mapping of sliders to bins.
TEST(Equalizer, RockPresetResponseFollowsTheSliders)
{
    struct Band { int first, last, position; };
    const Band bands[10] = {{0, 2, -40},     {3, 8, -30},     {9, 15, 30},      {16, 28, 40},     {29, 47, 20},
                            {48, 99, -20},   {100, 140, -40}, {141, 279, -40},  {280, 558, -40},  {559, 1023, -40}};
    ChainEqualizer eq;
    for (const Band& b : bands) {
        // Truncating division maps positions to steps: -40 gives 24, 30 gives -18 and 20 gives
        // -12.
        const int amp = (-b.position * 12) / 20;
        for (int k = b.first; k <= b.last; ++k) eq->SetBand(0, k, std::int8_t(amp));
    }
    std::printf("band  bins        centre Hz  slider dB  measured dB\n");
    for (int i = 0; i < 10; ++i) {
        const Band& b = bands[i];
        const double centre = (b.first + b.last) / 2.0;
        // One tone at the centre bin of each band.
        const auto y = Filter(eq, Tone(8192, centre));
        // Steady state: skip the delay and the kernel's length, compare RMS with the input's.
        double sum = 0;
        for (size_t j = 2048; j < y.size(); ++j) sum += double(y[j]) * y[j];
        // The reference is the RMS of a 0.5-amplitude sine, 0.5 over root 2, about 0.354.
        const double measured = 20 * std::log10(std::sqrt(sum / (y.size() - 2048)) / (0.5 / std::sqrt(2.0)));
        // At 0.2 dB a step, 24 steps expect +4.8 dB and -18 steps expect -3.6 dB.
        const double slider = ((-b.position * 12) / 20) * 0.2;
        // Centre Hz converts the bin at 44100 Hz, for example bin 1 to about 21.5 Hz.
        std::printf("eq%d   %4d-%-4d   %9.0f  %+9.1f  %+11.2f\n", i, b.first, b.last, centre * 44100 / 2048, slider,
                    measured);
        // Only bands of 40 bins or more are checked, which here are the last five. Narrower bands
        // are only printed.
        if (b.last - b.first + 1 >= 40) {
            EXPECT_NEAR(measured, slider, 0.5) << "eq" << i;
        }
    }
}

}  // namespace
