#pragma once

#include "engine/medium_menus.h"

#include <QObject>
#include <array>

class QAction;
class QActionGroup;
class QMenu;
class TMainMenu;

// Shows the player's stream, edition, chapter, track and filter menus in the main menu's
// submenus and reports the item the user chose. A menu is rebuilt only when its items change;
// a moved check mark only moves the mark. Chapters beyond one column of 25 go into one submenu
// per column, titled with the range of chapter numbers it holds, whose items are made when it is
// about to show: a file of thousands of chapters costs its submenus, not thousands of actions.
class TMediumMenuView : public QObject {
    Q_OBJECT
public:
    TMediumMenuView(const TMainMenu& menu, QObject* parent);

    void Show(const TMediumMenus& menus);
    QMenu* Menu(TMenuKind kind) const { return fMenus[size_t(kind)]; }
    // The actions of a menu's items in order, submenus' items included (columns not shown yet
    // are made first).
    QList<QAction*> Items(TMenuKind kind);

signals:
    void chosen(TMenuKind kind, int position);

private:
    void Rebuild(TMenuKind kind, const QList<TMenuEntry>& entries);
    void MoveChecks(TMenuKind kind, const QList<TMenuEntry>& entries);
    // Makes the actions of items [first, end) in `menu` unless they are made already.
    void AddItems(TMenuKind kind, QMenu* menu, int first, int end);

    std::array<QMenu*, 7> fMenus{};
    std::array<QActionGroup*, 7> fGroups{};
    std::array<QList<TMenuEntry>, 7> fShown;
    std::array<QList<QAction*>, 7> fItems; // null for an item of a column not made yet
};
