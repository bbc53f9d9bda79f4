/*
 * Tests CollectDroppedNames, which turns dropped paths into playlist rows and radio station
 * groups. The fixture builds a folder tree and a PLS list holding one local file and one stream.
 * It also writes shell links, made with BuildShellLink, to a file, a folder and the list. The
 * tests check row order, removal of duplicates, which files are left out, and the station groups
 * returned.
 */
#include "lists/playlist_drop.h"

#include "engine/file_tree.h"
#include "engine/shell_link_builder.h"
#include "list_test_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PlaylistDrop : public testing::Test {
protected:
    void SetUp() override
    {
        // Files of other types (jpg, txt, IFO, xspf) are created so the drop can be seen to leave
        // them out.
        MakeTree(r, {"album/b.mp3", "album/A.flac", "album/cover.jpg", "album/disc 2/c.ogg", "loose/Z.wav", "loose/m.MKV",
                     "loose/notes.txt", "linked/l.opus", "linkdir/d.wav", "VIDEO_TS/VIDEO_TS.IFO", "list.xspf"});
        // The first PLS entry names a file in the tree with a length of 61 seconds; the second is
        // a stream with a title.
        WriteBytes(r + "/radio.PLS", QStringLiteral("[playlist]\nNumberOfEntries=2\nFile1=%1/linked/l.opus\nLength1=61\n"
                                                    "File2=http://radio.example.org/stream\nTitle2=Example\nVersion=2\n")
                                         .arg(r)
                                         .toUtf8());
        Link("toFile.lnk", "/linked/l.opus");
        Link("toFolder.lnk", "/linkdir");
        Link("toList.lnk", "/radio.PLS");
    }

    void Link(const char* name, const char* target)
    {
        TShellLinkSpec spec;
        // Link targets are absolute, with the temporary path encoded in the file-system encoding.
        spec.basePath = QFile::encodeName(r) + target;
        WriteBytes(r + u'/' + QString::fromUtf8(name), BuildShellLink(spec));
    }

    std::vector<TMediaEntry> Entries(std::initializer_list<std::pair<const char*, const char*>> rows) const
    {
        std::vector<TMediaEntry> entries;
        for (const auto& [name, duration] : rows) entries.push_back({r + u'/' + QString::fromUtf8(name), QString::fromUtf8(duration)});
        return entries;
    }

    QTemporaryDir dir;
    // r is initialized from dir, so dir must stay declared before it.
    const QString r = dir.path();
};

TEST_F(PlaylistDrop, CollectedFilesFollowInNameOrderAfterTheRowsAddedAtOnce)
{
    // The drop holds duplicates: loose/Z.wav twice, and album/b.mp3 both alone and inside album.
    // It also holds files of unsupported types.
    const TPlaylistDrop drop = CollectDroppedNames(Under(r, {"loose/Z.wav", "album", "toFile.lnk", "loose/m.MKV", "toList.lnk",
                                                             "toFolder.lnk", "loose/notes.txt", "VIDEO_TS/VIDEO_TS.IFO",
                                                             "list.xspf", "loose/Z.wav", "album/b.mp3"}));
    // The link to a file and the list's entry come first, in drop order, with the list's 61 s
    // shown as 00:01:01. Next come the files gathered from names, folders and the folder link,
    // once each, sorted so that m.MKV precedes Z.wav.
    EXPECT_EQ(drop.Files, Entries({{"linked/l.opus", ""},
                                   {"linked/l.opus", "00:01:01"},
                                   {"album/A.flac", ""},
                                   {"album/b.mp3", ""},
                                   {"album/disc 2/c.ogg", ""},
                                   {"linkdir/d.wav", ""},
                                   {"loose/m.MKV", ""},
                                   {"loose/Z.wav", ""}}));
    ASSERT_EQ(drop.Stations.size(), 1u);
    EXPECT_EQ(drop.Stations[0].Stations, (std::vector<TStation>{{"Example", "http://radio.example.org/stream"}}));
    // A station group from a list reached through a link does not ask for its last station to be
    // selected.
    EXPECT_FALSE(drop.Stations[0].SelectLast);
}

TEST_F(PlaylistDrop, NamesDifferingInCaseAreDifferentFiles)
{
    MakeTree(r, {"case/x.mp3", "case/X.mp3"});
    // x.mp3, dropped twice, appears once, X.mp3 stays a separate row, and X.mp3 is expected first.
    EXPECT_EQ(CollectDroppedNames(Under(r, {"case/x.mp3", "case/X.mp3", "case/x.mp3"})).Files,
              Entries({{"case/X.mp3", ""}, {"case/x.mp3", ""}}));
}

} // namespace
