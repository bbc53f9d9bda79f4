/*
 * Free functions for bookmark rows, with no shared state: they build a name from a position and
 * the current moment, read the seconds back from a name, turn a name into a state file name, split
 * a row into its columns, read and write the list file and find the playlist row a file bookmark
 * opens.
 */
#include "windows/bookmark_rows.h"

#include "lists/list_file.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"
#include "platform/texts/text_helpers.h"

#include <QFileInfo>

QString BookmarkName(int hours, int minutes, int seconds, const QDateTime& now)
{
    return QString::asprintf("%.2d:%.2d:%.2d", hours, minutes, seconds) + u'-' + now.toString(QStringLiteral("yyyy.MM.dd")) + u'_' +
           now.toString(QStringLiteral("HH.mm.ss"));
}

QString BookmarkNameAt(qint64 positionMs, const QDateTime& now)
{
    // Negative positions count as zero; 3725000 ms gives 3725 s, so 1 hour, 2 minutes and 5
    // seconds, and the name starts "01:02:05".
    const qint64 seconds = std::max<qint64>(positionMs, 0) / 1000;
    return BookmarkName(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60), now);
}

int BookmarkSeconds(const QString& name)
{
    const qsizetype dash = name.indexOf(u'-');
    const QString time = dash < 0 ? name : name.left(dash);
    // Only an eight-character time part is parsed; a name without a dash is taken whole.
    return time.size() == 8 ? ParseTimeText(time) : -1;
}

QString DvdStateFileName(const QString& name)
{
    // The list file can be edited by hand: a name never reaches outside the data folder.
    QString file = QString(name).replace(u':', u'!').replace(u'/', u'_');
    file.remove(QChar(u'\0'));
    // An empty name, "." or ".." would name the folder itself or its parent, so they give no file.
    if (file.isEmpty() || file == u"." || file == u"..") return {};
    return file;
}

QStringList SplitFileBookmark(const QString& row)
{
    const qsizetype first = row.indexOf(u';');
    if (first < 0) return {row, QString()};
    return {row.left(first), row.mid(first + 1)};
}

QStringList SplitDvdBookmark(const QString& row)
{
    const qsizetype first = row.indexOf(u';');
    if (first < 0) return {row, QString(), QString()};
    const qsizetype last = row.lastIndexOf(u';');
    // With a single ";" the rest is the path and the label is empty; "a;b;c;d" gives name "a",
    // path "b;c" and label "d".
    if (last == first) return {row.left(first), row.mid(first + 1), QString()};
    return {row.left(first), row.mid(first + 1, last - first - 1), row.mid(last + 1)};
}

std::optional<QStringList> ReadBookmarkFile(const QString& path)
{
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    QStringList rows = DecodeTextLines(*bytes);
    // Empty lines are dropped, so a blank line never becomes a row.
    rows.removeAll(QString());
    return rows;
}

bool WriteBookmarkFile(const QString& path, const QStringList& rows, QString* error)
{
    return WriteFileAtomically(path, EncodeListFile(rows), error);
}

int BookmarkPlaylistRow(const QStringList& playlistPaths, const QString& path)
{
    if (const qsizetype exact = playlistPaths.indexOf(path); exact >= 0) return int(exact);
    // Without an exact match, the first row whose file name alone agrees wins, so "/x/a.mp3"
    // matches a row "/y/a.mp3".
    const QString name = QFileInfo(path).fileName();
    for (qsizetype row = 0; row < playlistPaths.size(); ++row)
        if (QFileInfo(playlistPaths[row]).fileName() == name) return int(row);
    return -1;
}
