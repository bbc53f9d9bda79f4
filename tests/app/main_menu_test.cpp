/*
 * Checks the main popup menu that TMainMenu builds from a TMainCommands: its whole structure and
 * order, the exclusive repeat group, the submenus looked up by name, and the three ways the menu
 * opens on a full main form. Outline flattens the menu tree into indented text lines, so a
 * complete layout can be compared with one equality.
 */
#include "app/control_panel.h"
#include "app/main_commands.h"
#include "app/main_menu.h"
#include "app/ondarix_main_form.h"
#include "app/video_area.h"
#include "app/picture_button.h"
#include "platform/texts/language_manager.h"
#include "support/temp_env.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The menu as lines: two blanks per level, "—" for a separator, "(off)" after a disabled entry.
void Outline(const QMenu* menu, int depth, QStringList& lines)
{
    for (const QAction* action : menu->actions()) {
        // Two spaces per depth level, and submenus recurse with depth + 1.
        QString line(depth * 2, u' ');
        if (action->isSeparator()) {
            lines << line + QStringLiteral("—");
            continue;
        }
        // Only the text before a tab is kept, which drops the shortcut hints, and a doubled
        // ampersand becomes the single one a user sees.
        line += action->text().section(u'\t', 0, 0).replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (!action->isEnabled()) line += QStringLiteral(" (off)");
        lines << line;
        // Recursing into any entry with a submenu lists a holder's children directly under it.
        if (action->menu()) Outline(action->menu(), depth + 1, lines);
    }
}

} // namespace

TEST(MainMenu, StructureAndOrder)
{
    QWidget owner;
    TMainCommands commands(&owner);
    // Captions are set to English before the menu is built, so the outline compares against fixed
    // English text.
    commands.Retranslate(kLangEnglish);
    TMainMenu menu(commands, &owner);
    EXPECT_EQ(menu.Root()->objectName(), QStringLiteral("pupmiMenu2"));
    QStringList lines;
    Outline(menu.Root(), 0, lines);
    // Separators appear as an em dash and disabled entries end in (off); indentation mirrors the
    // submenu depth.
    const QStringList expected = {
        "File", "  Open File(s)...", "  Open Folder...", "  Open DVD...", "  Open Disc (off)", "  —", "  Open URL",
        "  Internet Radio Catalog", "  —", "  Snapshot (off)", "  —", "  File Location (off)", "  File Information (off)",
        "Bookmarks", "  Add Bookmark (off)", "  Edit Bookmarks...",
        "Recent Files (off)", "  Clear List", "  —",
        "Close File",
        "—",
        "View", "  Keep Aspect Ratio", "  Adjust Aspect Ratio", "  —", "  Disable Auto-Scaling", "  Window Size (off)",
        "    Screen Size 50%", "    Screen Size 100%", "    Screen Size 200%", "  Pan&Scan (off)", "    Increase Size",
        "    Decrease Size", "    —", "    Move Right", "    Move Left", "    Move Up", "    Move Down", "    —", "    Reset",
        "  —", "  Always On Top",
        "Full Screen (off)",
        "Frame Mode (off)",
        "—",
        "Playback", "  Play/Pause (off)", "  Stop (off)", "  Previous (off)", "  Next (off)", "  —", "  Jump Backward (off)",
        "  Jump Forward (off)", "  —", "  Decrease Rate (off)", "  Increase Rate (off)", "  Reset Rate (off)", "  —",
        "  Repeat", "    Repeat File", "    Repeat Playlist", "    —", "    Repeat Off", "  —",
        "  Volume", "    Volume Up", "    Volume Down", "    Volume Mute",
        "DVD Control", "  Titles (off)", "  Chapters (off)", "  —", "  Audio Language (off)", "  Subtitle Language (off)",
        "    Enabled", "    —", "  Video Angle (off)", "  —", "  Title Menu (off)", "  Root Menu (off)",
        "  Subtitle Menu (off)", "  Audio Menu (off)", "  Angle Menu (off)", "  Chapter Menu (off)",
        "Audio Control", "  Equalizer", "  Volume Boost",
        "Color Control (off)",
        "—",
        "Filters (off)", "Video (off)", "Audio (off)", "Subtitles (off)", "Editions (off)", "Chapters (off)", "Tracks (off)",
        "—",
        "Playlist",
        "Options",
        "Help", "  Check for updates", "  About...",
        "—",
        "Exit",
    };
    EXPECT_EQ(lines, expected);

    // The three repeat modes are one exclusive group.
    QActionGroup* group = commands.Action(TCommandId::miaRepFile)->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    // Three members: Repeat File, Repeat Playlist and Repeat Off; the Repeat holder itself is not
    // in the group.
    EXPECT_EQ(group->actions().size(), 3);
    EXPECT_EQ(commands.Action(TCommandId::miaRepDisable)->actionGroup(), group);
    // Menus that later Parts fill are found by name.
    for (const char* name : {"mipRecentFiles", "mipOpenDisc", "mipDvdSubtitles", "mipTracks", "mipAudio"})
        EXPECT_NE(menu.Submenu(QString::fromLatin1(name)), nullptr) << name;
}

TEST(MainMenu, OpensFromARightClickOnTheVideoOrTheControlPanelAndFromTheMenuButton)
{
    TTempDataHome home;
    TOndarixMainForm form;
    form.show();
    QMenu* menu = form.MainMenu().Root();
    // The same root menu must open from both the video area and the control panel.
    for (QWidget* target : {static_cast<QWidget*>(&form.VideoArea()), static_cast<QWidget*>(&form.ControlPanel())}) {
        const QPoint at(10, 10);
        // A mouse-reason context-menu event is what Qt sends on a right click; its global position
        // is mapped from the target's local point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &event);
        EXPECT_TRUE(menu->isVisible()) << target->objectName().toStdString();
        // Hiding the menu before the next target keeps a menu that is still open from passing the
        // next check.
        menu->hide();
    }
    // The menu button on the video area opens the same menu.
    form.VideoArea().sbMainMenu->click();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}
