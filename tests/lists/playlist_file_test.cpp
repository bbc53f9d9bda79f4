/*
 * Tests reading and writing the persisted playlist file, and splitting paths in TPlayListItem. The
 * file is UTF-16LE with a byte-order mark and one CRLF-ended line per row, with path and duration
 * joined by a semicolon. The tests show that rows for missing files are dropped both on writing
 * and on reading.
 */
#include "lists/playlist_file.h"
#include "lists/play_list_item.h"
#include "list_test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PlaylistFile, WritesUtf16WithMarkAndCrlfAndSkipsMissingFiles)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    WriteBytes(a, "x");
    const QString list = dir.filePath(QStringLiteral("playlist"));
    ASSERT_TRUE(SavePlaylistFile(list, {{a, QStringLiteral("00:03:00")}, {dir.filePath(QStringLiteral("gone.mp3")), QString()}}));
    // Only the row of the file that exists is written.
    EXPECT_EQ(ReadBytes(list), Utf16LeWithBom(a + QStringLiteral(";00:03:00\r\n")));
}

TEST(PlaylistFile, PathsHoldingSemicolonsSurviveARestart)
{
    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("Live; 1999 (!).flac"));
    const QString plain = dir.filePath(QStringLiteral("plain.mp3"));
    WriteBytes(odd, "x");
    WriteBytes(plain, "x");
    const QString list = dir.filePath(QStringLiteral("playlist"));
    // The path holds a semicolon, the same character that separates path and duration; an empty
    // duration must round-trip too.
    const std::vector<TMediaEntry> rows = {{odd, QStringLiteral("01:00:00")}, {plain, QString()}};
    ASSERT_TRUE(SavePlaylistFile(list, rows));
    EXPECT_EQ(LoadPlaylistFile(list), rows);
}

TEST(PlaylistFile, ReadsLinesOfEveryShape)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    WriteBytes(a, "x");
    const QString list = dir.filePath(QStringLiteral("playlist"));
    // The lines are a "(!)" marker, a path with no separator, a blank line, a missing file and a
    // normal row.
    WriteBytes(list, Utf16LeWithBom(a + QStringLiteral(";(!)\r\n") + a + QStringLiteral("\r\n\r\n") +
                                    dir.filePath(QStringLiteral("gone.mp3")) + QStringLiteral(";00:00:01\r\n") + a +
                                    QStringLiteral(";00:00:02\r\n")));
    // The marker is read as no duration, and the blank line and the missing file give no row.
    const std::vector<TMediaEntry> expected = {{a, QString()}, {a, QString()}, {a, QStringLiteral("00:00:02")}};
    EXPECT_EQ(LoadPlaylistFile(list), expected);
    // A list file that does not exist loads as an empty list.
    EXPECT_TRUE(LoadPlaylistFile(dir.filePath(QStringLiteral("none"))).empty());
}

TEST(PlayListItem, SplitsAndJoinsFullPaths)
{
    const TPlayListItem item = TPlayListItem::FromFullPath(QStringLiteral("/home/u/Music/a b.mp3"));
    EXPECT_EQ(item.FileName, QStringLiteral("a b.mp3"));
    // Path keeps its trailing slash.
    EXPECT_EQ(item.Path, QStringLiteral("/home/u/Music/"));
    EXPECT_EQ(item.FullPath(), QStringLiteral("/home/u/Music/a b.mp3"));
    // A Path without a trailing slash still gets one inserted when joined.
    EXPECT_EQ((TPlayListItem{QStringLiteral("a.mp3"), QStringLiteral("/music")}).FullPath(), QStringLiteral("/music/a.mp3"));
}
