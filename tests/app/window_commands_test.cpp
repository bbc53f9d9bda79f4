/*
 * Triggers the main form's command actions as a menu click would, then finds each window by class
 * name with TopLevel to check what the command did. Playlist and Equalizer toggle their windows,
 * while Edit Bookmarks only ever shows its window. Options opens application-modal and is not kept
 * on top. Once Always On Top is checked, the About window is kept on top as well.
 */
#include "app/main_commands.h"
#include "app/main_menu.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "support/temp_env.h"
#include "support/top_level.h"

#include <QAction>
#include <gtest/gtest.h>

TEST(WindowCommands, CommandsShowAndCloseTheSecondaryWindows)
{
    // Constructed before the application and destroyed after it, so the data home lasts for the
    // application's whole life.
    TTempDataHome home;
    TOndarixApplication ondarix;
    ondarix.CreateWindows();
    TOndarixMainForm& main = ondarix.MainForm();
    main.show();
    using enum TCommandId;
    // Each trigger looks up the command's QAction, so the test uses the same path as the menu.
    const auto trigger = [&](TCommandId id) { main.Commands().Action(id)->trigger(); };

    const struct {
        TCommandId command;
        const char* window;
    } toggles[] = {{miaPlayList, "TPlaylistForm"}, {miaEqualizer, "TEqForm"}};
    for (const auto& t : toggles) {
        trigger(t.command);
        EXPECT_TRUE(TopLevel(t.window)->isVisible()) << t.window;
        trigger(t.command);
        EXPECT_FALSE(TopLevel(t.window)->isVisible()) << t.window << " closes when shown";
    }

    trigger(miaOrgBook);
    // A second trigger must leave the bookmarks window open rather than toggle it.
    trigger(miaOrgBook);
    EXPECT_TRUE(TopLevel("TBookForm")->isVisible()) << "Edit Bookmarks only shows";

    trigger(miaOptions);
    QWidget* options = TopLevel("TOptionsForm");
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(options->windowModality(), Qt::ApplicationModal);
    // Without Always On Top, the modal Options window has no stay-on-top flag; the About check
    // below is the contrast.
    EXPECT_FALSE(options->windowFlags() & Qt::WindowStaysOnTopHint);
    options->close();

    // Over an always-on-top main window the modal windows stay on top too.
    trigger(miaAlwaysOnTop);
    main.MainMenu().Entry(QStringLiteral("mipAbout"))->trigger();
    QWidget* about = TopLevel("TAboutForm");
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->windowFlags() & Qt::WindowStaysOnTopHint);
    about->close();
    // Unchecks Always On Top again, so the toggle ends as it started.
    trigger(miaAlwaysOnTop);
}
