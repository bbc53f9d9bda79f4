/*
 * Checks PreviousNextRule, which decides whether Previous and Next are enabled from the list size,
 * the playing row and, when PlayFilesInFolder is set, the playing file's place among the media
 * files of its folder. A temporary folder holds three mp3 files and one text file. Each table row
 * gives the inputs and the expected pair. The list alone decides within its own range, and the
 * folder decides past the ends of the list.
 */
#include "lists/previous_next_rule.h"

#include "engine/file_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PreviousNextRule, FollowsTheListAndWithTheFolderOptionTheFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    MakeTree(folder, {"a.mp3", "b.mp3", "c.mp3", "d.txt"});
    // Each case sets one call's inputs: the row count, the playing index (-1 when nothing plays)
    // and the two flags. The file name is taken relative to the test folder.
    struct Case {
        int count;
        int playing;
        bool inFolder;
        bool afterMove;
        const char* file;
        TPreviousNext expected;
    };
    // With no row playing, Next is on only when there are rows and no move has just happened. In
    // the middle of b.mp3's folder both sides are open. a.mp3 has nothing before it, and c.mp3 has
    // nothing after it, since d.txt does not count. A file missing from the folder leaves the
    // folder no say, so only the list's Previous remains for row 1 of 2. After a move, the folder
    // option changes nothing for row 0.
    const Case cases[] = {
        {0, -1, false, false, "", {false, false}},
        {0, -1, true, false, "", {false, false}},
        {3, -1, false, false, "", {false, true}},
        {3, -1, false, true, "", {false, false}},
        {3, 0, false, false, "a.mp3", {false, true}},
        {3, 1, false, false, "b.mp3", {true, true}},
        {3, 2, false, false, "c.mp3", {true, false}},
        {1, 0, false, false, "b.mp3", {false, false}},
        // Past the ends of the list the folder decides.
        {1, 0, true, false, "b.mp3", {true, true}},
        {1, 0, true, false, "a.mp3", {false, true}},
        {1, 0, true, false, "c.mp3", {true, false}},
        {3, 2, true, false, "b.mp3", {true, true}},
        {3, 0, true, false, "c.mp3", {true, true}},
        {3, 2, true, false, "c.mp3", {true, false}},
        {2, 1, true, false, "gone.mp3", {true, false}},
        {3, 0, true, true, "a.mp3", {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " rows, playing " << c.playing << ", folder " << c.inFolder
                                        << ", move " << c.afterMove << ", " << c.file);
        // Nothing playing means no file path. Otherwise the name is joined to the folder, as a
        // player would pass it.
        const QString file = c.playing < 0 ? QString() : folder + u'/' + QString::fromUtf8(c.file);
        // Designated initializers name each input field. PlayingFolder is always the test folder.
        const TPreviousNext state = PreviousNextRule(
            {.Count = c.count, .PlayingIndex = c.playing, .PlayFilesInFolder = c.inFolder, .AfterMove = c.afterMove,
             .PlayingFolder = folder, .PlayingFile = file});
        EXPECT_EQ(state.Previous, c.expected.Previous);
        EXPECT_EQ(state.Next, c.expected.Next);
    }
}

} // namespace
