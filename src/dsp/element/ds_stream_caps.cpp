/*
 * Turns the first structure of a GStreamer caps into a TDSStream: raw audio is matched against the
 * table of accepted sample formats, compressed kinds against the pass-through table, and anything
 * else is refused with the result code the header lists. DSFilterTemplateCaps advertises the same
 * sets as a caps string, so a format added to either table also belongs in that string.
 */
#include "dsp/element/ds_stream_caps.h"

#include <cstring>
#include <string_view>

namespace {

struct TRawFormat {
    const char* name;
    std::int32_t bits;
    bool isFloat;
};
constexpr TRawFormat kRawFormats[] = {
    {"U8", 8, false}, {"S16LE", 16, false}, {"S24LE", 24, false}, {"S32LE", 32, false}, {"F32LE", 32, true},
};

// Compressed kinds that pass untouched; AC-3, E-AC-3 and IEC 61937 framing count as S/PDIF.
struct TPassThrough {
    const char* media;
    bool dts;
};
constexpr TPassThrough kPassThrough[] = {
    {"audio/x-ac3", false}, {"audio/x-eac3", false}, {"audio/x-iec61937", false}, {"audio/x-dts", true},
};

std::int32_t IntField(const GstStructure* s, const char* name, std::int32_t fallback)
{
    gint value = 0;
    // The fallback is returned both when the field is missing and when it is not an integer.
    return gst_structure_get_int(s, name, &value) ? value : fallback;
}

}  // namespace

TQxResult DSStreamFromCaps(const GstCaps* caps, TDSStream* stream)
{
    if (!caps || gst_caps_get_size(caps) == 0) return VFW_E_INVALIDMEDIATYPE;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    const std::string_view media = gst_structure_get_name(s);
    if (!media.starts_with("audio/")) return VFW_E_INVALIDMEDIATYPE;

    TDSStream parsed;
    parsed.Frequency = IntField(s, "rate", 0);
    if (parsed.Frequency == 0) parsed.Frequency = 44100;
    if (media == "audio/x-raw") {
        const char* format = gst_structure_get_string(s, "format");
        const char* layout = gst_structure_get_string(s, "layout");
        // A missing layout is accepted; only an explicit layout other than interleaved is refused.
        if (!format || (layout && std::strcmp(layout, "interleaved") != 0)) return VFW_E_TYPE_NOT_ACCEPTED;
        for (const TRawFormat& raw : kRawFormats) {
            if (std::strcmp(format, raw.name) != 0) continue;
            parsed.Bits = raw.bits;
            parsed.Float = QxBool(raw.isFloat);
        }
        // Bits stays 0 when no table name matched, so an unknown format such as F64LE is refused
        // here.
        if (parsed.Bits == 0) return VFW_E_TYPE_NOT_ACCEPTED;
        parsed.Channels = IntField(s, "channels", 0);
        if (parsed.Channels <= 0) return VFW_E_TYPE_NOT_ACCEPTED;
    } else {
        const TPassThrough* kind = nullptr;
        for (const TPassThrough& p : kPassThrough) {
            if (media == p.media) kind = &p;
        }
        if (!kind) return VFW_E_INVALIDSUBTYPE;
        // Compressed frames travel as 16-bit stereo words on the digital link.
        parsed.Bits = 16;
        // A pass-through stream without a channels field counts as stereo.
        parsed.Channels = IntField(s, "channels", 2);
        parsed.SPDIF = QxBool(!kind->dts);
        parsed.DTS = QxBool(kind->dts);
    }
    *stream = parsed;
    return S_OK;
}

GstCaps* DSFilterTemplateCaps()
{
    return gst_caps_from_string(
        "audio/x-raw, format=(string){ U8, S16LE, S24LE, S32LE, F32LE }, layout=(string)interleaved, "
        "rate=(int)[ 1, MAX ], channels=(int)[ 1, MAX ]; "
        "audio/x-ac3; audio/x-eac3; audio/x-iec61937; audio/x-dts");
}
