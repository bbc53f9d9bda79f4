#include "dsp/fft.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Cache-line aligned, so that vector loads of whole lines never straddle two.
TComplex* AllocateBlock()
{
    void* p = std::aligned_alloc(64, kMaxFFTSize * sizeof(TComplex));
    if (!p) throw std::bad_alloc();
    std::memset(p, 0, kMaxFFTSize * sizeof(TComplex));
    return static_cast<TComplex*>(p);
}

}  // namespace

void TQxFFT::AlignedFree::operator()(TComplex* p) const
{
    std::free(p);
}

TQxFFT::TQxFFT(const TQxFFTKernels& kernels)
    : fKernels(kernels),
      fSwapBuffer(AllocateBlock()),
      fCplxBuffer(AllocateBlock()),
      fCplx(fCplxBuffer.get()),
      fPlan(&TQxFFTPlan::For(fFFTSize))
{
}

void TQxFFT::SetFFTSize(TQxFFTSize size)
{
    fFFTSize = size;
    fPlan = &TQxFFTPlan::For(size);
}

void TQxFFT::Flush()
{
    std::memset(fCplx, 0, kMaxFFTSize * sizeof(TComplex));
}

// Natural and bit-reversed order are each other's image under the same permutation.
void TQxFFT::Permute()
{
    const int n = fPlan->n;
    const std::uint16_t* rev = fPlan->bitReverse.data();
    TComplex* swap = fSwapBuffer.get();
    for (int i = 0; i < n; ++i) swap[i] = fCplx[rev[i]];
    std::memcpy(fCplx, swap, n * sizeof(TComplex));
}

void TQxFFT::FFT()
{
    fKernels.Forward(fCplx, *fPlan);
    if (fReOrder) Permute();
}

void TQxFFT::IFFT()
{
    if (fReOrder) Permute();
    fKernels.Inverse(fCplx, *fPlan, fScale ? 1.0f / static_cast<float>(fPlan->n) : 1.0f);
}
