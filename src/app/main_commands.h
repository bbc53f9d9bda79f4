#pragma once

#include "app/command_table.h"

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// The main window's commands as QActions, built from the command table: captions, menu
// captions with key hints, initial enabled and checked states, the repeat radio group and the
// two submenu holders. Views trigger the actions; behaviour is attached with Connect().
class TMainCommands : public QObject {
    Q_OBJECT
public:
    // The actions and holder menus are children of `owner`.
    explicit TMainCommands(QWidget* owner);

    QAction* Action(TCommandId id) const { return fActions[static_cast<std::size_t>(id)]; }
    // The submenu of a holder command ("Window Size", "Pan&Scan"); null for other commands.
    QMenu* HolderMenu(TCommandId id) const;

    // Attaches what a command does. A triggered command first clears click suppression (unless
    // the table says it keeps it), then runs the handler; an exception in a handler is logged
    // and never leaves the event handler.
    void Connect(TCommandId id, std::function<void()> handler);

    // Runs a command from a key: an enabled command is triggered as from its menu entry; a
    // disabled one runs only when the key is marked `always`. Returns whether it ran.
    bool RunFromKey(TCommandId id, bool always);

    // Designed captions in the active language, then the menu captions with key hints for
    // English (1033) or Russian (1049); other languages keep the hints set last.
    void Retranslate(int langId);

    bool ClickSuppressed() const { return fClickSuppressed; }
    void SetClickSuppressed(bool suppressed) { fClickSuppressed = suppressed; }

private:
    void Execute(TCommandId id);

    std::array<QAction*, kCommandCount> fActions{};
    std::array<std::function<void()>, kCommandCount> fHandlers;
    QMenu* fScaleMenu = nullptr;
    QMenu* fPanScanMenu = nullptr;
    QActionGroup* fRepeatGroup = nullptr;
    bool fClickSuppressed = false;
};
