#pragma once

#include "dsp/complex.h"
#include "dsp/fft_kernels.h"
#include "dsp/fft_size.h"

#include <memory>

// In-place complex single-precision FFT of 2 to 8192 values. The forward transform is unscaled; with
// ReOrder off it leaves the bins in the transform's own (bit-reversed) order, which is all that a
// bin-by-bin product of two spectra needs, and the inverse then takes that order back. The inverse
// always returns natural order and, with Scale on, multiplies by 1/N. Both buffers are allocated once
// here; transforms allocate nothing.
class TQxFFT {
public:
    explicit TQxFFT(const TQxFFTKernels& kernels = SelectedFFTKernels());
    TQxFFT(const TQxFFT&) = delete;
    TQxFFT& operator=(const TQxFFT&) = delete;

    void FFT();
    void IFFT();
    void Flush();   // zero all 8192 values

    bool Scale() const { return fScale; }
    void SetScale(bool scale) { fScale = scale; }
    bool ReOrder() const { return fReOrder; }
    void SetReOrder(bool reOrder) { fReOrder = reOrder; }
    TQxFFTSize FFTSize() const { return fFFTSize; }
    void SetFFTSize(TQxFFTSize size);
    int FFTSizeInt() const { return fPlan->n; }
    TComplex* Complex() { return fCplx; }
    const TComplex* Complex() const { return fCplx; }
    const TQxFFTKernels& Kernels() const { return fKernels; }

private:
    void Permute();

    struct BlockFree {
        void operator()(TComplex* p) const;
    };
    using Buffer = std::unique_ptr<TComplex[], BlockFree>;

    const TQxFFTKernels& fKernels;
    Buffer fSwapBuffer;
    Buffer fCplxBuffer;
    TComplex* fCplx;
    bool fScale = true;
    bool fReOrder = true;
    TQxFFTSize fFFTSize = TQxFFTSize::fts512;
    const TQxFFTPlan* fPlan;
};
