#pragma once

#include <QString>

// Records exchanged with TCUESheet.

struct TCUEAlbumInfo {
    QString Title, Performer, Catalog, CDTextFile;
};

struct TCUESectionData {
    QString FileName, FileFormat;
};

struct TCUETrackData {
    int TrackNumber = 0;
    QString TrackFormat;
};

struct TCUETrackIndexData {
    QString Title, Perfomer, SongWriter, ISRC, Flags;
    // Milliseconds.
    int PreGap = 0, PostGap = 0;
};

// Which parts a save writes; the defaults are those of a new sheet.
struct TCUESaveMode {
    bool Album = true;
    bool Performer = true;
    bool SongWriter = true;
    bool CDTextFile = false;
    bool REMLines = false;
    bool Catalog = false;
    bool Titles = true;
    bool Perfomers = true;
    bool SongWriters = true;
    bool ISRCs = false;
    bool Flags = false;
    bool PreGaps = false;
    bool PostGaps = false;
    // INDEX positions added without a number are numbered from 0 instead of 1.
    bool ZeroBasedIndex = false;

    bool operator==(const TCUESaveMode&) const = default;
};
