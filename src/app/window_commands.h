#pragma once

#include <functional>

class QWidget;
class TOndarixMainForm;

// The secondary windows that the main window's commands and menu entries show, each given by
// what makes it (when made on first use) or finds it.
struct TWindowSet {
    using TWindow = std::function<QWidget*()>;
    TWindow options;
    TWindow playlist;
    TWindow bookmarks;
    TWindow colorControl;
    TWindow equalizer;
    TWindow about;
    TWindow update;
};

// Connects Playlist and Equalizer (show, or close when shown), Options... and Color Control
// (modal), Edit Bookmarks..., "About..." and "Check for updates" (modal, not over the full-screen
// video) and Open DVD... (which closes the playlist).
void ConnectWindowCommands(TOndarixMainForm& main, const TWindowSet& windows);

// Shows a window that blocks the others while it is open; over an always-on-top or full-screen
// main window it stays on top too.
void ShowModal(const TOndarixMainForm& main, QWidget* window);
