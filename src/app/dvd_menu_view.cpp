/*
 * Keeps the DVD parts of the context menu in step with the player. `Show` rebuilds the title,
 * chapter, audio, angle and subtitle submenus from a `TDvdMenus` snapshot, and each item calls
 * back a `TPlayer` handler with its index. The constructor wires the six disc-menu commands and
 * the subtitle switch once; after that, `Show` can run any number of times. As an event filter on
 * the video window, it turns pointer moves and left-button releases over the picture into
 * picture-pixel points for the player. It does this only while the player reports DVD mode and a
 * selection whose title is 0.
 */
#include "app/dvd_menu_view.h"

#include "app/main_commands.h"
#include "app/main_menu.h"
#include "engine/player.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Turns a Latin-1 name into the submenu that `TMainMenu` returns for it, dereferenced without a
// check.
QMenu& Sub(TMainMenu& menu, const char* name) { return *menu.Submenu(QString::fromLatin1(name)); }

// The point in the picture's own pixels under a point of the video window; nothing off the picture.
std::optional<QPointF> PicturePoint(const TVideoWindow& video, const TVideoRendererFilter& renderer, QPointF at)
{
    // An empty picture rectangle or native size yields nothing, and so does a point outside the
    // picture.
    const QRectF picture = video.PictureRect();
    const QSize native = renderer.NativeSize();
    if (picture.isEmpty() || native.isEmpty() || !picture.contains(at)) return std::nullopt;
    const QRectF source = video.SourceRect();
    // The source rectangle is scaled by the native size, so its coordinates are fractions of the
    // frame. With a picture of 0,0 800×600, a source of 0,0 1×1 and a native size of 720×480, the
    // point (400,300) maps to (360,240).
    const double x = source.left() + (at.x() - picture.left()) / picture.width() * source.width();
    const double y = source.top() + (at.y() - picture.top()) / picture.height() * source.height();
    return QPointF(x * native.width(), y * native.height());
}

} // namespace

TDvdMenuView::TDvdMenuView(TMainMenu& menu, TMainCommands& commands, TPlayer& player, TVideoWindow& video, QObject* parent)
    : QObject(parent), fMenu(menu), fCommands(commands), fPlayer(player), fVideo(video)
{
    using enum TCommandId;
    // Pairs each disc-menu command with the menu it asks the player for.
    const std::pair<TCommandId, TDvdMenu> commandsAndMenus[] = {
        {miaTitleMenu, TDvdMenu::Title}, {miaRootMenu, TDvdMenu::Root},   {miaSubtitleMenu, TDvdMenu::Subpicture},
        {miaAudioMenu, TDvdMenu::Audio}, {miaAngleMenu, TDvdMenu::Angle}, {miaChapterMenu, TDvdMenu::Chapter},
    };
    // Each lambda captures its own `dvdMenu` by value, so all six share one handler and differ
    // only in that argument.
    for (const auto& [id, dvdMenu] : commandsAndMenus) fCommands.Connect(id, [this, dvdMenu] { fPlayer.DvdMenuCommand(dvdMenu); });
    QAction* enabled = fMenu.Entry(QStringLiteral("mipDvdSubtitlesEnabled"));
    enabled->setCheckable(true);
    connect(enabled, &QAction::triggered, this, [this] { fPlayer.DvdSubtitlesEnabledClick(); });
    // Mouse tracking lets moves reach the filter with no button held, which the button highlight
    // needs.
    fVideo.setMouseTracking(true);
    fVideo.installEventFilter(this);
}

// Items are numbered across the whole list, not within a column: the lambda's `i` is the item's
// index in `items`.
void TDvdMenuView::Fill(QMenu& menu, const std::vector<TDvdMenuItem>& items, void (TPlayer::*clicked)(int))
{
    // The column submenus and the radio group of the old items go with them.
    for (QObject* child : menu.children())
        if (qobject_cast<QMenu*>(child) || qobject_cast<QActionGroup*>(child)) child->deleteLater();
    // Deferred deletion lets a refill run even from inside one of the old items' own handlers.
    // `clear` then drops the old actions.
    menu.clear();
    // One exclusive group per fill, parented to the menu, so the next fill's child sweep removes
    // it.
    auto* group = new QActionGroup(&menu);
    // Qt's menus have no column break of their own: each column is a submenu named by the
    // numbers it holds, as the chapters of a file are.
    const bool columns = std::any_of(items.begin(), items.end(), [](const TDvdMenuItem& item) { return item.columnBreak; });
    QMenu* column = &menu;
    for (size_t i = 0; i < items.size(); ++i) {
        // A new column starts at the first item and at every break, but only if some item has a
        // break at all.
        if (columns && (i == 0 || items[i].columnBreak)) {
            // Finds where this column ends. With ten items and a break at index 5, the columns
            // read "1–5" and "6–10".
            size_t last = i + 1;
            while (last < items.size() && !items[last].columnBreak) ++last;
            column = menu.addMenu(QStringLiteral("%1–%2").arg(i + 1).arg(last));
        }
        // Items land in the current column submenu, or in the menu itself when there are no
        // breaks.
        QAction* action = column->addAction(items[i].caption);
        action->setCheckable(true);
        action->setChecked(items[i].checked);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, clicked, i] { (fPlayer.*clicked)(int(i)); });
    }
}

void TDvdMenuView::ShowInformation(QMenu& menu, const QString& line)
{
    // Clearing comes before the early return, so an empty line leaves the menu both empty and
    // disabled.
    menu.clear();
    menu.setEnabled(!line.isEmpty());
    if (line.isEmpty()) return;
    QAction* action = menu.addAction(line);
    action->setCheckable(true);
    action->setChecked(true);
}

void TDvdMenuView::Show(const TDvdMenus& m)
{
    using enum TCommandId;
    QMenu& titles = Sub(fMenu, "mipDvdTitles");
    Fill(titles, m.titles, &TPlayer::DvdTitleClick);
    titles.setEnabled(m.titlesEnabled);
    QMenu& chapters = Sub(fMenu, "mipDvdChapters");
    Fill(chapters, m.chapters, &TPlayer::DvdChapterClick);
    chapters.setEnabled(m.chaptersEnabled);
    QMenu& audio = Sub(fMenu, "mipDvdAudio");
    Fill(audio, m.audio, &TPlayer::DvdAudioClick);
    audio.setEnabled(m.audioEnabled);
    QMenu& angles = Sub(fMenu, "mipDvdAngle");
    Fill(angles, m.angles, &TPlayer::DvdAngleClick);
    angles.setEnabled(m.anglesEnabled);

    // "Enabled" and its separator stay; the streams follow them.
    QMenu& subtitles = Sub(fMenu, "mipDvdSubtitles");
    // Entries 0 and 1 are kept. Removal runs backwards and defers deletion, for the same reason as
    // in `Fill`.
    const QList<QAction*> entries = subtitles.actions();
    for (qsizetype i = entries.size() - 1; i >= 2; --i) {
        subtitles.removeAction(entries[i]);
        entries[i]->deleteLater();
    }
    // The "Enabled" switch follows the snapshot without running its `triggered` handler, since
    // `setChecked` does not emit `triggered`.
    fMenu.Entry(QStringLiteral("mipDvdSubtitlesEnabled"))->setChecked(m.subtitlesOn);
    // A fresh group each time; the previous one stays with the menu and loses its actions as they
    // are deleted.
    auto* group = new QActionGroup(&subtitles);
    for (size_t i = 0; i < m.subtitles.size(); ++i) {
        QAction* action = subtitles.addAction(m.subtitles[i].caption);
        action->setCheckable(true);
        action->setChecked(m.subtitles[i].checked);
        group->addAction(action);
        // The click passes the stream's index in `m.subtitles`.
        connect(action, &QAction::triggered, this, [this, i] { fPlayer.DvdSubtitleClick(int(i)); });
    }
    subtitles.setEnabled(m.subtitlesEnabled);

    // The six commands are enabled or disabled together.
    for (TCommandId id : {miaTitleMenu, miaRootMenu, miaSubtitleMenu, miaAudioMenu, miaAngleMenu, miaChapterMenu})
        fCommands.Action(id)->setEnabled(m.menuCommands);
    // Outside DVD mode, the information menus are touched only once: the first `Show` after a DVD
    // ended, which refills them from `m`.
    if (!fPlayer.DvdMode() && !fInformationShown) return;
    // Records whether the menus now hold a DVD's lines, so the next non-DVD `Show` knows whether
    // they must be refilled.
    fInformationShown = fPlayer.DvdMode();
    ShowInformation(Sub(fMenu, "mipVideo"), m.videoInfo);
    ShowInformation(Sub(fMenu, "mipAudio"), m.audioInfo);
    ShowInformation(Sub(fMenu, "mipSubtitles"), m.subtitleInfo);
}

bool TDvdMenuView::eventFilter(QObject* watched, QEvent* event)
{
    // Events for other objects pass through untouched, and so does everything outside DVD mode or
    // while the selection's title is not 0.
    if (watched != &fVideo || !fPlayer.DvdMode() || fPlayer.DvdSelection().title != 0) return false;
    const QEvent::Type type = event->type();
    // Only moves and releases matter; presses and the rest reach the video window as usual.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A point off the picture is passed on, so the window still handles it.
    const auto point = PicturePoint(fVideo, fPlayer.Graph().VideoRenderer(), mouse->position());
    if (!point) return false;
    if (type == QEvent::MouseMove) {
        fPlayer.DvdMouseMove(*point);
        // Moves are reported but not consumed; the window sees them too.
        return false;
    }
    // Releases of any other button reach the window.
    if (mouse->button() != Qt::LeftButton) return false;
    // The click is the button's: it does not pause the disc menu.
    fPlayer.DvdMouseClick(*point);
    // Consuming the release keeps the video window from acting on it.
    return true;
}
