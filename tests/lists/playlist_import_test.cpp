/*
 * Tests playlist import. PlaylistKindOf picks a format from a path's extension, and
 * ImportForPlaylist and ImportForCatalog read PLS, M3U, ASX and XSPF files. The playlist import
 * returns existing local files, resolved against the list's own folder, plus stations. The catalog
 * import returns the same stations and no files. The fixture makes a lists/sub folder holding
 * near.mp3, and far.mp3 at the top of the temporary folder.
 */
#include "lists/playlist_import.h"
#include "list_test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

TEST(PlaylistImport, ExtensionComparisonDependsOnTheCaller)
{
    const struct {
        const char* path;
        // lower is the kind expected with LowerCase matching, and exact the kind expected with
        // Exact matching.
        std::optional<TPlaylistKind> lower, exact;
    } cases[] = {
        {"/a/list.pls", TPlaylistKind::Pls, TPlaylistKind::Pls},
        {"/a/list.M3U", TPlaylistKind::M3u, std::nullopt},
        {"/a/list.Asx", TPlaylistKind::Asx, std::nullopt},
        {"/a/list.xspf", TPlaylistKind::Xspf, TPlaylistKind::Xspf},
        {"/a.pls/list", std::nullopt, std::nullopt},
        {"/a/list.pls.txt", std::nullopt, std::nullopt},
        {"/a/list.m3u8", TPlaylistKind::M3u, TPlaylistKind::M3u},
        {"/a/list.M3U8", TPlaylistKind::M3u, std::nullopt},
    };
    // Exact accepts only lowercase extensions, while LowerCase accepts any case. Only the last
    // suffix of the file name counts, and m3u8 reads as M3u.
    for (const auto& c : cases) {
        EXPECT_EQ(PlaylistKindOf(QString::fromUtf8(c.path), TExtensionMatch::LowerCase), c.lower) << c.path;
        EXPECT_EQ(PlaylistKindOf(QString::fromUtf8(c.path), TExtensionMatch::Exact), c.exact) << c.path;
    }
}

class PlaylistImportFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // Every list is written into lists/, so sub/near.mp3 resolves to the prepared file and
        // ../far.mp3 reaches the top one.
        ASSERT_TRUE(QDir(fDir.path()).mkpath(QStringLiteral("lists/sub")));
        WriteBytes(File("lists/sub/near.mp3"), "x");
        WriteBytes(File("far.mp3"), "x");
    }
    QString File(const char* relative) const { return fDir.filePath(QString::fromUtf8(relative)); }

    QTemporaryDir fDir;
};

TEST_F(PlaylistImportFiles, PlaylistSideKeepsExistingFilesAndResolvesAgainstThePlaylistFolder)
{
    const QString far = File("far.mp3");
    const QString near = File("lists/sub/near.mp3");
    // PLS mixes relative and absolute paths, shows Length1=61 as 00:01:01, drops a missing file
    // and keeps one stream. M3U resolves ../ and sub/ and drops the missing file. ASX drops the
    // missing file and keeps the titled stream. XSPF's bare-path location is expected to give no
    // file row and one station.
    const struct {
        const char* name;
        QByteArray content;
        std::vector<TMediaEntry> files;
        std::size_t stations;
    } cases[] = {
        {"a.pls",
         "[playlist]\nNumberOfEntries=4\nFile1=sub/near.mp3\nLength1=61\nFile2=" + far.toUtf8() +
             "\nFile3=missing.mp3\nFile4=http://radio.example/a\nTitle4=A\n",
         {{near, "00:01:01"}, {far, ""}}, 1},
        {"a.m3u", "#EXTM3U\n../far.mp3\nsub/near.mp3\nsub/missing.mp3\nhttp://radio.example/a\n", {{far, ""}, {near, ""}}, 1},
        {"a.asx",
         "<asx>\n<entry>\n<ref href=\"sub/near.mp3\"/>\n</entry>\n<entry>\n<ref href=\"missing.mp3\"/>\n</entry>\n"
         "<entry>\n<title>A</title>\n<ref href=\"http://radio.example/a\"/>\n</entry>\n</asx>\n",
         {{near, ""}}, 1},
        {"a.xspf", "<playlist><trackList><track><location>" + far.toUtf8() + "</location></track></trackList></playlist>", {}, 1},
    };
    for (const auto& c : cases) {
        const QString path = fDir.filePath(QStringLiteral("lists/") + QString::fromUtf8(c.name));
        WriteBytes(path, c.content);
        // The dereference relies on every case name having a recognised lowercase extension.
        const TPlaylistImport import = ImportForPlaylist(path, *PlaylistKindOf(path, TExtensionMatch::Exact));
        EXPECT_EQ(import.Files, c.files) << c.name;
        EXPECT_EQ(import.Stations.size(), c.stations) << c.name;

        // The catalog import ignores files, and its stations must equal those of the playlist
        // import.
        const TPlaylistImport catalog = ImportForCatalog(path, *PlaylistKindOf(path, TExtensionMatch::Exact));
        EXPECT_TRUE(catalog.Files.empty()) << c.name;
        EXPECT_EQ(catalog.Stations, import.Stations) << c.name;
    }
}

TEST_F(PlaylistImportFiles, UnreadableAndMalformedFiles)
{
    // A list that cannot be read gives no stations.
    EXPECT_TRUE(ImportForPlaylist(File("nothing.pls"), TPlaylistKind::Pls).Stations.empty());
    const QString broken = File("broken.xspf");
    // The XSPF ends inside an open track element.
    WriteBytes(broken, "<playlist><trackList><track><location>http://a/1</location></track><track>");
    const TPlaylistImport import = ImportForCatalog(broken, TPlaylistKind::Xspf);
    // The station read before the break is kept, Error is set, and the last station is not to be
    // selected.
    EXPECT_EQ(import.Stations.size(), 1u);
    EXPECT_TRUE(import.Error);
    EXPECT_FALSE(import.SelectLastStation);
}

// Lists written on Linux name local files as "file:" URLs, percent-encoded.
TEST_F(PlaylistImportFiles, FileUrlsAreLocalFilesInEveryFormat)
{
    const QString spaced = File("lists/a b#1.mp3");
    const QString accented = File("lists/sub/Éte ü.ogg");
    WriteBytes(spaced, "x");
    WriteBytes(accented, "x");
    // toEncoded percent-encodes the space, the # and the non-ASCII letters.
    const QByteArray spacedUrl = QUrl::fromLocalFile(spaced).toEncoded();
    const QByteArray accentedUrl = QUrl::fromLocalFile(accented).toEncoded();
    // The same file written with the "localhost" host.
    const QByteArray localhostUrl = "file://localhost" + QUrl::fromLocalFile(accented).toEncoded(QUrl::RemoveScheme);
    // Guards the premise that the URLs really are encoded, so the test only passes if the import
    // decodes them.
    ASSERT_TRUE(spacedUrl.contains("%20") && spacedUrl.contains("%23") && accentedUrl.contains("%C3%89"));
    // Each format names the same three files (plain URL, accented URL and localhost URL) and one
    // stream.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"u.m3u", "#EXTM3U\n" + spacedUrl + "\n" + accentedUrl + "\n" + localhostUrl + "\nhttp://radio.example/a\n"},
        {"u.pls", "[playlist]\nNumberOfEntries=4\nFile1=" + spacedUrl + "\nLength1=61\nFile2=" + accentedUrl + "\nFile3=" +
                      localhostUrl + "\nFile4=http://radio.example/a\n"},
        {"u.xspf", "<playlist><title>T</title><trackList><track><location>" + spacedUrl + "</location></track><track><location>" +
                       accentedUrl + "</location></track><track><location>" + localhostUrl +
                       "</location></track><track><location>http://radio.example/a</location></track></trackList></playlist>"},
        {"u.asx", "<asx>\n<entry><ref href=\"" + spacedUrl + "\"/></entry>\n<entry><ref href=\"" + accentedUrl +
                      "\"/></entry>\n<entry><ref href=\"" + localhostUrl +
                      "\"/></entry>\n<entry><title>A</title>\n<ref href=\"http://radio.example/a\"/></entry>\n</asx>\n"},
    };
    for (const auto& c : cases) {
        const QString path = File("lists/") + QString::fromUtf8(c.name);
        WriteBytes(path, c.content);
        const TPlaylistImport import = ImportForPlaylist(path, *PlaylistKindOf(path, TExtensionMatch::Exact));
        // Only PLS carries a length, for its first entry: 61 s shown as 00:01:01.
        const QString duration = QString::fromUtf8(c.name) == u"u.pls" ? QStringLiteral("00:01:01") : QString();
        // The localhost URL resolves to the same accented file, so that file appears twice.
        EXPECT_EQ(import.Files, (std::vector<TMediaEntry>{{spaced, duration}, {accented, ""}, {accented, ""}})) << c.name;
        ASSERT_EQ(import.Stations.size(), 1u) << c.name;
        EXPECT_EQ(import.Stations[0].Address, QStringLiteral("http://radio.example/a")) << c.name;
        EXPECT_EQ(ImportForCatalog(path, *PlaylistKindOf(path, TExtensionMatch::Exact)).Stations, import.Stations) << c.name;
    }
}

// ".m3u8" is an M3U list in UTF-8, with or without a byte-order mark.
TEST_F(PlaylistImportFiles, M3u8ListsAreUtf8)
{
    // Non-ASCII names in lists/ and lists/sub, plus an absolute path at the top.
    const QStringList names = {File("lists/Ölçü.mp3"), File("lists/sub/日本語 ñ.flac"), File("far.mp3")};
    for (const QString& name : names) WriteBytes(name, "x");
    // The #EXTINF line is metadata, not an entry, and names are relative to lists/.
    const QString text = QStringLiteral("#EXTM3U\n#EXTINF:1,Ölçü\nÖlçü.mp3\nsub/日本語 ñ.flac\n") + names[2] + QStringLiteral("\n");
    // The same text without and with a UTF-8 byte-order mark; the marked file has a capitalised
    // extension, so it is matched with LowerCase.
    for (const auto& [file, bytes] : {std::pair{"plain.m3u8", text.toUtf8()}, std::pair{"marked.M3U8", Utf8WithBom(text)}}) {
        const QString path = File("lists/") + QString::fromUtf8(file);
        WriteBytes(path, bytes);
        const auto kind = PlaylistKindOf(path, TExtensionMatch::LowerCase);
        ASSERT_EQ(kind, TPlaylistKind::M3u) << file;
        const TPlaylistImport import = ImportForPlaylist(path, *kind);
        // The mark must not become part of the first name.
        EXPECT_EQ(import.Files, (std::vector<TMediaEntry>{{names[0], ""}, {names[1], ""}, {names[2], ""}})) << file;
    }
}
