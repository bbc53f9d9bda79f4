/*
 * Wraps one libmp3lame encoder that is configured once in the constructor; a refused setup leaves
 * the handle null, which Valid reports and which makes Encode and Flush return false. Encode grows
 * the caller's vector to an upper bound, lets libmp3lame write into that room and then shrinks the
 * vector to what was produced. Flush does the same for the last frames and ends the stream, so it
 * comes after the last Encode.
 */
#include "platform/encoder/mp3_encoder.h"

#include <QLoggingCategory>
#include <array>
#include <lame/lame.h>

namespace {
Q_LOGGING_CATEGORY(lcEncoder, "ondarix.encoder")

// libmp3lame's own bound for the output of one call, and the most it gives at the end.
std::size_t OutputBound(std::size_t frames) { return frames * 5 / 4 + 7200; }
constexpr std::size_t kFlushBound = 7200;

// The rates an MPEG-1, -2 or -2.5 layer III stream can carry without resampling.
bool MpegRate(int rate)
{
    constexpr std::array rates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    for (const int r : rates)
        if (r == rate) return true;
    return false;
}
} // namespace

// A bad channel count or a non-positive rate returns before lame_init, so fLame stays null and
// Valid is false.
TMp3Encoder::TMp3Encoder(int sampleRate, int channels, int bitRateKbps) : fChannels(channels)
{
    if (channels < 1 || channels > 2 || sampleRate <= 0) return;
    lame_global_flags* lame = lame_init();
    if (!lame) return;
    lame_set_in_samplerate(lame, sampleRate);
    // Left alone, libmp3lame would resample low bit rates to a lower rate.
    if (MpegRate(sampleRate)) lame_set_out_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, bitRateKbps);
    lame_set_original(lame, 1);
    lame_set_copyright(lame, 0);
    lame_set_extension(lame, 0);
    lame_set_bWriteVbrTag(lame, 0);
    lame_set_disable_reservoir(lame, 1);
    lame_set_strict_ISO(lame, 0);
    // A bit rate that libmp3lame replaced with another one counts as a refusal too, so the stream
    // never carries a rate other than the one asked for.
    if (lame_init_params(lame) < 0 || lame_get_brate(lame) != bitRateKbps) {
        qCWarning(lcEncoder) << "libmp3lame refuses" << sampleRate << "Hz," << channels << "channels," << bitRateKbps << "kbit/s";
        lame_close(lame);
        return;
    }
    fLame = lame;
}

TMp3Encoder::~TMp3Encoder()
{
    if (fLame) lame_close(fLame);
}

bool TMp3Encoder::Encode(const std::int16_t* samples, std::size_t frames, std::vector<unsigned char>& out)
{
    if (!fLame) return false;
    // With nothing to encode, the call succeeds and leaves `out` as it was.
    if (frames == 0) return true;
    const std::size_t at = out.size();
    // The bytes already in `out` stay, and the encoder writes after them into the extra room.
    out.resize(at + OutputBound(frames));
    // libmp3lame takes the samples as not const, but does not change them.
    auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples));
    // Stereo goes in interleaved, and mono passes a null right channel.
    const int produced = fChannels == 2
                             ? lame_encode_buffer_interleaved(fLame, pcm, int(frames), out.data() + at, int(out.size() - at))
                             : lame_encode_buffer(fLame, pcm, nullptr, int(frames), out.data() + at, int(out.size() - at));
    if (produced < 0) {
        // On failure, `out` goes back to the length it had before the call.
        out.resize(at);
        qCWarning(lcEncoder) << "libmp3lame failed to encode:" << produced;
        return false;
    }
    out.resize(at + std::size_t(produced));
    return true;
}

bool TMp3Encoder::Flush(std::vector<unsigned char>& out)
{
    if (!fLame) return false;
    const std::size_t at = out.size();
    out.resize(at + kFlushBound);
    const int produced = lame_encode_flush(fLame, out.data() + at, int(kFlushBound));
    if (produced < 0) {
        out.resize(at);
        return false;
    }
    out.resize(at + std::size_t(produced));
    return true;
}
