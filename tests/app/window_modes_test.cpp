// The mouse on the video of the real player: clicks, double clicks, the menu's closing click over
// the full-screen video, the control panel near the bottom edge and the hidden pointer.
#include "app/control_panel.h"
#include "app/popup_list_ex.h"
#include "app/window_modes.h"
#include "platform/graph/video_window.h"
#include "platform/store/settings_store.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"

#include <QCursor>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A running player with a 20-second video open; the MouseDouble setting decides whether a double
// click toggles full screen.
struct TVideoPlayer {
    TTempDataHome home;
    std::unique_ptr<TRunningPlayer> running;

    explicit TVideoPlayer(const char* mouseDouble)
    {
        // Written before the player is built, so the setting is already stored when the player
        // starts.
        WriteSetting("Global", "MouseDouble", QString::fromLatin1(mouseDouble));
        running = std::make_unique<TRunningPlayer>();
        // A 320x240 test pattern at 25 frames a second for 20 seconds, encoded with x264, long
        // enough to still be playing through every step.
        const QString clip = TMediaFixtures::Instance().Make("modes_clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=20", "-c:v",
                                                                                "libx264", "-preset", "ultrafast"});
        running->Open({clip}, 0);
    }
    TOndarixMainForm& Main() { return running->ondarix.MainForm(); }
    TVideoWindow& Video() { return Main().Playback().VideoWindow(); }
    // Playback counts as running when the play button shows Pause.
    bool Playing() { return running->Player().Controls().playShowsPause; }
    bool FullScreen() { return Main().Commands().Action(TCommandId::miaFullScreen)->isChecked(); }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // Presses, releases and double clicks name the left button, while moves name none. The
        // buttons argument is the held state, which is empty after a release.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, Video().mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&Video(), &event);
    }
    void Click(QPoint at)
    {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at);
    }
    // Follows Qt's order of events: press, release, press, double click, release. The video
    // therefore first sees a complete single click, which pauses playback before the double click
    // arrives.
    void DoubleClick(QPoint at)
    {
        Click(at);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at);
    }
};

} // namespace

TEST(WindowModes, AClickOnTheVideoPausesAndPlaysADoubleClickTogglesFullScreenAndKeepsPlaying)
{
    // "1" turns on full screen by double click.
    TVideoPlayer app("1");
    ASSERT_TRUE(app.Video().isVisible());
    ASSERT_TRUE(app.Playing());
    const QPoint middle = app.Video().rect().center();
    app.Click(middle);
    EXPECT_FALSE(app.Playing()) << "a click pauses";
    app.Click(middle);
    EXPECT_TRUE(app.Playing()) << "and plays";

    app.DoubleClick(middle);
    EXPECT_TRUE(app.FullScreen());
    // The first click paused playback, so the player must resume it once the double click comes.
    EXPECT_TRUE(app.Playing()) << "the double click's first click is undone";
    EXPECT_FALSE(app.Main().ControlPanel().isVisible()) << "full screen hides the control panel";
    app.DoubleClick(middle);
    EXPECT_FALSE(app.FullScreen());
    EXPECT_TRUE(app.Playing());
    EXPECT_TRUE(app.Main().ControlPanel().isVisible());
}

TEST(WindowModes, WithoutTheDoubleClickOptionADoubleClickOnlyPausesAndPlays)
{
    TVideoPlayer app("0");
    // With the option off, the double click's two presses act as two clicks, so playback pauses
    // and resumes.
    app.DoubleClick(app.Video().rect().center());
    EXPECT_FALSE(app.FullScreen());
    EXPECT_TRUE(app.Playing()) << "two clicks: paused and played";
}

TEST(WindowModes, OverTheFullScreenVideoTheMenusClickIsIgnoredThePanelFollowsThePointerAndThePointerHides)
{
    TVideoPlayer app("1");
    app.Main().Commands().Action(TCommandId::miaFullScreen)->trigger();
    ASSERT_TRUE(app.FullScreen());
    // Gives the switch to full screen time to take effect before the pointer checks.
    QTest::qWait(300);
    const QPoint middle = app.Video().rect().center();

    // A menu closed by a click over the video: that click does not pause, the next does.
    QEvent loopExited(kPopupLoopExited);
    QCoreApplication::sendEvent(&app.Main(), &loopExited);
    app.Click(middle);
    EXPECT_TRUE(app.Playing()) << "the click that closed the menu";
    app.Click(middle);
    EXPECT_FALSE(app.Playing());
    // A third click resumes playback before the panel checks.
    app.Click(middle);

    TControlPanel& panel = app.Main().ControlPanel();
    // Five pixels above the main window's bottom edge, inside the zone that shows the panel.
    app.Send(QEvent::MouseMove, QPoint(middle.x(), app.Main().height() - 5));
    EXPECT_TRUE(panel.isVisible()) << "near the bottom edge";
    app.Send(QEvent::MouseMove, QPoint(middle.x(), 10));
    EXPECT_FALSE(panel.isVisible()) << "away from it";

    // Puts the system pointer on the same spot as the synthetic move.
    QCursor::setPos(app.Video().mapToGlobal(middle));
    app.Send(QEvent::MouseMove, middle);
    EXPECT_NE(app.Video().cursor().shape(), Qt::BlankCursor);
    // Half the hide delay and then a full delay, 1.5 times the delay in all, so the pointer is
    // checked before and after it should hide.
    QTest::qWait(TWindowModes::kPointerHideMs / 2);
    EXPECT_NE(app.Video().cursor().shape(), Qt::BlankCursor) << "still within the second";
    QTest::qWait(TWindowModes::kPointerHideMs);
    EXPECT_EQ(app.Video().cursor().shape(), Qt::BlankCursor) << "hidden after a second of stillness";
    app.Send(QEvent::MouseMove, middle + QPoint(3, 3));
    EXPECT_NE(app.Video().cursor().shape(), Qt::BlankCursor) << "a move shows it again";

    app.Main().Commands().Action(TCommandId::miaClose)->trigger();
    // Closing the file must also uncheck full screen, restore the window and show the pointer.
    EXPECT_FALSE(app.FullScreen()) << "Close File leaves full screen";
    EXPECT_FALSE(app.Main().isFullScreen());
    EXPECT_NE(app.Video().cursor().shape(), Qt::BlankCursor);
}
