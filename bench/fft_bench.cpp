// Our complex forward transform against FFTW's, same length, same data, one run.
#include "dsp/fft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdio>
#include <bit>
#include <cstring>
#include <map>
#include <random>

namespace {

void Fill(TComplex* data, int n)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-1, 1);
    for (int i = 0; i < n; ++i) data[i] = {d(rng), d(rng)};
}

TQxFFTSize SizeOf(int n)
{
    return static_cast<TQxFFTSize>(std::countr_zero(static_cast<unsigned>(n)) - 1);
}

// The transform's own order: what the equalizer uses.
void BM_Ours(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TQxFFT fft;
    fft.SetFFTSize(SizeOf(n));
    fft.SetReOrder(false);
    Fill(fft.Complex(), n);
    for (auto _ : state) {
        fft.FFT();
        benchmark::DoNotOptimize(fft.Complex());
        benchmark::ClobberMemory();
    }
    state.SetLabel(fft.Kernels().name);
}

// In-place, as ours is; FFTW_MEASURE picks its best plan for this machine.
void BM_FFTW(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto* data = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * n));
    fftwf_plan plan = fftwf_plan_dft_1d(n, data, data, FFTW_FORWARD, FFTW_MEASURE);
    Fill(reinterpret_cast<TComplex*>(data), n);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan(plan);
    fftwf_free(data);
}

BENCHMARK(BM_Ours)->Arg(1024)->Arg(2048)->Arg(8192);
BENCHMARK(BM_FFTW)->Arg(1024)->Arg(2048)->Arg(8192);

// Prints the ratio of our time to FFTW's for each length after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const std::string arg = name.substr(slash + 1);
            // CPU time: on a shared machine the wall time also counts the waits for a core, which
            // differ between the two benchmarks of a pair.
            (name.rfind("BM_Ours", 0) == 0 ? ours : fftw)[arg] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [n, t] : ours) {
            if (!fftw.count(n)) continue;
            std::printf("complex forward N=%s: ours %.0f ns, FFTW %.0f ns CPU, ratio %.2f\n", n.c_str(), t, fftw[n],
                        t / fftw[n]);
        }
    }

private:
    std::map<std::string, double> ours, fftw;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
