/*
 * Finds the encoder delay and padding that FFmpeg writes into an MP3's first frame, and trims them
 * from a parser's output. Read skips any ID3v2 tag and reads the first frame's head. OfFirstFrame
 * accepts only a Layer III frame with a Xing or Info tag, a frame count and a "Lavc" or "Lavf"
 * encoder name. TrimMp3EncoderPadding then adds a buffer probe to a pad. The probe restamps each
 * frame onto the content's time line and marks the decoded samples to drop with audio clipping
 * meta. The probe owns its state.
 */
#include "platform/graph/mp3_encoder_padding.h"

#include "platform/store/local_name.h"

#include <QLoggingCategory>

#include <algorithm>
#include <fcntl.h>
#include <gst/audio/audio.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcMp3Padding, "ondarix.graph.mp3padding")

// The decoder's own delay: an MP3 decoder's output lags its input by 528 samples and one more.
constexpr int kDecoderDelay = 529;
// Enough for the first frame's header, side information, Xing fields and LAME fields.
constexpr int kFrameHead = 4 + 32 + 120 + 36;

quint32 BigEndian(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i) value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// State of one probe. `decided` flips on the first buffer. If that buffer already carries clipping
// meta, `parserTrims` stays true and every later buffer passes through unchanged.
struct TProbeState {
    TMp3EncoderPadding padding;
    bool decided = false;
    bool parserTrims = false;
};

GstPadProbeReturn Trim(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto& state = *static_cast<TProbeState*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!state.decided) {
        // The Info frame comes first; a parser that read its fields marks it for trimming.
        state.decided = true;
        state.parserTrims = gst_buffer_get_audio_clipping_meta(buffer) != nullptr;
    }
    if (state.parserTrims || GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DECODE_ONLY) || !GST_BUFFER_PTS_IS_VALID(buffer)) return GST_PAD_PROBE_OK;
    const TMp3EncoderPadding& p = state.padding;
    const qint64 perFrame = p.samplesPerFrame;
    // The frame index comes from the PTS, rounded to whole frames. At 44100 Hz and 1152 samples a
    // frame, a PTS of 1152/44100 s gives index 1 and a first sample of 1152.
    const qint64 index = qint64(gst_util_uint64_scale_round(GST_BUFFER_PTS(buffer), p.rate, GST_SECOND * perFrame));
    const qint64 first = index * perFrame;
    const qint64 keepTo = p.frames * perFrame - p.padding;
    // With a skip of 1105 and 1152 samples a frame, frame 0 drops 1105 samples at its start and
    // frame 1 drops none. clipEnd is capped by what clipStart leaves, so kept never goes negative.
    const qint64 clipStart = std::clamp<qint64>(p.skip - first, 0, perFrame);
    const qint64 clipEnd = std::clamp<qint64>(first + perFrame - keepTo, 0, perFrame - clipStart);
    // Making the buffer writable may hand back a different buffer, so the probe's data is replaced
    // with it.
    buffer = gst_buffer_make_writable(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    const qint64 kept = perFrame - clipStart - clipEnd;
    // The new PTS counts from the first kept sample. In the example, frame 0 starts at 0 and frame
    // 1 at 1152 − 1105 = 47 samples.
    const qint64 start = std::max<qint64>(0, first + clipStart - p.skip);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale_round(guint64(start), GST_SECOND, guint64(p.rate));
    GST_BUFFER_DTS(buffer) = GST_BUFFER_PTS(buffer);
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale_round(guint64(kept), GST_SECOND, guint64(p.rate));
    // A frame with nothing left is still decoded but is flagged not to be output.
    if (kept == 0) GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DECODE_ONLY);
    if (clipStart > 0 || clipEnd > 0) gst_buffer_add_audio_clipping_meta(buffer, GST_FORMAT_DEFAULT, guint64(clipStart), guint64(clipEnd));
    return GST_PAD_PROBE_OK;
}

} // namespace

std::optional<TMp3EncoderPadding> TMp3EncoderPadding::OfFirstFrame(const QByteArray& frame)
{
    if (frame.size() < kFrameHead) return std::nullopt;
    const quint8 b1 = quint8(frame[1]);
    const quint8 b2 = quint8(frame[2]);
    const quint8 b3 = quint8(frame[3]);
    // Requires the 11-bit frame sync and layer bits 01, which mean Layer III.
    if (quint8(frame[0]) != 0xff || (b1 & 0xe0) != 0xe0 || ((b1 >> 1) & 3) != 1) return std::nullopt;
    const int version = (b1 >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int rateIndex = (b2 >> 2) & 3;
    // Version 1 and rate index 3 are reserved header values.
    if (version == 1 || rateIndex == 3) return std::nullopt;
    constexpr int kRates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const bool mono = ((b3 >> 6) & 3) == 3;
    TMp3EncoderPadding p;
    // MPEG-2 halves the rate and MPEG-2.5 quarters it, so index 0 gives 44100, 22050 or 11025 Hz.
    p.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    p.samplesPerFrame = mpeg1 ? 1152 : 576;
    // The Xing fields follow the side information.
    const qsizetype xing = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    const QByteArray tag = frame.mid(xing, 4);
    if (tag != "Xing" && tag != "Info") return std::nullopt;
    const quint32 flags = BigEndian(frame, xing + 4);
    // Flag bit 0 says a frame count is present; without one there is nothing to trim against.
    if (!(flags & 1)) return std::nullopt;
    qsizetype field = xing + 8;
    p.frames = BigEndian(frame, field);
    field += 4;
    // The bytes (2), table of contents (4) and quality (8) fields are stepped over when flagged,
    // to reach the LAME fields.
    if (flags & 2) field += 4;
    if (flags & 4) field += 100;
    if (flags & 8) field += 4;
    // The LAME fields: a 9-byte encoder name, then the delay and padding at 21 (12 bits each).
    const QByteArray encoder = frame.mid(field, 4);
    if (encoder != "Lavc" && encoder != "Lavf") return std::nullopt;
    const quint8 d0 = quint8(frame[field + 21]);
    const quint8 d1 = quint8(frame[field + 22]);
    const quint8 d2 = quint8(frame[field + 23]);
    // Two 12-bit fields packed in three bytes. For example, 0x24 0x02 0x40 gives a delay of 576
    // and a padding of 576.
    const int delay = d0 << 4 | d1 >> 4;
    const int padding = (d1 & 0x0f) << 8 | d2;
    if (p.frames <= 0 || (delay == 0 && padding == 0)) return std::nullopt;
    p.skip = delay + kDecoderDelay;
    // The decoder's delay also pushes the padding 529 samples later, so 529 fewer are dropped at
    // the end. In the example, skip becomes 1105 and padding 47.
    p.padding = std::max(0, padding - kDecoderDelay);
    // Refused when skip and padding together would leave no sample of the frames.
    if (p.skip + p.padding >= p.frames * p.samplesPerFrame) return std::nullopt;
    return p;
}

std::optional<TMp3EncoderPadding> TMp3EncoderPadding::Read(const QString& fileName)
{
    const int fd = ::open(LocalNameBytes(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const auto readAt = [fd](off_t at, int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        const ssize_t got = ::pread(fd, bytes.data(), size_t(size), at);
        bytes.resize(got > 0 ? qsizetype(got) : 0);
        return bytes;
    };
    // The first frame follows an ID3v2 tag, when there is one.
    const QByteArray id3 = readAt(0, 10);
    off_t at = 0;
    if (id3.size() == 10 && id3.startsWith("ID3")) {
        // The ID3v2 size is synchsafe: four 7-bit groups, high byte first. The 10 header bytes are
        // added to it, plus 10 footer bytes when flag 0x10 is set.
        at = off_t(quint8(id3[6]) & 0x7f) << 21 | off_t(quint8(id3[7]) & 0x7f) << 14 | off_t(quint8(id3[8]) & 0x7f) << 7 | off_t(quint8(id3[9]) & 0x7f);
        at += 10 + ((quint8(id3[5]) & 0x10) ? 10 : 0);
    }
    // A short read gives a shorter array, which OfFirstFrame refuses for its size.
    const QByteArray frame = readAt(at, kFrameHead);
    ::close(fd);
    return OfFirstFrame(frame);
}

void TrimMp3EncoderPadding(GstPad* pad, const TMp3EncoderPadding& padding)
{
    qCDebug(lcMp3Padding) << "trimming" << padding.skip << "and" << padding.padding << "samples of" << padding.frames << "frames";
    auto* state = new TProbeState{padding};
    // The probe owns its state, and the destroy callback deletes it when the probe goes away.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &Trim, state, [](gpointer data) { delete static_cast<TProbeState*>(data); });
}
