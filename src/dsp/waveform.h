#pragma once

#include "dsp/visual_buffer.h"

#include <cstdint>
#include <memory>

// Reduces one block of interleaved PCM to a short run of points scaled to a pixel range and hands them
// to OnWaveformData. Nothing is allocated per call. Runs on one thread.
class TQxWaveform {
public:
    TQxWaveform();

    void Process(const void* buffer, std::int64_t size, bool isFloat, int channels, int bits);
    void Flush();

    int MinY = 0;
    int MaxY = 100;
    int NumSamples = 512;   // at most the table's 8192 points are produced
    bool MixChannels = true;
    TQxVisualNotifyEvent OnWaveformData;

    int SampleSkip() const { return fSampleSkip; }
    void SetSampleSkip(int skip) { fSampleSkip = ClampSampleSkip(skip); }
    const TVisualBuffer& Buffer() const { return *fBuffer; }

private:
    std::unique_ptr<TVisualBuffer> fBuffer;
    int fSampleSkip = 1;
};
