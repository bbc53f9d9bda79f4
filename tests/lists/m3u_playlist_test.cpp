/*
 * Tests M3U writing and reading: the byte layout of a write, which lines count as stations and how
 * their names are made, a save read back through the playlist import, and decoding from each
 * encoding with or without a byte-order mark.
 */
#include "lists/m3u_playlist.h"
#include "lists/playlist_import.h"
#include "list_test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(M3uPlaylist, WritesUtf8WithMarkAndCrlfOnly)
{
    // The output starts with the UTF-8 mark, non-ASCII text is written as UTF-8, and every line,
    // the last one included, ends in CR LF.
    EXPECT_EQ(WriteM3u({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/ß.flac")}),
              QByteArray("\xEF\xBB\xBF/music/a.mp3\r\n/music/\xC3\x9F.flac\r\n"));
}

TEST(M3uPlaylist, ExtendedLinesAndFragmentsAreNoStations)
{
    const QByteArray m3u = "#EXTM3U\r\n#EXTINF:-1,Radio One\r\nhttp://one.example/live/radio.mp3\r\n"
                           "http://two.example/stream#fragment\r\n  rtsp://three.example:554/a.b/ \r\n"
                           "/music/local.mp3\r\nftp://four.example/dir/\r\n";
    const std::vector<TStation> expected = {
        {QStringLiteral("RADIOMP3"), QStringLiteral("http://one.example/live/radio.mp3")},
        // Lines are taken as they are: the blanks stay in the address, the name is trimmed.
        {QString(), QStringLiteral("  rtsp://three.example:554/a.b/ ")},
        {QString(), QStringLiteral("ftp://four.example/dir/")},
    };
    // As the expectations show, comment lines, lines with a fragment and local paths are no
    // stations, and the EXTINF title is unused. A name is the last path segment in capitals with
    // the dot dropped, so radio.mp3 gives RADIOMP3, while an address ending in a slash has no
    // name.
    EXPECT_EQ(ReadM3uStations(m3u), expected);
}

TEST(M3uPlaylist, RoundTripThroughThePlaylistImport)
{
    QTemporaryDir dir;
    const QStringList files = {dir.filePath(QStringLiteral("a b.mp3")), dir.filePath(QStringLiteral("ünï;cöde.ogg"))};
    for (const QString& file : files) WriteBytes(file, "x");
    const QString missing = dir.filePath(QStringLiteral("gone.mp3"));
    const QString path = dir.filePath(QStringLiteral("list.m3u"));
    // The list holds two existing files, one that does not exist and one station address.
    ASSERT_TRUE(SaveM3u(path, {files[0], missing, files[1], QStringLiteral("http://radio.example/x.mp3")}));

    const TPlaylistImport import = ImportForPlaylist(path, TPlaylistKind::M3u);
    // The missing file is dropped, files get empty durations, and the station is moved into
    // Stations, which sets SelectLastStation.
    EXPECT_EQ(import.Files, (std::vector<TMediaEntry>{{files[0], QString()}, {files[1], QString()}}));
    EXPECT_EQ(import.Stations, (std::vector<TStation>{{QStringLiteral("XMP3"), QStringLiteral("http://radio.example/x.mp3")}}));
    EXPECT_TRUE(import.SelectLastStation);
}

TEST(M3uPlaylist, ReadsEveryEncoding)
{
    // Line ends are mixed, one LF and two CR LF, so both must split lines in every encoding.
    const QString text = QStringLiteral("#EXTM3U\r\n/музыка/песня.mp3\nhttp://radio.example/эфир\r\n");
    const auto cases = EveryEncoding(text);
    for (const auto& c : cases) {
        EXPECT_EQ(ReadM3uPaths(c.bytes), (QStringList{QStringLiteral("#EXTM3U"), QStringLiteral("/музыка/песня.mp3"), QStringLiteral("http://radio.example/эфир")})) << c.what;
        EXPECT_EQ(ReadM3uStations(c.bytes), (std::vector<TStation>{{QStringLiteral("ЭФИР"), QStringLiteral("http://radio.example/эфир")}})) << c.what;
    }
}

// Without a mark, UTF-8 is what ".m3u8" promises, whatever the other lists fall back to.
TEST(M3uPlaylist, Utf8EncodingReadsUnmarkedBytesAsUtf8)
{
    const QByteArray bytes = QStringLiteral("/müzik/şarkı.mp3\r\nfile:///x.mp3\r\nhttp://radio.example/ç\r\n").toUtf8();
    // Passing TTextEncoding::Utf8 makes unmarked bytes decode as UTF-8.
    EXPECT_EQ(ReadM3uPaths(bytes, TTextEncoding::Utf8),
              (QStringList{QStringLiteral("/müzik/şarkı.mp3"), QStringLiteral("file:///x.mp3"), QStringLiteral("http://radio.example/ç")}));
    // A "file:" line is a local file, not a station.
    EXPECT_EQ(ReadM3uStations(bytes, TTextEncoding::Utf8), (std::vector<TStation>{{QStringLiteral("Ç"), QStringLiteral("http://radio.example/ç")}}));
}
