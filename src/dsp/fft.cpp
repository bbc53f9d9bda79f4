#include "dsp/fft.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kBlockBytes = kMaxFFTSize * sizeof(TComplex);

// Whole pages of their own, so page aligned and zero. The system gives a page memory only when it
// is first touched: a transform shorter than 8192 values holds only the pages its length uses, and
// a block never used (an equalizer's kernels for channels it does not filter apart) holds none.
TComplex* AllocateBlock()
{
    void* p = mmap(nullptr, kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<TComplex*>(p);
}

}  // namespace

void TQxFFT::BlockFree::operator()(TComplex* p) const
{
    munmap(p, kBlockBytes);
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
