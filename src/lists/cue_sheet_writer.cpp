#include "lists/cue_sheet_writer.h"

#include "lists/cue_time.h"

#include <algorithm>

namespace {

QString Quoted(const QString& value) { return u'"' + value + u'"'; }
QString TwoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString Time(const QString& milliseconds) { return MillisecondsToCUETime(milliseconds.toLongLong()); }

// Entry k of a list when the flag is on and the entry holds something.
const QString* Present(bool flag, const QStringList& list, std::size_t k)
{
    return flag && qsizetype(k) < list.size() && !list[qsizetype(k)].isEmpty() ? &list[qsizetype(k)] : nullptr;
}

void WriteTrack(QStringList& out, const TCUETrack& track, int position, const TCUESaveMode& mode)
{
    // The number the sheet gave the track; one the format cannot hold falls back to its place.
    const int number = track.TrackNumber >= 1 && track.TrackNumber <= 99 ? track.TrackNumber : position;
    out << QStringLiteral("  TRACK ") + TwoDigits(number) + u' ' + track.TrackFormat;

    // Every entry is written, whichever list holds it: a track without titles keeps its INDEX
    // lines, and one with more titles than index groups is written as far as it goes.
    std::size_t entries = track.Indexes.size();
    for (const QStringList* list : {&track.Titles, &track.Perfomers, &track.SongWriters, &track.ISRCs, &track.Flags, &track.PreGaps, &track.PostGaps})
        entries = std::max(entries, std::size_t(list->size()));

    for (std::size_t k = 0; k < entries; ++k) {
        if (mode.Titles && qsizetype(k) < track.Titles.size()) out << QStringLiteral("    TITLE ") + Quoted(track.Titles[qsizetype(k)]);
        if (auto v = Present(mode.Perfomers, track.Perfomers, k)) out << QStringLiteral("    PERFORMER ") + Quoted(*v);
        if (auto v = Present(mode.SongWriters, track.SongWriters, k)) out << QStringLiteral("    SONGWRITER ") + Quoted(*v);
        if (auto v = Present(mode.ISRCs, track.ISRCs, k)) out << QStringLiteral("    ISRC ") + *v;
        if (auto v = Present(mode.Flags, track.Flags, k)) out << QStringLiteral("    FLAGS ") + *v;
        if (auto v = Present(mode.PreGaps, track.PreGaps, k)) out << QStringLiteral("    PREGAP ") + Time(*v);
        if (k < track.Indexes.size()) {
            const auto& positions = track.Indexes[k].Indexes;
            for (std::size_t i = 0; i < positions.size(); ++i) {
                // Numbers read from a sheet are written back as read, so INDEX 00 stays the pregap
                // and INDEX 01 the track start.
                const qint64 n = positions[i].Number >= 0 ? positions[i].Number : qint64(mode.ZeroBasedIndex ? i : i + 1);
                out << QStringLiteral("    INDEX ") + TwoDigits(n) + u' ' + MillisecondsToCUETime(positions[i].Milliseconds);
            }
        }
        if (auto v = Present(mode.PostGaps, track.PostGaps, k)) out << QStringLiteral("    POSTGAP ") + Time(*v);
    }
}

} // namespace

QStringList WriteCUESheet(const TCUEContent& content, const TCUESaveMode& mode)
{
    QStringList out;
    if (mode.REMLines)
        for (const QString& rem : content.REMLines) out << QStringLiteral("REM ") + rem;
    if (mode.Performer) out << QStringLiteral("PERFORMER ") + Quoted(content.Performer);
    if (mode.Album) out << QStringLiteral("TITLE ") + Quoted(content.AlbumTitle);
    if (mode.SongWriter) out << QStringLiteral("SONGWRITER ") + Quoted(content.SongWriter);
    if (mode.Catalog) out << QStringLiteral("CATALOG ") + content.Catalog;
    if (mode.CDTextFile) out << QStringLiteral("CDTEXTFILE ") + Quoted(content.CDTextFile);
    for (const TCUESection& section : content.Sections) {
        out << QStringLiteral("FILE ") + Quoted(section.FileName) + u' ' + section.FileFormat;
        for (std::size_t t = 0; t < section.Tracks.size(); ++t) WriteTrack(out, section.Tracks[t], int(t) + 1, mode);
    }
    return out;
}
