/*
 * Mirrors the player's seven medium menus into the matching submenus of the main menu, which are
 * looked up by name once at construction. Show compares each kind's new entries with the ones
 * already shown: a change of captions, enabled states or columns rebuilds the menu, while a change
 * of check marks only moves them. Rebuild either makes every action at once or, when any entry
 * starts a new column, makes one submenu per column whose actions AddItems creates when it is
 * about to show. Every action reports its kind and position through chosen.
 */
#include "app/medium_menu_view.h"

#include "app/main_menu.h"

#include <QActionGroup>
#include <QMenu>

namespace {

// The constructor indexes this list by TMenuKind's value, so its order is the enum's.
constexpr const char* kMenuNames[] = {"mipVideo", "mipAudio", "mipSubtitles", "mipEditions", "mipChapters", "mipTracks", "mipFilters"};

// Captions are shown as they are: "&" is no mnemonic here.
QString MenuText(const QString& caption)
{
    QString text = caption;
    // E.g. "Rock & Roll" becomes "Rock && Roll", which QMenu shows with a single ampersand.
    return text.replace(u'&', QStringLiteral("&&"));
}

bool SameItems(const QList<TMenuEntry>& a, const QList<TMenuEntry>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].caption != b[i].caption || a[i].enabled != b[i].enabled || a[i].newColumn != b[i].newColumn) return false;
    return true;
}

} // namespace

TMediumMenuView::TMediumMenuView(const TMainMenu& menu, QObject* parent) : QObject(parent)
{
    // A name the main menu does not know leaves a null menu, and Show then skips that kind.
    for (size_t k = 0; k < fMenus.size(); ++k) fMenus[k] = menu.Submenu(QString::fromLatin1(kMenuNames[k]));
}

QList<QAction*> TMediumMenuView::Items(TMenuKind kind)
{
    QMenu* menu = fMenus[size_t(kind)];
    if (menu)
        for (QAction* action : menu->actions())
            if (QMenu* column = action->menu()) emit column->aboutToShow(); // as the column does before it shows
    return fItems[size_t(kind)];
}

void TMediumMenuView::Show(const TMediumMenus& menus)
{
    for (size_t k = 0; k < fMenus.size(); ++k) {
        const auto kind = TMenuKind(k);
        const QList<TMenuEntry>& entries = menus.Of(kind);
        if (!fMenus[k]) continue;
        if (!SameItems(entries, fShown[k])) {
            fShown[k] = entries;
            Rebuild(kind, entries);
        } else if (entries != fShown[k]) {
            MoveChecks(kind, entries);
            fShown[k] = entries;
        }
    }
}

void TMediumMenuView::Rebuild(TMenuKind kind, const QList<TMenuEntry>& entries)
{
    QMenu* menu = fMenus[size_t(kind)];
    QList<QAction*>& items = fItems[size_t(kind)];
    // Submenus and the radio group are children of the menu and go with its old items.
    for (QObject* child : menu->children())
        if (qobject_cast<QMenu*>(child) || qobject_cast<QActionGroup*>(child)) child->deleteLater();
    menu->clear();
    items = QList<QAction*>(entries.size(), nullptr);
    // Filters get no group, so their items are not checkable; every other kind that has entries
    // becomes one radio group.
    fGroups[size_t(kind)] = kind != TMenuKind::Filters && !entries.isEmpty() ? new QActionGroup(menu) : nullptr;
    menu->setEnabled(!entries.isEmpty());
    const bool columns = std::any_of(entries.begin(), entries.end(), [](const TMenuEntry& e) { return e.newColumn; });
    if (!columns) return AddItems(kind, menu, 0, int(entries.size()));
    for (int first = 0; first < entries.size();) {
        int end = first + 1;
        while (end < entries.size() && !entries[end].newColumn) ++end;
        // Columns are titled with 1-based ranges; e.g. 60 entries with new columns at 25 and 50
        // give "1–25", "26–50" and "51–60".
        QMenu* column = menu->addMenu(QStringLiteral("%1–%2").arg(first + 1).arg(end));
        // The column's items are made at its first showing; later showings find them made and add
        // nothing.
        connect(column, &QMenu::aboutToShow, this, [this, kind, column, first, end] { AddItems(kind, column, first, end); });
        first = end;
    }
}

void TMediumMenuView::AddItems(TMenuKind kind, QMenu* menu, int first, int end)
{
    QList<QAction*>& items = fItems[size_t(kind)];
    // The items shown are the ones of now: checks moved since the rebuild included.
    const QList<TMenuEntry>& entries = fShown[size_t(kind)];
    QActionGroup* group = fGroups[size_t(kind)];
    for (int i = first; i < end && i < items.size() && i < entries.size(); ++i) {
        if (items[i]) continue;
        const TMenuEntry& entry = entries[i];
        QAction* action = menu->addAction(MenuText(entry.caption));
        action->setEnabled(entry.enabled);
        if (group) {
            action->setCheckable(true);
            action->setChecked(entry.checked);
            group->addAction(action);
        }
        // The position reported is the entry's index across all columns, not within its column.
        connect(action, &QAction::triggered, this, [this, kind, i] { emit chosen(kind, i); });
        items[i] = action;
    }
}

void TMediumMenuView::MoveChecks(TMenuKind kind, const QList<TMenuEntry>& entries)
{
    const QList<QAction*>& items = fItems[size_t(kind)];
    // Only actions already made are touched; a column made later takes its checks from fShown.
    for (int i = 0; i < entries.size() && i < items.size(); ++i)
        if (items[i] && items[i]->isCheckable() && items[i]->isChecked() != entries[i].checked) items[i]->setChecked(entries[i].checked);
}
