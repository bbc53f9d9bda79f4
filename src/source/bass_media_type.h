#pragma once

#include <QUuid>
#include <cstdint>
#include <gst/gst.h>

// The output pin's media type as a wave format block: the plain 18-byte form for up to two
// integer channels, the 40-byte extensible form otherwise, whose sub-format tells float from PCM.
struct TBassMediaType {
    static inline const QUuid kSubtypePcm{QStringLiteral("{00000001-0000-0010-8000-00AA00389B71}")};
    static inline const QUuid kSubtypeIeeeFloat{QStringLiteral("{00000003-0000-0010-8000-00AA00389B71}")};

    int formatSize = 0;         // 18 or 40
    std::uint16_t formatTag = 0; // 1, or 0xFFFE when extensible
    int channels = 0;
    int samplesPerSec = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    int avgBytesPerSec = 0;
    int extraSize = 0; // 0, or 22 when extensible
    int validBits = 0;
    std::uint32_t channelMask = 0;
    QUuid subFormat; // extensible only
    int sampleSize = 0;

    static TBassMediaType From(int channels, int bytesPerSample, int rate, bool isFloat);
    bool IsFloat() const { return formatSize == 40 && subFormat == kSubtypeIeeeFloat; }
    // Raw interleaved audio caps (caller owns them).
    GstCaps* ToCaps() const;
};
