#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What a DVD-Video volume holds, read from its IFO files: the titles with their chapters and
// angles, and per title the video, audio and subpicture attributes. Codes are the navigator's:
// audio formats 0 AC3, 1 MPEG-1, 3 MPEG-2, 5 LPCM, 6 DTS, 7 SDDS, 8 other; video compression 1
// MPEG-1, 2 MPEG-2. Languages are two-letter codes, empty when the stream names none.
struct TDvdAudioAttributes {
    int format = 8;
    int frequency = 48000;
    int bitsPerSample = 16;
    int channels = 2;
    QString language;
};

struct TDvdVideoAttributes {
    int compression = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int aspectX = 4;
    int aspectY = 3;
    // 50 for PAL, 60 for NTSC.
    int frameRate = 0;
};

struct TDvdTitle {
    int chapters = 0;
    int angles = 1;
    TDvdVideoAttributes video;
    std::vector<TDvdAudioAttributes> audio;
    // One language code per subpicture stream, empty for a stream without one.
    QStringList subpictures;
};

struct TDvdVolumeInfo {
    std::vector<TDvdTitle> titles;
    // The regions the disc may not be played in, one bit each for regions 1 (bit 0) to 8.
    int prohibitedRegions = 0;
};

// Reads the volume at a folder (a mount point, a folder holding VIDEO_TS, or VIDEO_TS itself);
// nothing when it holds no readable DVD-Video volume. A damaged IFO file is not a volume.
std::optional<TDvdVolumeInfo> ReadDvdVolume(const QString& folder);
