/*
 * Builds the list of transform paths this processor can run on first use, portable first and
 * widest last, and returns either the last entry or the whole list.
 */
#include "dsp/fft_kernels.h"

#include <vector>

namespace {

std::vector<const TQxFFTKernels*> Detect()
{
    std::vector<const TQxFFTKernels*> paths{&kFFTKernelsScalar};
#if defined(__x86_64__)
    __builtin_cpu_init();
    paths.push_back(&kFFTKernelsSSE2);
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) paths.push_back(&kFFTKernelsAVX2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        paths.push_back(&kFFTKernelsAVX512);
#endif
    return paths;
}

const std::vector<const TQxFFTKernels*>& Paths()
{
    // Function-local static: Detect runs once, and every later call shares its list.
    static const std::vector<const TQxFFTKernels*> paths = Detect();
    return paths;
}

}  // namespace

const TQxFFTKernels& SelectedFFTKernels()
{
    return *Paths().back();
}

std::span<const TQxFFTKernels* const> AvailableFFTKernels()
{
    return Paths();
}
