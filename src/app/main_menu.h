#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TMainCommands;

// The main popup menu `pupmiMenu2`: the commands in their menu places, the submenus that later
// fill themselves (Recent Files, Open Disc, the DVD and stream menus) and the entries that are
// not commands. The structure is declared once in main_menu.cpp.
class TMainMenu : public QObject {
    Q_OBJECT
public:
    TMainMenu(TMainCommands& commands, QWidget* owner);

    QMenu* Root() const { return fRoot; }
    // A submenu or plain entry by its name ("mipRecentFiles", "mipAbout"); null when unknown.
    QMenu* Submenu(const QString& name) const;
    QAction* Entry(const QString& name) const;

    // Titles of the submenus and plain entries in the active language.
    void Retranslate();

    // One entry of the declared structure.
    struct TNode;

private:
    void Build(QMenu* menu, const TNode& node);

    TMainCommands& fCommands;
    QMenu* fRoot = nullptr;
    QHash<QString, QMenu*> fSubmenus;
    QHash<QString, QAction*> fEntries;
};
