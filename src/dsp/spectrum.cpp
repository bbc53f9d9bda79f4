/*
 * Turns PCM audio into spectrum bars. Process fills one transform per channel, or one mixed row,
 * with samples on a 16-bit scale, then windows it and optionally pre-emphasises it. It stores each
 * bin's rounded magnitude in a table row. A second pass rescales the rows into MinY..MaxY,
 * linearly or by square root, and hands the table to OnSpectrumData. Window factors are cached
 * until the length or mode changes.
 */
#include "dsp/spectrum.h"

#include "dsp/samples.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Larger transforms collect more energy per bin: the gain evens the bars out across sizes.
constexpr float kGain[kFFTSizeCount] = {11.0f, 10.0f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.2f, 2.4f, 1.5f, 1.2f, 1.0f};

// One sample on a signed 16-bit scale.
std::int32_t Sample16(const std::uint8_t* p, bool isFloat, int bits)
{
    switch (bits) {
    // 8-bit PCM is unsigned: 0 maps to -32768, 128 to 0 and 255 to 32512.
    case 8: return p[0] * 256 - 32768;
    case 16: return LoadSample<std::int16_t>(p);
    // Keeps the top 16 of 24 bits: 8388607 >> 8 = 32767.
    case 24: return ReadInt24(p) >> 8;
    default:
        // 1.0 becomes 32767; values beyond -1..1 are kept, limited to half the int range.
        if (isFloat) return RoundClamp(LoadSample<float>(p) * 32767.0f, INT_MIN / 2, INT_MAX / 2);
        return LoadSample<std::int32_t>(p) >> 16;
    }
}

std::int32_t Round(double v)
{
    return RoundClamp(static_cast<float>(std::clamp(v, -1e9, 1e9)), -1000000000, 1000000000);
}

}  // namespace

TQxSpectrum::TQxSpectrum() : fBuffer(std::make_unique<TVisualBuffer>())
{
    fFFT.SetScale(false);
    fFFT.SetReOrder(true);
    fFFT.SetFFTSize(TQxFFTSize::fts1024);
    Flush();
}

void TQxSpectrum::Flush()
{
    for (auto& row : *fBuffer) row.fill(0);
}

const std::vector<double>& TQxSpectrum::WindowFactors(int n)
{
    if (int(fWindowFactors.size()) != n || fWindowFactorsMode != WindowMode) {
        fWindowFactors.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) fWindowFactors[std::size_t(i)] = WindowFactor(i, n, WindowMode);
        fWindowFactorsMode = WindowMode;
    }
    return fWindowFactors;
}

void TQxSpectrum::Process(const void* buffer, std::int64_t size, bool isFloat, int channels, int bits)
{
    if (!buffer || size <= 0 || bits <= 0 || channels <= 0) return;
    // An empty or null buffer, or a width other than 8, 16, 24 or 32 bits, leaves the table
    // untouched.
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
    const int bytes = bits / 8;
    const int n = fFFT.FFTSizeInt();
    const std::int64_t frames = size / bytes / channels;
    // At most N/2 points are filled and the rest stay zero; N = 1024 takes 512 points from a long
    // buffer.
    const int points = static_cast<int>(std::min<std::int64_t>(frames / (fSampleSkip + 1), n / 2));
    const int used = std::min(channels, 10);
    const int rows = MixChannels ? 1 : used;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    auto sample = [&](int point, int channel) {
        return Sample16(in + (std::int64_t(point) * fSampleSkip * channels + channel) * bytes, isFloat, bits);
    };
    const float p = static_cast<float>(PreEmphesis) / 100.0f;
    TComplex* x = fFFT.Complex();
    TVisualBuffer& table = *fBuffer;
    const std::vector<double>& window = WindowFactors(n);

    for (int r = 0; r < rows; ++r) {
        // The transform reads only its N values: the rest of its buffer stays untouched.
        std::fill_n(x, n, TComplex{});
        for (int i = 0; i < points; ++i) {
            if (MixChannels) {
                std::int64_t sum = 0;
                for (int c = 0; c < used; ++c) sum += sample(i, c);
                x[i].re = static_cast<float>(sum / used);
            } else {
                x[i].re = static_cast<float>(sample(i, r));
            }
        }
        for (int i = 0; i < n; ++i) x[i].re = static_cast<float>(x[i].re * window[i]);
        if (PreEmphasisEnabled)
            for (int i = n - 1; i >= 1; --i) x[i].re = x[i].re - p * x[i - 1].re;   // backwards: old neighbours
        fFFT.FFT();
        for (int b = 0; b < n / 2; ++b) table[r][b] = RoundClamp(Magnitude(x[b]), 0, INT_MAX);
    }

    const double gain = kGain[static_cast<int>(FFTSize())];
    const double range = MaxY - MinY;
    for (int r = 0; r < used; ++r) {
        for (int b = 0; b < n / 2; ++b) {
            // Applies the size gain, then a floor of 50000; with range 100, a gained value of
            // 750000 gives s = 100.
            const double v = std::max(0.0, table[r][b] * gain - 50000.0);
            double s = range * v / 700000.0;
            // The square root keeps both ends: s = 0 stays 0, s = range stays range, and s =
            // range/4 becomes range/2.
            if (Logarithmic) s = std::sqrt(range * s);
            table[r][b] = Round(MinY + s);
        }
    }
    if (OnSpectrumData) OnSpectrumData(this, table, MinY, MaxY, points, rows);
}
