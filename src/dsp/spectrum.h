#pragma once

#include "dsp/fft.h"
#include "dsp/visual_buffer.h"
#include "dsp/window.h"

#include <cstdint>
#include <memory>
#include <vector>

// Turns one block of interleaved PCM into magnitude spectra scaled to a pixel range and hands them to
// OnSpectrumData. Each call stands alone; nothing is allocated per call. Runs on one thread.
class TQxSpectrum {
public:
    TQxSpectrum();

    void Process(const void* buffer, std::int64_t size, bool isFloat, int channels, int bits);
    void Flush();

    bool Logarithmic = true;
    TWindowMode WindowMode = TWindowMode::wmRectangular;
    int MinY = 0;
    int MaxY = 100;
    bool MixChannels = true;
    int PreEmphesis = 90;   // hundredths
    bool PreEmphasisEnabled = true;
    TQxVisualNotifyEvent OnSpectrumData;

    TQxFFTSize FFTSize() const { return fFFT.FFTSize(); }
    void SetFFTSize(TQxFFTSize size) { fFFT.SetFFTSize(size); }
    int SampleSkip() const { return fSampleSkip; }
    void SetSampleSkip(int skip) { fSampleSkip = ClampSampleSkip(skip); }
    const TVisualBuffer& Buffer() const { return *fBuffer; }

private:
    // The window's values for a block of n points in the current mode, kept from call to call.
    const std::vector<double>& WindowFactors(int n);

    TQxFFT fFFT;
    std::unique_ptr<TVisualBuffer> fBuffer;
    int fSampleSkip = 1;
    std::vector<double> fWindowFactors;
    TWindowMode fWindowFactorsMode = TWindowMode::wmRectangular;
};
