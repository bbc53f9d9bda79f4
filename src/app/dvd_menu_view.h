#pragma once

#include "engine/dvd_menus.h"

#include <QObject>

class QMenu;
class TMainCommands;
class TMainMenu;
class TPlayer;
class TVideoWindow;

// The DVD menus of the context menu (Titles, Chapters, Audio Language, Subtitle Language, Video
// Angle), the six DVD menu commands and the Video, Audio and Subtitles information menus while
// a DVD plays; their items run the player's DVD handlers. Over a disc menu the pointer on the
// video moves the buttons' highlight and a left click activates the button under it. Runs on the
// UI thread.
class TDvdMenuView : public QObject {
    Q_OBJECT
public:
    TDvdMenuView(TMainMenu& menu, TMainCommands& commands, TPlayer& player, TVideoWindow& video, QObject* parent = nullptr);

    void Show(const TDvdMenus& menus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills a menu with radio items; a click on item i runs `clicked(i)`.
    void Fill(QMenu& menu, const std::vector<TDvdMenuItem>& items, void (TPlayer::*clicked)(int));
    // One checked line, or the menu emptied and disabled for an empty line.
    static void ShowInformation(QMenu& menu, const QString& line);

    TMainMenu& fMenu;
    TMainCommands& fCommands;
    TPlayer& fPlayer;
    TVideoWindow& fVideo;
    // The information menus hold a DVD's lines, to be emptied when it ends.
    bool fInformationShown = false;
};
