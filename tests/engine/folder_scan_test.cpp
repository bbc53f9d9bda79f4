/*
 * Tests ScanFolder, which appends media files under a folder to a caller's list. Each folder's
 * subfolders come first, then its own files, each group in name order. The expected lists show it
 * passing over non-media extensions, special files, a symlink loop, a dangling link and a fifo.
 * The folder argument is made absolute and clean before paths are built. Queued events run while
 * it scans.
 */
#include "engine/folder_scan.h"

#include "file_tree.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(ScanFolder, SubfoldersFirstThenOwnFilesInNameOrder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    MakeTree(root, {"b.mp3", "A.mp3", "sub/c.ogg"});
    QStringList list;
    ScanFolder(root, list);
    // Subfolder "sub" is listed before the root's files even though "A.mp3" would sort first by
    // name.
    EXPECT_EQ(list, Under(root, {"sub/c.ogg", "A.mp3", "b.mp3"}));
}

TEST(ScanFolder, GeneratedTree)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    MakeTree(root, {
                       "Top.MKV",          "notes.txt",      "clip.mkv.txt",   "noextension",   "tune.mp+",
                       "tune.mp",          "00001.mpls",     "index.bdmv",     "list.m3u",      "Film.lnk",
                       "z/deep/deeper/x.flac", "z/deep/y.wav", "z/deep/readme", "z/Zed.opus",
                       "a/2.mp3",          "a/10.mp3",       "a/B.ogg",        "a/b.ogg",       "album.mp3/inside.aac",
                       "empty/",
                   });
    // The expected list holds every file exactly once, so the scan must not keep walking this link
    // back into the root.
    ASSERT_EQ(symlink("../..", QFile::encodeName(root + "/z/deep/loop").constData()), 0);  // back to the root
    ASSERT_EQ(symlink("../Top.MKV", QFile::encodeName(root + "/a/linked.mkv").constData()), 0);
    ASSERT_EQ(symlink("nowhere.mp3", QFile::encodeName(root + "/dangling.mp3").constData()), 0);
    // Neither this fifo nor the dangling link above appears in the expected list, though both have
    // a media extension.
    ASSERT_EQ(mkfifo(QFile::encodeName(root + "/pipe.mp3").constData(), 0600), 0);

    // The list starts with an entry that must survive: ScanFolder appends, it does not replace.
    QStringList list{QStringLiteral("kept")};
    ScanFolder(root, list);
    // "a/10.mp3" before "a/2.mp3" shows plain string order, not numeric. A folder named
    // "album.mp3" is still descended into.
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + Under(root, {
                                                              "a/10.mp3", "a/2.mp3", "a/B.ogg", "a/b.ogg", "a/linked.mkv",
                                                              "album.mp3/inside.aac",
                                                              "z/deep/deeper/x.flac", "z/deep/y.wav", "z/Zed.opus",
                                                              "Top.MKV", "tune.mp",
                                                          }));
}

TEST(ScanFolder, FolderIsMadeAbsoluteAndClean)
{
    QTemporaryDir dir;
    MakeTree(dir.path(), {"m/sub/a.mp3"});
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QStringList relative, trailing;
    // A relative path with "." and ".." is resolved against the current folder. Its result is
    // expected under the canonical path of the temporary folder.
    ScanFolder(QStringLiteral("./m/sub/../"), relative);
    // An absolute path with a doubled slash and a trailing slash is expected to keep its spelling,
    // only cleaned.
    ScanFolder(dir.path() + QStringLiteral("//m/"), trailing);
    QDir::setCurrent(before);
    const QStringList expected = Under(QFileInfo(dir.path()).canonicalFilePath(), {"m/sub/a.mp3"});
    EXPECT_EQ(relative, expected);
    EXPECT_EQ(trailing, Under(dir.path(), {"m/sub/a.mp3"}));
}

TEST(ScanFolder, MissingFolderAddsNothing)
{
    QStringList list;
    ScanFolder(QStringLiteral("/nonexistent/folder"), list);
    EXPECT_TRUE(list.isEmpty());
}

// A call queued before the scan can only run inside it: nothing else spins the event loop.
TEST(ScanFolder, PendingEventsRunDuringTheScan)
{
    QTemporaryDir dir;
    MakeTree(dir.path(), {"a/1.mp3", "b/2.mp3", "3.mp3"});
    QStringList list;
    qsizetype seenDuringScan = -1;
    QMetaObject::invokeMethod(qApp, [&] { seenDuringScan = list.size(); }, Qt::QueuedConnection);
    ScanFolder(dir.path(), list, std::chrono::milliseconds(0));
    EXPECT_GE(seenDuringScan, 0);
    EXPECT_EQ(list.size(), 3);
    QCoreApplication::processEvents();  // nothing of this test left queued
}
