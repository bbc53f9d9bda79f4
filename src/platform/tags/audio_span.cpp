/*
 * Finds where the audio lies in a whole tagged file in memory by trimming tags off both ends.
 * First it trims an ID3v2 tag at the start, then a 128-byte ID3v1 block starting "TAG" at the end,
 * then an APEv2 tag ending where the remaining span ends. AudioBytes copies that span out.
 */
#include "platform/tags/audio_span.h"

#include <QtEndian>

namespace {

constexpr qsizetype kID3v2HeaderSize = 10;
constexpr qsizetype kID3v1Size = 128;
constexpr qsizetype kApeFooterSize = 32;

// The APEv2 tag ending at `end` (its footer last), 0 without one.
qsizetype ApeSize(const QByteArray& bytes, qsizetype begin, qsizetype end)
{
    if (end - begin < kApeFooterSize) return 0;
    const char* footer = bytes.constData() + end - kApeFooterSize;
    if (QByteArray::fromRawData(footer, 8) != "APETAGEX") return 0;
    // The size at footer offset 12 counts items and footer. Bit 31 of the flags at offset 20 adds
    // a 32-byte header: a size of 200 with a header gives 232.
    const qsizetype size = qFromLittleEndian<quint32>(footer + 12); // items and footer
    const bool header = qFromLittleEndian<quint32>(footer + 20) & 0x80000000u;
    const qsizetype whole = size + (header ? kApeFooterSize : 0);
    // A size beyond the span trims nothing.
    return whole <= end - begin ? whole : 0;
}

} // namespace

qsizetype ID3v2TagSize(const QByteArray& bytes)
{
    if (bytes.size() < kID3v2HeaderSize || !bytes.startsWith("ID3")) return 0;
    qsizetype size = 0;
    // Each of the four size bytes holds 7 bits. Bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the
    // tag is 10 + 257 = 267 bytes.
    for (int i = 6; i < 10; ++i) {
        const auto byte = quint8(bytes[i]);
        if (byte & 0x80) return 0; // not a synchsafe size: not a tag
        size = (size << 7) | byte;
    }
    // The footer flag adds a further 10 bytes.
    const bool footer = quint8(bytes[5]) & 0x10;
    return kID3v2HeaderSize + size + (footer ? kID3v2HeaderSize : 0);
}

TAudioSpan AudioSpan(const QByteArray& bytes)
{
    // Clamped so a size claiming more than the file gives an empty span rather than begin past
    // end.
    TAudioSpan span{std::min(ID3v2TagSize(bytes), bytes.size()), bytes.size()};
    if (span.end - span.begin >= kID3v1Size && bytes.mid(span.end - kID3v1Size, 3) == "TAG") span.end -= kID3v1Size;
    span.end -= ApeSize(bytes, span.begin, span.end);
    return span;
}

QByteArray AudioBytes(const QByteArray& bytes)
{
    const TAudioSpan span = AudioSpan(bytes);
    return bytes.mid(span.begin, span.end - span.begin);
}
