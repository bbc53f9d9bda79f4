#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The mounted volumes as the kernel lists them (/proc/self/mountinfo), and those that hold a
// DVD-Video disc: the "Open Disc" menu's entries.
struct TMountedVolume {
    QString mountPoint;
    QString source;    // the device, e.g. "/dev/sr0"
    QString type;      // the file system, e.g. "udf"
};

// Parses mountinfo text; lines that do not parse are skipped. Octal escapes (\040 for a space)
// in paths are undone.
QList<TMountedVolume> ParseMountInfo(const QByteArray& text);

// The volumes whose root holds VIDEO_TS/VIDEO_TS.IFO (the names in any letter case).
QList<TMountedVolume> DvdVideoVolumes(const QList<TMountedVolume>& volumes);
