#pragma once

#include <QByteArray>
#include <vector>

// The frame headers of an MPEG-1 layer III stream, walked from frame to frame as a decoder
// does; a stream that does not parse to its last byte reports it.
// The length of the ID3v2 tag at the head of a file (its header and syncsafe size); 0 without one.
inline qsizetype Id3v2TagLength(const QByteArray& file)
{
    if (!file.startsWith("ID3") || file.size() < 10) return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) size = size * 128 + (quint8(file[i]) & 0x7F);
    return 10 + size;
}

struct TMp3Frame {
    int bitRateKbps = 0;
    int sampleRate = 0;
    bool mono = false;
    bool original = false;
    int length = 0;
};

struct TMp3Frames {
    std::vector<TMp3Frame> frames;
    qsizetype unparsed = 0; // bytes after the last whole frame
};

inline TMp3Frames ParseMp3Frames(const QByteArray& data)
{
    static constexpr int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static constexpr int kSampleRates[] = {44100, 48000, 32000, -1};
    TMp3Frames result;
    qsizetype at = 0;
    while (at + 4 <= data.size()) {
        const auto b = [&](int i) { return quint8(data[at + i]); };
        // MPEG-1 (version bits 11), layer III (layer bits 01).
        if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA) break;
        TMp3Frame f;
        f.bitRateKbps = kRates[b(2) >> 4];
        f.sampleRate = kSampleRates[(b(2) >> 2) & 3];
        if (f.bitRateKbps <= 0 || f.sampleRate <= 0) break;
        const int padding = (b(2) >> 1) & 1;
        f.mono = (b(3) >> 6) == 3;
        f.original = (b(3) >> 2) & 1;
        f.length = 144000 * f.bitRateKbps / f.sampleRate + padding;
        if (at + f.length > data.size()) break;
        result.frames.push_back(f);
        at += f.length;
    }
    result.unparsed = data.size() - at;
    return result;
}
