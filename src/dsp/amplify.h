#pragma once

#include "dsp/iqx_amplify.h"

#include <array>
#include <atomic>
#include <cstdint>

// Scales samples by a fixed gain in units of 1/10000 (10000 is unity), saturating integer formats.
// Process runs on the streaming thread; the setters may come from any thread without a lock and take
// effect at the next piece.
class TQxAmplify final : public IQxAmplify {
public:
    static constexpr int kChannels = 10;

    TQxAmplify();

    void SetVolume(int channel, std::int32_t volume);   // channels 0..9, others ignored
    std::int32_t GetVolume(int channel) const;          // 0 outside 0..9
    bool Enabled() const { return fEnabled.load(std::memory_order_relaxed); }
    void SetEnabled(bool enabled) { fEnabled.store(enabled, std::memory_order_relaxed); }
    bool Seperate() const { return fSeperate.load(std::memory_order_relaxed); }
    void SetSeperate(bool seperate) { fSeperate.store(seperate, std::memory_order_relaxed); }
    int SampleSize() const { return fSampleSize.load(std::memory_order_relaxed); }
    void SetSampleSize(int frames) { fSampleSize.store(frames, std::memory_order_relaxed); }

    // Interleaved samples in place: Bits 8 (unsigned), 16, 24, 32 (integer, or float with isFloat).
    void Process(void* buffer, std::int64_t size, bool isFloat, int channels, int bits);

    TQxResult get_Enabled(TQxBool* aEnabled) override;
    TQxResult set_Enabled(TQxBool aEnabled) override;
    TQxResult get_Seperate(TQxBool* aSeperate) override;
    TQxResult set_Seperate(TQxBool aSeperate) override;
    TQxResult get_Volume(std::int32_t aChannel, std::int32_t* aVolume) override;
    TQxResult set_Volume(std::int32_t aChannel, std::int32_t aVolume) override;

private:
    void ProcessPiece(std::uint8_t* piece, std::int64_t frames, bool isFloat, int channels, int bits);

    std::atomic<bool> fSeperate{false};
    std::atomic<bool> fEnabled{false};
    std::atomic<int> fSampleSize{8192};
    std::array<std::atomic<std::int32_t>, kChannels> fVolume;
};
