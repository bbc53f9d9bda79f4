/*
 * Scales interleaved PCM in place by per-channel gains kept in atomics, so the setters can run on
 * any thread while Process works. Process cuts the buffer into pieces of SampleSize frames, and
 * ProcessPiece reads the volumes once per piece, so a change lands at the next piece boundary.
 * 32-bit float goes through ScaleFloats when it can; every other case goes sample by sample. The
 * get_/set_ methods wrap the same calls for the interface and always return S_OK.
 */
#include "dsp/amplify.h"

#include "dsp/samples.h"
#include "dsp/scale_floats.h"

#include <algorithm>

TQxAmplify::TQxAmplify()
{
    // Every channel starts at 10000, unity gain.
    for (auto& v : fVolume) v.store(10000, std::memory_order_relaxed);
}

void TQxAmplify::SetVolume(int channel, std::int32_t volume)
{
    if (channel >= 0 && channel < kChannels) fVolume[channel].store(volume, std::memory_order_relaxed);
}

std::int32_t TQxAmplify::GetVolume(int channel) const
{
    return channel >= 0 && channel < kChannels ? fVolume[channel].load(std::memory_order_relaxed) : 0;
}

// Integer division truncates toward zero, as C++'s does. Products are formed in 64 bits, so a
// volume beyond 65535 saturates instead of wrapping around.
void TQxAmplify::ProcessPiece(std::uint8_t* p, std::int64_t frames, bool isFloat, int channels, int bits)
{
    const bool seperate = Seperate();
    // Channels from 10 on read volume 0 when seperate: they fall silent.
    std::array<std::int32_t, kChannels + 1> volume;
    // Reading the volumes once keeps a piece at one set of gains even if a setter runs meanwhile;
    // with 12 channels and seperate, distinct is 11 and index 10 holds GetVolume(10), which is 0.
    const int distinct = seperate ? std::min(channels, kChannels + 1) : 1;
    for (int c = 0; c < distinct; ++c) volume[c] = GetVolume(c);
    auto volumeOf = [&](int c) { return volume[seperate ? std::min(c, kChannels) : 0]; };
    const int bytes = bits / 8;
    const std::int64_t samples = frames * channels;

    if (bits == 32 && isFloat) {
        // Channels repeat with their period; one gain when not seperate.
        float gain[kChannels + 1];
        for (int c = 0; c < distinct; ++c) gain[c] = static_cast<float>(volume[c]) / 10000.0f;
        if (!seperate || channels <= kChannels) {
            ScaleFloats(reinterpret_cast<float*>(p), samples, gain, seperate ? channels : 1);
            return;
        }
    }
    for (std::int64_t i = 0; i < samples; ++i) {
        std::uint8_t* s = p + i * bytes;
        // Example for 8 bits: a byte of 200 is centred to 72, and at volume 5000 that gives 72 x
        // 5000 / 10000 = 36, stored as 164.
        const std::int32_t v = volumeOf(static_cast<int>(i % channels));
        switch (bits) {
        case 8: s[0] = static_cast<std::uint8_t>(Clamp8(std::int64_t{s[0] - 128} * v / 10000) + 128); break;
        case 16: StoreSample(s, static_cast<std::int16_t>(Clamp16(std::int64_t{LoadSample<std::int16_t>(s)} * v / 10000))); break;
        case 24: WriteInt24(s, Clamp24(std::int64_t{ReadInt24(s)} * v / 10000)); break;
        default:
            if (isFloat) StoreSample(s, LoadSample<float>(s) * (static_cast<float>(v) / 10000.0f));
            else StoreSample(s, Clamp32(std::int64_t{LoadSample<std::int32_t>(s)} * v / 10000));
        }
    }
}

void TQxAmplify::Process(void* buffer, std::int64_t size, bool isFloat, int channels, int bits)
{
    if (!Enabled() || !buffer || size <= 0 || channels <= 0) return;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
    const std::int64_t frameBytes = std::int64_t(channels) * (bits / 8);
    // Bytes past the last whole frame are left unscaled; 40000 bytes of 16-bit stereo are 10000
    // frames of 4 bytes, which a SampleSize of 8192 splits into pieces of 8192 and 1808 frames.
    const std::int64_t frames = size / frameBytes;
    const std::int64_t sampleSize = SampleSize();
    // A SampleSize of 0 or less makes the whole buffer one piece; the max with 1 keeps the step
    // positive when no whole frame is present.
    const std::int64_t pieceFrames = sampleSize > 0 ? sampleSize : std::max<std::int64_t>(frames, 1);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (std::int64_t start = 0; start < frames; start += pieceFrames)
        ProcessPiece(bytes + start * frameBytes, std::min(pieceFrames, frames - start), isFloat, channels, bits);
}

TQxResult TQxAmplify::get_Enabled(TQxBool* aEnabled)
{
    // A null out-pointer is skipped and the call still succeeds.
    if (aEnabled) *aEnabled = QxBool(Enabled());
    return S_OK;
}

TQxResult TQxAmplify::set_Enabled(TQxBool aEnabled)
{
    SetEnabled(aEnabled != 0);
    return S_OK;
}

TQxResult TQxAmplify::get_Seperate(TQxBool* aSeperate)
{
    if (aSeperate) *aSeperate = QxBool(Seperate());
    return S_OK;
}

TQxResult TQxAmplify::set_Seperate(TQxBool aSeperate)
{
    SetSeperate(aSeperate != 0);
    return S_OK;
}

TQxResult TQxAmplify::get_Volume(std::int32_t aChannel, std::int32_t* aVolume)
{
    if (aVolume) *aVolume = GetVolume(aChannel);
    return S_OK;
}

TQxResult TQxAmplify::set_Volume(std::int32_t aChannel, std::int32_t aVolume)
{
    SetVolume(aChannel, aVolume);
    return S_OK;
}
