/*
 * Tests that NextFileInFolder and PreviousFileInFolder step through a folder's qualifying files
 * and give std::nullopt when there is no neighbour. The expected order a.mp3, B.mkv, c.mpls
 * ignores case, since plain code order would put "B" first. The current file itself is still
 * matched exactly, so "A.mp3" finds nothing.
 */
#include "engine/folder_navigation.h"

#include "file_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FolderNavigation, StepsThroughTheFolderInNameOrder)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    // notes.txt and index.bdmv are expected to be passed over, "d.mp3/" is a folder, and sub/e.mp3
    // is never reached because only this folder's own files count.
    MakeTree(f, {"a.mp3", "B.mkv", "c.mpls", "notes.txt", "index.bdmv", "d.mp3/", "sub/e.mp3"});
    const struct {
        const char* current;
        std::optional<QString> next, previous;
    } cases[] = {
        {"a.mp3", f + "/B.mkv", std::nullopt},
        {"B.mkv", f + "/c.mpls", f + "/a.mp3"},
        {"c.mpls", std::nullopt, f + "/B.mkv"},  // the last file has no next
        {"A.mp3", std::nullopt, std::nullopt},   // names compare exactly
        {"notes.txt", std::nullopt, std::nullopt},
        {"missing.mp3", std::nullopt, std::nullopt},
        {"d.mp3", std::nullopt, std::nullopt},  // a folder is not a file
    };
    for (const auto& c : cases) {
        const QString current = f + u'/' + QString::fromUtf8(c.current);
        EXPECT_EQ(NextFileInFolder(f, current), c.next) << c.current;
        // The folder is given here with a trailing slash, so both spellings must give the same
        // neighbours.
        EXPECT_EQ(PreviousFileInFolder(f + u'/', current), c.previous) << c.current;
    }
}

TEST(FolderNavigation, SingleFileHasNeitherNeighbour)
{
    QTemporaryDir dir;
    MakeTree(dir.path(), {"only.ogg", "cover.jpg"});
    const QString only = dir.filePath(QStringLiteral("only.ogg"));
    EXPECT_EQ(NextFileInFolder(dir.path(), only), std::nullopt);
    EXPECT_EQ(PreviousFileInFolder(dir.path(), only), std::nullopt);
    // A folder that does not exist yields no neighbour.
    EXPECT_EQ(NextFileInFolder(dir.path() + QStringLiteral("/gone"), only), std::nullopt);
}
