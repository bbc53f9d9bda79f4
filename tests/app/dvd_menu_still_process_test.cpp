// The disc menu standing still on its picture (the navigator waits there for the user) in the
// real program: what the DVD menus choose meanwhile is done, and the program keeps answering.
#include "dvd_process.h"

// The menu's picture has stood for a while, so the navigator waits in its still. The six disc
// menu commands and then Title 2 of the Titles menu are chosen there; after each the
// media-player service still answers, and title 2 is heard.
TEST_F(DvdProcess, TheDvdMenusChosenWhileTheDiscMenuStandsStillAreDoneAndTheProgramKeepsAnswering)
{
    const TGeometry window = StartWithDisc(fDisc);
    ASSERT_FALSE(window.rect.isEmpty()) << "the disc did not open at its menu";
    const QPoint video = Middle(window);
    QTest::qWait(2000);

    // The disc menu commands from the still: the first menu's own (Title, Root) show it again,
    // the title set's play title 1 from a chapter of their own, and the Root Menu command goes
    // back to the first menu and on to its still.
    const struct {
        const char* command;
        bool playsTitle;
    } commands[] = {{"Title Menu", false}, {"Root Menu", false},  {"Subtitle Menu", true},
                    {"Audio Menu", true},  {"Angle Menu", true}, {"Chapter Menu", true}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Choose(video, {"DVD Control", QString::fromLatin1(c.command)})) << "the menus did not close";
        EXPECT_GE(PositionMs(), 0) << "the program does not answer";
        if (c.playsTitle) {
            EXPECT_TRUE(Await([&] { return MprisFlag("CanPlay") == true && PositionMs() > 500; })) << "no title plays";
            ASSERT_TRUE(Choose(video, {"DVD Control", "Root Menu"}));
        }
        EXPECT_TRUE(MenuShows(window));
        EXPECT_EQ(CanPlay(video), false) << "the transport waits for a title";
        QTest::qWait(1500);
    }

    ASSERT_TRUE(Choose(video, {"DVD Control", "Titles", "Title 2"})) << "the menus did not close";
    EXPECT_GE(PositionMs(), 0) << "the program does not answer";
    ASSERT_TRUE(Await([&] { return PositionMs() > 500; })) << "title 2 did not play";
    const TSinkMonitor::TMeasure heard = Heard();
    EXPECT_GT(heard.rms, 0.02);
    EXPECT_NEAR(heard.frequency, 440, 30);
    const auto title = Named(Read(video, {"DVD Control", "Titles"}), QStringLiteral("Title 2"));
    EXPECT_TRUE(title && title->checked) << "Title 2 is checked";
    // Title 2 is 10 s long and ends in the disc menu; title 1 would still play at 12 s.
    EXPECT_TRUE(Await([&] { return MprisFlag("CanPlay") == false; }, 20000)) << "title 1 played, or title 2 did not end";
}
