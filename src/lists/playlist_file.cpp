/*
 * Reads and writes the persisted playlist. Loading decodes the file's text lines, splits each into
 * file name and duration, and keeps rows whose file exists. Saving writes each existing row back
 * as name, ";", duration and replaces the file in one atomic step.
 */
#include "lists/playlist_file.h"

#include "lists/list_file.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"
#include "platform/store/local_name.h"

std::vector<TMediaEntry> LoadPlaylistFile(const QString& path)
{
    std::vector<TMediaEntry> rows;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return rows;
    for (const QString& line : DecodeTextLines(*bytes)) {
        // For example, "C:\a;b.mp3;3:05" gives the file "C:\a;b.mp3" and the duration "3:05". A
        // line without ";" is taken whole as the file name, with an empty duration.
        const qsizetype separator = line.lastIndexOf(u';');
        const QString file = LocalNameFromStored(separator < 0 ? line : line.left(separator));
        QString duration = separator < 0 ? QString() : line.mid(separator + 1);
        if (!IsLocalFile(file)) continue;
        if (duration == QLatin1String("(!)")) duration.clear();
        rows.push_back({file, duration});
    }
    return rows;
}

bool SavePlaylistFile(const QString& path, const std::vector<TMediaEntry>& rows, QString* error)
{
    QStringList lines;
    for (const TMediaEntry& row : rows)
        if (IsLocalFile(row.FileName)) lines << StorableLocalName(row.FileName) + u';' + row.Duration;
    return WriteFileAtomically(path, EncodeListFile(lines), error);
}
