#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The in-memory form of a CUE sheet: files (sections), their tracks, and per track parallel
// lists of index data with one group of INDEX positions per entry.

struct TCUEIndexPosition {
    // The number the INDEX line carried (0 for INDEX 00, 1 for INDEX 01, ...), or -1 for a
    // position added without one: the writer then numbers it by its place in the group.
    int Number = -1;
    qint64 Milliseconds = 0;

    bool operator==(const TCUEIndexPosition&) const = default;
};

struct TCUESectionIndex {
    std::vector<TCUEIndexPosition> Indexes;

    bool operator==(const TCUESectionIndex&) const = default;
};

struct TCUETrack {
    int TrackNumber = 0;
    QString TrackFormat;
    // Entry k of all seven lists together is the track's index data number k. Gaps hold
    // milliseconds as decimal text; an empty text means "none".
    QStringList Titles, Perfomers, SongWriters, ISRCs, Flags, PreGaps, PostGaps;
    std::vector<TCUESectionIndex> Indexes;

    bool operator==(const TCUETrack&) const = default;
};

struct TCUESection {
    QString FileName;
    QString FileFormat;
    std::vector<TCUETrack> Tracks;

    bool operator==(const TCUESection&) const = default;
};

// Everything a sheet file says.
struct TCUEContent {
    QString AlbumTitle, Performer, SongWriter, Catalog, CDTextFile;
    QStringList REMLines;
    std::vector<TCUESection> Sections;

    bool operator==(const TCUEContent&) const = default;
};
