#pragma once

#include "dsp/fft.h"
#include "dsp/iqx_equalizer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Linear-phase FIR equalizer by frequency sampling, applied by FFT fast convolution with overlap-add.
// The caller gives a gain for every bin of an N-point transform; the kernel has N/4 + 1 taps centred
// at N/8 (so the audio is delayed by N/8 frames) and each channel is filtered in blocks of 3N/4 frames.
//
// Threads: Process runs on the streaming thread. The setters may be called from any other thread
// without a lock: a band change stores one value and raises a flag, and the streaming thread designs
// the kernels again at its next buffer. FFTSize is set before the first buffer.
class TQxEqualizer final : public IQxEqualizer {
public:
    static constexpr int kChannels = 10;
    static constexpr int kBins = kMaxFFTSize;

    TQxEqualizer();

    // Amp is a signed 8-bit value in steps of 0.2 dB. Out-of-range channel or bin: ignored / 0.
    void SetBand(int channel, int index, std::int8_t amp);
    int GetBand(int channel, int index) const;
    float BandValue(int channel, int index) const;

    bool Enabled() const { return fEnabled.load(std::memory_order_relaxed); }
    void SetEnabled(bool enabled);
    bool Seperate() const { return fSeperate.load(std::memory_order_relaxed); }
    void SetSeperate(bool seperate);
    int SampleSize() const { return fSampleSize.load(std::memory_order_relaxed); }
    void SetSampleSize(int frames) { fSampleSize.store(frames, std::memory_order_relaxed); }
    TQxFFTSize FFTSize() const { return fFFT.FFTSize(); }
    void SetFFTSize(TQxFFTSize size);

    void Flush();   // forget the overlap tails
    // Filters interleaved samples in place: Bits 8 (unsigned), 16, 24, 32 (integer, or float with
    // isFloat). A trailing partial frame is left as it is.
    void Process(void* buffer, std::int64_t size, bool isFloat, int channels, int bits);

    TQxResult get_Enabled(TQxBool* aEnabled) override;
    TQxResult set_Enabled(TQxBool aEnabled) override;
    TQxResult get_Seperate(TQxBool* aSeperate) override;
    TQxResult set_Seperate(TQxBool aSeperate) override;
    TQxResult get_FFTSize(std::uint8_t* aFFTSize) override;
    TQxResult set_FFTSize(std::uint8_t aFFTSize) override;
    TQxResult get_Band(std::int32_t aChannel, std::int32_t aIndex, std::int8_t* aBand) override;
    TQxResult set_Band(std::int32_t aChannel, std::int32_t aIndex, std::int32_t aBand) override;

private:
    void DesignKernels(int kernels);
    void DesignKernel(int channel);
    template <class Format>
    void ProcessPiece(std::uint8_t* piece, int frames, int channels);
    float* Tail(int channel) { return fPreviousOutput[channel].data(); }

    TQxFFT fFFT;
    std::array<std::unique_ptr<TQxFFT>, kChannels> fCoeff;
    // The same kernels transformed from the taps alone, for two blocks sharing one transform.
    std::array<std::unique_ptr<TQxFFT>, kChannels> fRealCoeff;
    int fFFTSize = 0;
    int fFFTSize_3_4 = 0;
    int fFFTSize_1_2 = 0;
    int fFFTSize_1_4 = 0;
    int fFFTSize_1_8 = 0;
    std::atomic<bool> fSeperate{false};
    std::atomic<bool> fEnabled{false};
    std::atomic<int> fSampleSize{8192};
    // One tail per channel; channels beyond ten get tails of their own, added when first seen.
    std::vector<std::array<float, 2048>> fPreviousOutput;
    std::atomic<bool> fNeedCoeff{true};
    int fDesignedKernels = 0;   // kernels valid for the current bands; a wider stream adds its own
    std::unique_ptr<std::array<std::atomic<float>, kChannels * kBins>> fBands;
};
