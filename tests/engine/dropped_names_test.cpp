/*
 * Runs OpenDroppedNames against a real temporary tree and a recording target, then compares the
 * logged commands with the expected ones. SetUp builds media, playlist, DVD and cue files,
 * shortcut files pointing at them, and one corrupt shortcut. Drop hands the names under the root
 * to OpenDroppedNames, while Append and Call rebuild log lines in the same "<command>
 * <root>/<name>" form. The expected logs show the order: playlist files and cue sheets run first
 * in drop order, media are then appended sorted, and the drop ends with refresh, with play 0, or
 * at a DVD.
 */
#include "engine/dropped_names.h"

#include "file_tree.h"
#include "recording_drop_target.h"
#include "shell_link_builder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DroppedNames : public testing::Test {
protected:
    void SetUp() override
    {
        // Both z.mp3 and Z.mp3 exist, so the order of names that differ only in case is visible:
        // Z.mp3 is expected before z.mp3.
        MakeTree(r, {"music/b.mp3", "music/a.mp3", "music/sub/c.ogg", "z.mp3", "Z.mp3", "CLIP.MKV", "notes.txt",
                     "noextension", "x.mp", "y.mp+", "l.asx", "l.pls", "l.m3u", "l.xspf", "dvd/VIDEO_TS/VIDEO_TS.IFO",
                     "linked.flac", "linkdir/d.wav", "live.cue"});
        // Shortcuts cover a file, a folder, a playlist, a DVD, a missing target, another shortcut
        // and a cue sheet.
        Link("toFile.lnk", "/linked.flac");
        Link("toFolder.lnk", "/linkdir");
        Link("toList.lnk", "/l.pls");
        Link("toDvd.lnk", "/dvd/VIDEO_TS/VIDEO_TS.IFO");
        Link("toMissing.lnk", "/gone.mp3");
        Link("toLink.lnk", "/toFile.lnk");
        Link("toSheet.lnk", "/live.cue");
        // broken.lnk holds plain text rather than a shortcut.
        QFile broken(r + "/broken.lnk");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a link");
    }

    void Link(const char* name, const char* target)
    {
        TShellLinkSpec spec;
        // The target is the encoded root plus a path beginning with '/', so every shortcut points
        // inside the temporary tree.
        spec.basePath = QFile::encodeName(r) + target;
        QFile file(r + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildShellLink(spec));
    }

    QStringList Drop(std::initializer_list<const char*> names, bool startPlayback)
    {
        TRecordingDropTarget target;
        OpenDroppedNames(Under(r, names), startPlayback, target);
        // The log holds each call the drop made on the target, in call order.
        return target.log;
    }

    QString Append(const char* name) const { return QStringLiteral("append ") + r + u'/' + QString::fromUtf8(name); }
    QString Call(const char* call, const char* name) const
    {
        return QString::fromUtf8(call) + u' ' + r + u'/' + QString::fromUtf8(name);
    }

    QTemporaryDir dir;
    // r is set from dir, so dir must stay declared before it.
    const QString r = dir.path();
};

}  // namespace

TEST_F(DroppedNames, MediaAndFoldersJoinSortedAfterPlaylistFiles)
{
    // Text files, a name with no extension and x.mp add nothing, while y.mp+ is appended.
    // music/a.mp3, dropped both alone and inside music, is appended once.
    const QStringList log = Drop({"z.mp3", "music", "CLIP.MKV", "notes.txt", "noextension", "x.mp", "y.mp+", "l.m3u",
                                  "music/a.mp3", "Z.mp3", "l.xspf", "l.asx", "l.pls"},
                                 false);
    EXPECT_EQ(log, (QStringList{Call("m3u", "l.m3u"), Call("xspf", "l.xspf"), Call("asx", "l.asx"), Call("pls", "l.pls"),
                                Append("CLIP.MKV"), Append("music/a.mp3"), Append("music/b.mp3"),
                                Append("music/sub/c.ogg"), Append("y.mp+"), Append("Z.mp3"), Append("z.mp3"),
                                QStringLiteral("refresh")}));
}

TEST_F(DroppedNames, StartPlaybackEmptiesThePlaylistAndPlaysTheFirstRow)
{
    // Starting playback adds clear before the first command and play 0 in place of refresh.
    EXPECT_EQ(Drop({"music"}, true), (QStringList{QStringLiteral("clear"), Append("music/a.mp3"), Append("music/b.mp3"),
                                                  Append("music/sub/c.ogg"), QStringLiteral("play 0")}));
    // Nothing to play: the commands still follow the emptied playlist.
    EXPECT_EQ(Drop({"notes.txt"}, true), (QStringList{QStringLiteral("clear"), QStringLiteral("refresh")}));
}

TEST_F(DroppedNames, DvdEndsTheDrop)
{
    // The DVD call gets the VIDEO_TS folder rather than the IFO file. CLIP.MKV and l.pls, dropped
    // after it, are never handled, and no refresh or play follows.
    EXPECT_EQ(Drop({"z.mp3", "l.m3u", "dvd/VIDEO_TS/VIDEO_TS.IFO", "CLIP.MKV", "l.pls"}, true),
              (QStringList{QStringLiteral("clear"), Call("m3u", "l.m3u"), Append("z.mp3"), Call("dvd", "dvd/VIDEO_TS")}));
}

TEST_F(DroppedNames, ShortcutsOpenTheirTargets)
{
    // The missing and broken shortcuts add nothing, and linked.flac is appended once. The appends
    // are sorted by target path, and CLIP.MKV, dropped after toDvd.lnk, is not reached.
    EXPECT_EQ(Drop({"toMissing.lnk", "broken.lnk", "toLink.lnk", "toFolder.lnk", "toFile.lnk", "toList.lnk", "z.mp3",
                    "toDvd.lnk", "CLIP.MKV"},
                   false),
              (QStringList{Append("linked.flac"), Call("pls", "l.pls"), Append("linkdir/d.wav"), Append("z.mp3"),
                           Call("dvd", "dvd/VIDEO_TS")}));
}

TEST_F(DroppedNames, CueSheetsOpenTheirAudioAtOnce)
{
    // The cue sheet opens once for the file and once more through its shortcut, each time ahead of
    // the appended media.
    EXPECT_EQ(Drop({"z.mp3", "live.cue", "toSheet.lnk"}, false),
              (QStringList{Call("cue", "live.cue"), Call("cue", "live.cue"), Append("z.mp3"), QStringLiteral("refresh")}));
}
