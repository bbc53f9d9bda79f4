/*
 * Filters interleaved PCM in place with an equalizer whose gains come from per-channel band arrays
 * stored as linear values times two. Setters on any thread store atomics and raise fNeedCoeff;
 * Process, on the streaming thread, takes that flag, designs the kernels, splits the buffer into
 * pieces of SampleSize frames and dispatches by bit depth to ProcessPiece. ProcessPiece transforms
 * each channel's blocks, multiplies them by a kernel spectrum and hands the result to FinishBlock,
 * which adds the channel's previous tail and keeps the new one.
 */
#include "dsp/equalizer.h"

#include "dsp/equalizer_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace equalizer_blocks;

TQxEqualizer::TQxEqualizer()
    : fPreviousOutput(kChannels), fBands(std::make_unique<std::array<std::atomic<float>, kChannels * kBins>>())
{
    // ReOrder off leaves bins in bit-reversed order; the kernels use the same setting, so the
    // bin-by-bin product lines up.
    fFFT.SetScale(true);
    fFFT.SetReOrder(false);
    for (auto* set : {&fCoeff, &fRealCoeff}) {
        for (auto& coeff : *set) {
            coeff = std::make_unique<TQxFFT>();
            coeff->SetScale(true);
            coeff->SetReOrder(false);
        }
    }
    // A gain of 1 (0 dB), doubled like every band value: SetBand maps amp 0 to 2 * 10^0 = 2.
    for (auto& band : *fBands) band.store(2.0f, std::memory_order_relaxed);
    Flush();
    SetFFTSize(TQxFFTSize::fts1024);
}

void TQxEqualizer::SetFFTSize(TQxFFTSize size)
{
    fFFT.SetFFTSize(size);
    for (auto& coeff : fCoeff) coeff->SetFFTSize(size);
    for (auto& coeff : fRealCoeff) coeff->SetFFTSize(size);
    // For a length of 1024: blocks of 768 frames, tails of 256, and a kernel centred at frame 128.
    fFFTSize = FFTLength(size);
    fFFTSize_3_4 = 3 * fFFTSize / 4;
    fFFTSize_1_2 = fFFTSize / 2;
    fFFTSize_1_4 = fFFTSize / 4;
    fFFTSize_1_8 = fFFTSize / 8;
    // Kernels and tails of the old length mean nothing at the new one.
    Flush();
    // The release store pairs with the acquire exchange in Process, so the next buffer designs
    // kernels at the new length.
    fNeedCoeff.store(true, std::memory_order_release);
}

void TQxEqualizer::SetBand(int channel, int index, std::int8_t amp)
{
    if (channel < 0 || channel >= kChannels || index < 0 || index >= kBins) return;
    // Amplitude gain is 10^(amp/100), that is amp/5 dB: amp 20 gives 2 * 10^0.2 ≈ 3.17 (+4 dB),
    // and amp -128 gives about 0.105.
    const auto value = static_cast<float>(2.0 * std::pow(10.0, amp / 100.0));
    (*fBands)[channel * kBins + index].store(value, std::memory_order_relaxed);
    fNeedCoeff.store(true, std::memory_order_release);
}

float TQxEqualizer::BandValue(int channel, int index) const
{
    return (*fBands)[channel * kBins + index].load(std::memory_order_relaxed);
}

int TQxEqualizer::GetBand(int channel, int index) const
{
    if (channel < 0 || channel >= kChannels || index < 0 || index >= kBins) return 0;
    // The inverse of SetBand: 3.17 / 2 has log10 0.2, so the result is 20.
    return static_cast<int>(std::nearbyint(100.0 * std::log10(BandValue(channel, index) / 2.0)));
}

void TQxEqualizer::SetEnabled(bool enabled)
{
    // Enabling clears tails left from before the equalizer was turned off, so they are not added
    // to the first new block.
    if (enabled && !Enabled()) Flush();
    fEnabled.store(enabled, std::memory_order_relaxed);
}

void TQxEqualizer::SetSeperate(bool seperate)
{
    // Only a real change forces the kernels to be designed again.
    if (fSeperate.exchange(seperate, std::memory_order_relaxed) != seperate)
        fNeedCoeff.store(true, std::memory_order_release);
}

void TQxEqualizer::Flush()
{
    for (auto& tail : fPreviousOutput) tail.fill(0.0f);
}

// Frequency sampling: the bins' gains (lower half only, hence the factor 2 in every band value) give
// a zero-phase impulse response; it is shifted to centre at N/8, cut to N/4 + 1 taps, tapered with a
// Hann window and transformed. The shifted sequence stays in the imaginary parts: the signal is real,
// so its share of every filtered block lands in the imaginary parts of the result, which are dropped.
void TQxEqualizer::DesignKernel(int channel)
{
    TQxFFT& kernel = *fCoeff[channel];
    TComplex* h = kernel.Complex();
    const int n = fFFTSize;
    std::memset(h, 0, n * sizeof(TComplex));
    // Only the lower half of the bins is filled; the upper half stays zero.
    for (int k = 0; k < fFFTSize_1_2; ++k) h[k].re = BandValue(channel, k);
    // Reordering around the inverse takes the bins in natural order and gives the impulse response
    // in natural order.
    kernel.SetReOrder(true);
    kernel.IFFT();
    kernel.SetReOrder(false);
    // A circular shift by N/8, which centres the zero-phase response there.
    for (int i = 0; i < n; ++i) h[i].im = h[(i - fFFTSize_1_8 + n) % n].re;
    for (int i = 0; i < n; ++i) h[i].re = i <= fFFTSize_1_4 ? h[i].im : 0.0f;
    const double span = fFFTSize_1_4 + 2;
    for (int i = 0; i <= fFFTSize_1_4; ++i)
        h[i].re = static_cast<float>(h[i].re * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / span)));
    // This copy holds only the tapered taps with zero imaginary parts, which is what keeps two
    // paired blocks apart.
    TComplex* real = fRealCoeff[channel]->Complex();
    for (int i = 0; i < n; ++i) real[i] = {h[i].re, 0.0f};
    kernel.FFT();
    fRealCoeff[channel]->FFT();
}

void TQxEqualizer::DesignKernels(int kernels)
{
    for (int c = 0; c < kernels; ++c) DesignKernel(c);
}

// Two consecutive blocks of a channel share one transform, the first in the real parts and the
// second in the imaginary parts: a real kernel keeps them apart. A block that is alone, or too loud
// to share (it could overflow its partner), goes through the kernel as designed.
template <class Format>
void TQxEqualizer::ProcessPiece(std::uint8_t* piece, int frames, int channels)
{
    const int n = fFFTSize;
    const int block = fFFTSize_3_4;
    const int tailLength = fFFTSize_1_4;
    const std::ptrdiff_t stride = std::ptrdiff_t(channels) * Format::kBytes;
    const bool seperate = Seperate();
    TComplex* w = fFFT.Complex();
    float* re = &w[0].re;
    float* im = &w[0].im;
    for (int c = 0; c < channels; ++c) {
        // With Seperate off, or for channels beyond ten, every channel shares kernel 0.
        const int kernel = seperate && c < kChannels ? c : 0;
        float* tail = Tail(c);
        std::uint8_t* base = piece + c * Format::kBytes;
        for (int f = 0; f < frames;) {
            // With 2000 frames and blocks of 768: the first pass pairs 768 and 768 (f becomes
            // 1536), and the second takes 464 alone because nextCount is 0.
            const int count = std::min(block, frames - f);
            const int nextCount = std::min(block, frames - f - count);
            std::uint8_t* p = base + f * stride;
            std::uint8_t* next = p + count * stride;
            // The zeroed area past each block gives the convolution room for its N/4 tail.
            std::memset(static_cast<void*>(w), 0, n * sizeof(TComplex));
            bool pair = ReadBlock<Format>(p, stride, count, re) && nextCount > 0;
            if (pair && !ReadBlock<Format>(next, stride, nextCount, im)) {
                // Clears the partner's values so that the first block is transformed alone.
                for (int i = 0; i < nextCount; ++i) im[2 * i] = 0.0f;
                pair = false;
            }
            fFFT.FFT();
            fFFT.Kernels().Multiply(w, (pair ? fRealCoeff : fCoeff)[kernel]->Complex(), n);
            fFFT.IFFT();
            FinishBlock<Format>(re, count, tail, tailLength, p, stride);
            // The second block comes after the first in time, so it takes the tail the first block
            // just left.
            if (pair) FinishBlock<Format>(im, nextCount, tail, tailLength, next, stride);
            f += pair ? count + nextCount : count;
        }
    }
}

void TQxEqualizer::Process(void* buffer, std::int64_t size, bool isFloat, int channels, int bits)
{
    if (!Enabled() || !buffer || size <= 0 || channels <= 0) return;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
    if (static_cast<std::size_t>(channels) > fPreviousOutput.size()) {
        fPreviousOutput.resize(channels);   // zero tails for the new channels; once per format change
        for (std::size_t c = kChannels; c < fPreviousOutput.size(); ++c) fPreviousOutput[c].fill(0.0f);
    }
    const int kernels = Seperate() ? std::min(channels, kChannels) : 1;
    // Exchanging clears the flag before the design starts, so a band change made during it raises
    // the flag again for the next buffer; a stream with more channels than before also needs new
    // kernels.
    if (fNeedCoeff.exchange(false, std::memory_order_acquire) || kernels > fDesignedKernels) {
        DesignKernels(kernels);
        fDesignedKernels = kernels;
    }

    const std::int64_t frameBytes = std::int64_t(channels) * (bits / 8);
    // Integer division drops a trailing partial frame.
    const std::int64_t frames = size / frameBytes;
    const std::int64_t sampleSize = SampleSize();
    // A SampleSize of zero or less filters the buffer as one piece; at least 1, so the loop always
    // advances.
    const std::int64_t pieceFrames = sampleSize > 0 ? sampleSize : std::max<std::int64_t>(frames, 1);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::int64_t start = 0; start < frames; start += pieceFrames) {
        const int count = static_cast<int>(std::min(pieceFrames, frames - start));
        std::uint8_t* piece = bytes + start * frameBytes;
        switch (bits) {
        case 8: ProcessPiece<Unsigned8>(piece, count, channels); break;
        case 16: ProcessPiece<Signed16>(piece, count, channels); break;
        case 24: ProcessPiece<Signed24>(piece, count, channels); break;
        default:
            if (isFloat) ProcessPiece<Float32>(piece, count, channels);
            else ProcessPiece<Signed32>(piece, count, channels);
        }
    }
}

TQxResult TQxEqualizer::get_Enabled(TQxBool* aEnabled)
{
    if (aEnabled) *aEnabled = QxBool(Enabled());
    return S_OK;
}

TQxResult TQxEqualizer::set_Enabled(TQxBool aEnabled)
{
    SetEnabled(aEnabled != 0);
    return S_OK;
}

TQxResult TQxEqualizer::get_Seperate(TQxBool* aSeperate)
{
    if (aSeperate) *aSeperate = QxBool(Seperate());
    return S_OK;
}

TQxResult TQxEqualizer::set_Seperate(TQxBool aSeperate)
{
    SetSeperate(aSeperate != 0);
    return S_OK;
}

TQxResult TQxEqualizer::get_FFTSize(std::uint8_t* aFFTSize)
{
    if (aFFTSize) *aFFTSize = static_cast<std::uint8_t>(FFTSize());
    return S_OK;
}

TQxResult TQxEqualizer::set_FFTSize(std::uint8_t aFFTSize)
{
    // Values at or above kFFTSizeCount are ignored, yet still return S_OK.
    if (aFFTSize < kFFTSizeCount) SetFFTSize(static_cast<TQxFFTSize>(aFFTSize));
    return S_OK;
}

TQxResult TQxEqualizer::get_Band(std::int32_t aChannel, std::int32_t aIndex, std::int8_t* aBand)
{
    if (aBand) *aBand = static_cast<std::int8_t>(GetBand(aChannel, aIndex));
    return S_OK;
}

TQxResult TQxEqualizer::set_Band(std::int32_t aChannel, std::int32_t aIndex, std::int32_t aBand)
{
    // Only the low byte is kept: 300 becomes 44, and -1 stays -1.
    SetBand(aChannel, aIndex, static_cast<std::int8_t>(aBand & 0xFF));
    return S_OK;
}
