/*
 * Tests the recent-files list against a menu laid out like the main menu's. It covers adding,
 * moving and trimming entries, the captions and the menu's enabled state, and the chosen signal.
 * It also covers storing the list and loading it in a second list, clearing it, and the history
 * switch that stops loading. Each test holds a TTempDataHome for its whole run, and all settings
 * reads and writes happen inside it.
 */
#include "app/recent_files.h"

#include "platform/store/settings_store.h"
#include "support/temp_env.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// The menu as the main menu declares it: "Clear List" and a separator.
struct TRecentMenu {
    QMenu menu;
    // The Clear List action is added first and the separator second, in the constructor body, so
    // file entries start at index 2; Captions and the trigger of index 3 below depend on this
    // order.
    QAction* clear = menu.addAction(QStringLiteral("Clear List"));
    TRecentMenu() { menu.addSeparator(); }
    QStringList Captions() const
    {
        QStringList captions;
        // mid(2) skips Clear List and the separator, leaving only the file entries.
        for (const QAction* a : menu.actions().mid(2)) captions << a->text();
        return captions;
    }
};
} // namespace

TEST(RecentFiles, TwentyNewestFirstKeptBetweenRunsAndCleared)
{
    TTempDataHome home;
    QStringList paths;
    {
        TRecentMenu view;
        TRecentFiles recent(view.menu, *view.clear);
        EXPECT_FALSE(view.menu.isEnabled()) << "no file entry yet";
        EXPECT_EQ(ReadSetting("RecentFiles", "21"), QString()) << "the keys exist, empty";
        // Twenty-one adds into a list capped at twenty: paths[0] drops out, so the newest is
        // paths[20] and the oldest kept is paths[1].
        for (int i = 0; i < 21; ++i) {
            paths << QStringLiteral("/music/%1 & co.mp3").arg(i);
            recent.Add(paths.last());
        }
        ASSERT_EQ(recent.Paths().size(), 20);
        EXPECT_EQ(recent.Paths().first(), paths[20]);
        EXPECT_EQ(recent.Paths().last(), paths[1]) << "the oldest went";
        recent.Add(paths[5]);
        EXPECT_EQ(recent.Paths().first(), paths[5]);
        EXPECT_EQ(recent.Paths().size(), 20) << "played again: moved, not doubled";
        EXPECT_EQ(view.Captions().first(), QStringLiteral("/music/5 && co.mp3")) << "a & is no accelerator";
        EXPECT_TRUE(view.menu.isEnabled());

        QSignalSpy chosen(&recent, &TRecentFiles::chosen);
        // After paths[5] moved to the front, index 2 is paths[5] and index 3 is the second entry,
        // paths[20], which is the path the signal must carry.
        view.menu.actions().at(3)->trigger();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen[0][0].toString(), paths[20]);
        // Store writes the list before this scope ends, so the second list built below finds
        // paths[5] first.
        recent.Store();
    }
    TRecentMenu view;
    TRecentFiles recent(view.menu, *view.clear);
    EXPECT_EQ(recent.Paths().first(), paths[5]);
    EXPECT_EQ(recent.Paths().size(), 20);
    view.clear->trigger();
    EXPECT_TRUE(recent.Paths().isEmpty());
    EXPECT_FALSE(view.menu.isEnabled());
    // Only Clear List and the separator remain once every file entry is removed.
    EXPECT_EQ(view.menu.actions().size(), 2);
    EXPECT_EQ(ReadSetting("RecentFiles", "2"), QString()) << "cleared in the settings too";
}

TEST(RecentFiles, WithHistoryOffNothingIsLoadedAndTheMenuStaysDisabled)
{
    TTempDataHome home;
    // An entry is written before history is switched off, so an empty list shows that the stored
    // entry is ignored, not that it is missing.
    WriteSetting("RecentFiles", "2", "/music/kept.mp3");
    WriteSetting("Global", "RecentFiles", "0");
    TRecentMenu view;
    TRecentFiles recent(view.menu, *view.clear);
    EXPECT_TRUE(recent.Paths().isEmpty());
    EXPECT_FALSE(view.menu.isEnabled());
}
