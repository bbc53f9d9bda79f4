// Real-time factor of the equalizer on one core for 44.1 kHz stereo, beside the same block shape
// (2048-point forward, product, inverse, overlap-add per 1536 frames) run on FFTW; and the
// spectrum analyser's cost per visual-timer call.
#include "dsp/equalizer.h"
#include "dsp/spectrum.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace {

constexpr int kFrames = 44100;   // one second of stereo per iteration
constexpr int kChannels = 2;

std::vector<float> Music()
{
    // One second of audio is 88,200 interleaved floats. The two sines peak at 0.4.
    std::vector<float> x(kFrames * kChannels);
    for (int i = 0; i < kFrames; ++i)
        for (int c = 0; c < kChannels; ++c) x[i * kChannels + c] = 0.3f * std::sin(0.01f * i * (c + 1)) + 0.1f * std::sin(0.3f * i);
    return x;
}

// Each iteration processes one second of audio, so iterations per second is directly the real-time
// factor.
void Report(benchmark::State& state)
{
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EqualizerFloat(benchmark::State& state)
{
    TQxEqualizer eq;
    eq.SetFFTSize(TQxFFTSize::fts2048);
    eq.SetEnabled(true);
    // Uses the same repeating -20 to 19 ramp over 1024 bins as the other equalizer benchmarks.
    for (int k = 0; k < 1024; ++k) eq.SetBand(0, k, static_cast<std::int8_t>(k % 40 - 20));
    const auto original = Music();
    auto x = original;
    for (auto _ : state) {
        // Gives the length in bytes: 88,200 floats at 4 bytes is 352,800 bytes, processed in
        // place.
        eq.Process(x.data(), std::int64_t(x.size() * 4), true, kChannels, 32);
        state.PauseTiming();
        x = original;   // filtering the output again would drift towards denormals and limits
        state.ResumeTiming();
    }
    Report(state);
}

// Runs the same signal and band shape on 16-bit samples. The 0.4 peak scales to about 13107, so
// the conversion never overflows int16.
void BM_Equalizer16(benchmark::State& state)
{
    TQxEqualizer eq;
    eq.SetFFTSize(TQxFFTSize::fts2048);
    eq.SetEnabled(true);
    for (int k = 0; k < 1024; ++k) eq.SetBand(0, k, static_cast<std::int8_t>(k % 40 - 20));
    const auto music = Music();
    std::vector<std::int16_t> x(music.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<std::int16_t>(music[i] * 32767);
    const auto original = x;
    for (auto _ : state) {
        // 88,200 samples at 2 bytes is 176,400 bytes, marked as integer 16-bit.
        eq.Process(x.data(), std::int64_t(x.size() * 2), false, kChannels, 16);
        state.PauseTiming();
        x = original;
        state.ResumeTiming();
    }
    Report(state);
}

// The anchor: the same work per block on FFTW's best plans.
void BM_EqualizerFloatOnFFTW(benchmark::State& state)
{
    // The 512-sample tail is n - block, so the 1536 new samples plus the spill-over from the
    // product fit in the 2048 points without wrapping into the next block's output.
    const int n = 2048, block = 1536, tailLength = 512;
    auto* w = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * n));
    auto* h = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * n));
    // FFTW_MEASURE times candidate plans while planning and overwrites w as it does so. This is
    // harmless here because w is filled afresh for each block.
    fftwf_plan fwd = fftwf_plan_dft_1d(n, w, w, FFTW_FORWARD, FFTW_MEASURE);
    fftwf_plan inv = fftwf_plan_dft_1d(n, w, w, FFTW_BACKWARD, FFTW_MEASURE);
    // A flat response of 1/n undoes FFTW's unscaled inverse transform, so the output keeps the
    // input's level while still doing the full multiply.
    for (int i = 0; i < n; ++i) h[i][0] = 1.0f / n, h[i][1] = 0.0f;
    // One tail per channel. The tails carry across blocks and are not cleared between iterations.
    std::vector<float> tails(kChannels * tailLength, 0.0f);
    const auto original = Music();
    auto x = original;
    for (auto _ : state) {
        state.PauseTiming();
        x = original;
        state.ResumeTiming();
        for (int c = 0; c < kChannels; ++c) {
            float* tail = &tails[c * tailLength];
            // 44100 frames make 28 full blocks of 1536 (43008 frames) and a last block of 1092
            // frames.
            for (int f = 0; f < kFrames; f += block) {
                const int count = std::min(block, kFrames - f);
                for (int i = 0; i < count; ++i) w[i][0] = x[(f + i) * kChannels + c], w[i][1] = 0.0f;
                // Zero-pads past the block so the transform sees a linear, not circular, segment.
                std::memset(static_cast<void*>(w + count), 0, sizeof(fftwf_complex) * (n - count));
                fftwf_execute(fwd);
                for (int i = 0; i < n; ++i) {
                    const std::complex<float> p = std::complex<float>(w[i][0], w[i][1]) * std::complex<float>(h[i][0], h[i][1]);
                    w[i][0] = p.real(), w[i][1] = p.imag();
                }
                fftwf_execute(inv);
                // Overlap-add: the previous tail is added to the first 512 outputs, and the 512
                // samples after this block's count become the new tail. For the last 1092-frame
                // block, that is samples 1092 to 1603.
                for (int k = 0; k < tailLength; ++k) w[k][0] += tail[k];
                for (int k = 0; k < tailLength; ++k) tail[k] = w[count + k][0];
                // Only the real part goes back, since the input was real.
                for (int i = 0; i < count; ++i) x[(f + i) * kChannels + c] = w[i][0];
            }
        }
    }
    Report(state);
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(w);
    fftwf_free(h);
}

// A full block from the filter with the main window's settings.
void BM_SpectrumMainWindow(benchmark::State& state)
{
    TQxSpectrum s;
    s.Logarithmic = false;
    s.MaxY = 71;
    s.PreEmphesis = 91;
    s.SetSampleSkip(2);
    // 16384 stereo frames of 16-bit samples, which is 65,536 bytes per call.
    std::vector<std::int16_t> x(16384 * 2);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<std::int16_t>(10000 * std::sin(0.05 * i));
    // Each call measures one visual-timer cost on the same buffer, so no real-time factor is
    // reported.
    for (auto _ : state) s.Process(x.data(), std::int64_t(x.size() * 2), false, 2, 16);
}

// Reported in microseconds, so one iteration of one second of audio reads directly as its cost.
BENCHMARK(BM_EqualizerFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Equalizer16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EqualizerFloatOnFFTW)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpectrumMainWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
