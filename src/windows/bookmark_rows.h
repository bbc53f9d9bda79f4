#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Bookmark rows as their list files keep them: a file bookmark is name ";" full path, a DVD
// bookmark name ";" DVD path ";" label. The name is the position and the moment it was taken,
// "hh:mm:ss-yyyy.mm.dd_hh.nn.ss".

// The name of a bookmark at `hours`:`minutes`:`seconds` taken at `now`.
QString BookmarkName(int hours, int minutes, int seconds, const QDateTime& now);
QString BookmarkNameAt(qint64 positionMs, const QDateTime& now);

// The seconds a name points at: its part before the first "-" read as hh:mm:ss, or -1.
int BookmarkSeconds(const QString& name);

// The name of a DVD bookmark's state file in the data folder: the name with ":" as "!" (and
// "/" as "_", so it stays in that folder); empty for a name that cannot name a file there.
QString DvdStateFileName(const QString& name);

// A row split into its columns: the name before the first ";"; for a DVD row the label after
// the last ";" and the path between them (a path may hold ";", a label may not).
QStringList SplitFileBookmark(const QString& row);
QStringList SplitDvdBookmark(const QString& row);

// The list file at `path`: its rows, or nothing when it does not exist or cannot be read.
std::optional<QStringList> ReadBookmarkFile(const QString& path);
// Replaces the list file with `rows` in one step (UTF-16 LE with a mark, CRLF).
bool WriteBookmarkFile(const QString& path, const QStringList& rows, QString* error);

// The playlist row a file bookmark opens: the row of that very file; failing that, the first row
// of a file of the same name; -1 when there is neither.
int BookmarkPlaylistRow(const QStringList& playlistPaths, const QString& path);
