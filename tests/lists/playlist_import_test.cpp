#include "lists/playlist_import.h"
#include "list_test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PlaylistImport, ExtensionComparisonDependsOnTheCaller)
{
    const struct {
        const char* path;
        std::optional<TPlaylistKind> lower, exact;
    } cases[] = {
        {"/a/list.pls", TPlaylistKind::Pls, TPlaylistKind::Pls},
        {"/a/list.M3U", TPlaylistKind::M3u, std::nullopt},
        {"/a/list.Asx", TPlaylistKind::Asx, std::nullopt},
        {"/a/list.xspf", TPlaylistKind::Xspf, TPlaylistKind::Xspf},
        {"/a.pls/list", std::nullopt, std::nullopt},
        {"/a/list.pls.txt", std::nullopt, std::nullopt},
        {"/a/list.m3u8", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaylistKindOf(QString::fromUtf8(c.path), TExtensionMatch::LowerCase), c.lower) << c.path;
        EXPECT_EQ(PlaylistKindOf(QString::fromUtf8(c.path), TExtensionMatch::Exact), c.exact) << c.path;
    }
}

class PlaylistImportFiles : public testing::Test {
protected:
    void SetUp() override
    {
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
        const TPlaylistImport import = ImportForPlaylist(path, *PlaylistKindOf(path, TExtensionMatch::Exact));
        EXPECT_EQ(import.Files, c.files) << c.name;
        EXPECT_EQ(import.Stations.size(), c.stations) << c.name;

        const TPlaylistImport catalog = ImportForCatalog(path, *PlaylistKindOf(path, TExtensionMatch::Exact));
        EXPECT_TRUE(catalog.Files.empty()) << c.name;
        EXPECT_EQ(catalog.Stations, import.Stations) << c.name;
    }
}

TEST_F(PlaylistImportFiles, UnreadableAndMalformedFiles)
{
    EXPECT_TRUE(ImportForPlaylist(File("nothing.pls"), TPlaylistKind::Pls).Stations.empty());
    const QString broken = File("broken.xspf");
    WriteBytes(broken, "<playlist><trackList><track><location>http://a/1</location></track><track>");
    const TPlaylistImport import = ImportForCatalog(broken, TPlaylistKind::Xspf);
    EXPECT_EQ(import.Stations.size(), 1u);
    EXPECT_TRUE(import.Error);
    EXPECT_FALSE(import.SelectLastStation);
}
