#pragma once

#include "lists/playlist_command_state.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The playlist window's commands: its popup menu and the keys that reach them while the window
// is active. Captions follow the language (Retranslate).
class TPlaylistCommands : public QObject {
    Q_OBJECT
public:
    // The actions are added to `window`, so their keys work wherever its focus is.
    explicit TPlaylistCommands(QWidget& window);

    void Retranslate();
    void Apply(const TPlaylistCommandState& state);

    QMenu* Popup() const { return fPopup; }

    QAction* mipOpen;
    QAction* mipRemove;
    QAction* mipLeave;
    QAction* mipClear;
    QAction* mipRefresh;
    QAction* mipAddFiles;
    QAction* mipAddFolder;
    QAction* mipOpenPL;
    QAction* mipSavePL;
    QAction* mipRememberItems;
    QAction* miGetPlayTime;
    QAction* mipTagEditor;
    QAction* miFileLocation;
    QAction* mipMediaInfo;
    // Escape and "L" hide the window; they have no menu entry.
    QAction* CloseWindow;

private:
    QMenu* fPopup;
};
