/*
 * Converts one block of interleaved 8-, 16-, 24- or 32-bit PCM into rows of points, rescales them
 * into MinY..MaxY and passes the table to OnWaveformData. SampleU16 brings every sample format to
 * 0..65535 with silence at 32768. Process takes one point every fSampleSkip frames, either one row
 * per channel or one averaged row, writes them into the table held by fBuffer, rescales them in
 * place and notifies. Points and rows not written by a call keep their earlier values until Flush
 * zeroes the table.
 */
#include "dsp/waveform.h"

#include "dsp/samples.h"

#include <algorithm>

namespace {

// One sample as unsigned 16-bit, silence at 32768.
std::int32_t SampleU16(const std::uint8_t* p, bool isFloat, int bits)
{
    switch (bits) {
    // 8-bit PCM is unsigned with silence at 128, so byte 200 gives 72 * 256 + 32768 = 51200.
    case 8: return (p[0] - 128) * 256 + 32768;
    case 16: return LoadSample<std::int16_t>(p) + 32768;
    // Dividing by 256 drops the low 8 bits, so the 24-bit maximum 8388607 becomes 32767 + 32768 =
    // 65535.
    case 24: return ClampU16(ReadInt24(p) / 256 + 32768);
    default:
        // Float samples in -1..1 are spread over the range, so 0.5 gives 49152; 0 and 65535 are
        // passed as the bounds for anything beyond.
        if (isFloat) return RoundClamp(LoadSample<float>(p) * 32768.0f + 32768.0f, 0, 65535);
        return ClampU16(LoadSample<std::int32_t>(p) / 65536 + 32768);
    }
}

}  // namespace

TQxWaveform::TQxWaveform() : fBuffer(std::make_unique<TVisualBuffer>())
{
    Flush();
}

void TQxWaveform::Flush()
{
    for (auto& row : *fBuffer) row.fill(0);
}

void TQxWaveform::Process(const void* buffer, std::int64_t size, bool isFloat, int channels, int bits)
{
    // An empty, null or zero-sized block, or a non-positive format value, produces no notification
    // and leaves the table as it was.
    if (!buffer || size <= 0 || bits <= 0 || channels <= 0) return;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
    const int bytes = bits / 8;
    // For example, 4096 bytes of 16-bit stereo give 4096 / 2 / 2 = 1024 frames; with a skip of 2
    // that is 512 points, which is then capped by NumSamples and the table's 8192 points.
    const std::int64_t frames = size / bytes / channels;
    const int limit = std::clamp(NumSamples, 0, static_cast<int>(std::tuple_size_v<TVisualBuffer::value_type>));
    const int points = static_cast<int>(std::min<std::int64_t>(frames / fSampleSkip, limit));
    // The table holds ten rows, so channels past the tenth are never read as rows of their own.
    const int used = std::min(channels, 10);
    const int rows = MixChannels ? 1 : used;
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    auto sample = [&](std::int64_t index) { return SampleU16(in + index * bytes, isFloat, bits); };
    TVisualBuffer& table = *fBuffer;
    // Point i starts at channel 0 of frame i * fSampleSkip, counted in samples.
    const std::int64_t pointStride = std::int64_t(channels) * fSampleSkip;

    for (int i = 0; i < points; ++i) {
        const std::int64_t first = i * pointStride;
        if (MixChannels) {
            // Consecutive interleaved samples: for several channels the average spans neighbours.
            std::int64_t sum = 0;
            for (int j = 0; j < used; ++j)
                for (int k = 0; k < fSampleSkip; ++k) sum += sample(first + j + k);
            // The divisor is the number of samples summed; with a skip of 2 and two channels, four
            // samples are averaged.
            table[0][i] = ClampU16(static_cast<std::int32_t>(sum / (std::int64_t(fSampleSkip) * used)));
        } else {
            for (int j = 0; j < used; ++j) table[j][i] = sample(first + j);
        }
    }
    const std::int64_t range = MaxY - MinY;
    for (int r = 0; r < used; ++r)
        for (int i = 0; i < points; ++i) table[r][i] = static_cast<std::int32_t>(range * table[r][i] / 65536 + MinY);
    // `rows` tells the receiver how many rows of `table` hold this block's points.
    if (OnWaveformData) OnWaveformData(this, table, MinY, MaxY, points, rows);
}
