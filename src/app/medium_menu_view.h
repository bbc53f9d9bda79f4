#pragma once

#include "engine/medium_menus.h"

#include <QObject>
#include <array>

class QAction;
class QMenu;
class TMainMenu;

// Shows the player's stream, edition, chapter, track and filter menus in the main menu's
// submenus and reports the item the user chose. A menu is rebuilt only when its items change;
// a moved check mark only moves the mark. Chapters beyond one column of 25 go into one submenu
// per column, titled with the range of chapter numbers it holds.
class TMediumMenuView : public QObject {
    Q_OBJECT
public:
    TMediumMenuView(const TMainMenu& menu, QObject* parent);

    void Show(const TMediumMenus& menus);
    QMenu* Menu(TMenuKind kind) const { return fMenus[size_t(kind)]; }
    // The actions of a menu's items in order, submenus' items included.
    QList<QAction*> Items(TMenuKind kind) const;

signals:
    void chosen(TMenuKind kind, int position);

private:
    void Rebuild(TMenuKind kind, const QList<TMenuEntry>& entries);
    void MoveChecks(TMenuKind kind, const QList<TMenuEntry>& entries);

    std::array<QMenu*, 7> fMenus{};
    std::array<QList<TMenuEntry>, 7> fShown;
    std::array<QList<QAction*>, 7> fItems;
};
