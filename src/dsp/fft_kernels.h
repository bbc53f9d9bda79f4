#pragma once

#include "dsp/complex.h"
#include "dsp/fft_plan.h"

#include <span>

// One code path of the transform. Every path runs the same schedule and gives the same results to
// single precision; they differ only in how many values one instruction handles.
struct TQxFFTKernels {
    const char* name;
    // In place, bit-reversed output, unscaled.
    void (*Forward)(TComplex* data, const TQxFFTPlan& plan);
    // In place, bit-reversed input, natural output, every value multiplied by `scale` first.
    void (*Inverse)(TComplex* data, const TQxFFTPlan& plan, float scale);
    // data[i] *= factor[i] as complex numbers, i < n.
    void (*Multiply)(TComplex* data, const TComplex* factor, int n);
};

// The fastest path this processor runs, chosen on first use.
const TQxFFTKernels& SelectedFFTKernels();
// Every path this processor can run, portable first.
std::span<const TQxFFTKernels* const> AvailableFFTKernels();

// Each path is compiled in a file of its own with that file's instruction set.
extern const TQxFFTKernels kFFTKernelsScalar;
extern const TQxFFTKernels kFFTKernelsSSE2;
extern const TQxFFTKernels kFFTKernelsAVX2;
extern const TQxFFTKernels kFFTKernelsAVX512;
