#include "app/medium_menu_view.h"

#include "app/main_menu.h"

#include <QActionGroup>
#include <QMenu>

namespace {

constexpr const char* kMenuNames[] = {"mipVideo", "mipAudio", "mipSubtitles", "mipEditions", "mipChapters", "mipTracks", "mipFilters"};

// Captions are shown as they are: "&" is no mnemonic here.
QString MenuText(const QString& caption)
{
    QString text = caption;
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
    for (size_t k = 0; k < fMenus.size(); ++k) fMenus[k] = menu.Submenu(QString::fromLatin1(kMenuNames[k]));
}

QList<QAction*> TMediumMenuView::Items(TMenuKind kind) const { return fItems[size_t(kind)]; }

void TMediumMenuView::Show(const TMediumMenus& menus)
{
    for (size_t k = 0; k < fMenus.size(); ++k) {
        const auto kind = TMenuKind(k);
        const QList<TMenuEntry>& entries = menus.Of(kind);
        if (!fMenus[k]) continue;
        if (!SameItems(entries, fShown[k])) Rebuild(kind, entries);
        else if (entries != fShown[k]) MoveChecks(kind, entries);
        fShown[k] = entries;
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
    items.clear();
    if (entries.isEmpty()) {
        menu->setEnabled(false);
        return;
    }
    const bool radio = kind != TMenuKind::Filters;
    auto* group = radio ? new QActionGroup(menu) : nullptr;
    const bool columns = std::any_of(entries.begin(), entries.end(), [](const TMenuEntry& e) { return e.newColumn; });
    QMenu* column = menu;
    items.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const TMenuEntry& entry = entries[i];
        if (columns && (i == 0 || entry.newColumn)) {
            int last = i + 1;
            while (last < entries.size() && !entries[last].newColumn) ++last;
            column = menu->addMenu(QStringLiteral("%1–%2").arg(i + 1).arg(last));
        }
        QAction* action = column->addAction(MenuText(entry.caption));
        action->setEnabled(entry.enabled);
        if (radio) {
            action->setCheckable(true);
            action->setChecked(entry.checked);
            group->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, kind, i] { emit chosen(kind, i); });
        items.append(action);
    }
    menu->setEnabled(true);
}

void TMediumMenuView::MoveChecks(TMenuKind kind, const QList<TMenuEntry>& entries)
{
    const QList<QAction*>& items = fItems[size_t(kind)];
    for (int i = 0; i < entries.size() && i < items.size(); ++i)
        if (items[i]->isCheckable() && items[i]->isChecked() != entries[i].checked) items[i]->setChecked(entries[i].checked);
}
