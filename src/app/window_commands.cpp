/*
 * Connects the main window's commands and two menu entries to the secondary windows. Each window
 * is found or made through the TWindowSet functions at the moment its command fires. A plain show
 * raises and activates the window; ShowModal also makes it application-modal and sets its
 * stay-on-top flag from the main window's marks.
 */
#include "app/window_commands.h"

#include "app/main_commands.h"
#include "app/main_menu.h"
#include "app/batch_target.h"
#include "app/ondarix_main_form.h"
#include "lists/local_file_dialog.h"
#include "platform/store/settings_store.h"
#include "platform/texts/named_texts.h"

#include <QAction>
#include <QWidget>

namespace {

bool Checked(const TOndarixMainForm& main, TCommandId id) { return main.Commands().Action(id)->isChecked(); }

void Show(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void ShowOrClose(QWidget* window)
{
    if (window->isVisible()) window->close();
    else Show(window);
}

void OpenDvd(TOndarixMainForm& main, QWidget* playlist)
{
    const QString global = QStringLiteral("Global");
    // The dialog starts in the last chosen folder; an empty choice stores nothing and plays
    // nothing.
    const QString folder = ChooseLocalFolder(&main, NamedText("SPathDVD"), ReadSetting(global, QStringLiteral("OpenDVDPath")));
    if (folder.isEmpty()) return;
    WriteSetting(global, QStringLiteral("OpenDVDPath"), folder);
    if (playlist->isVisible()) playlist->close();
    main.BatchTarget().PlayDvdFolder(folder);
}

} // namespace

// Over an always-on-top or full-screen main window it stays on top, or it would open behind it.
void ShowModal(const TOndarixMainForm& main, QWidget* window)
{
    // Modality and the flag are set only before the window shows. In Qt, changing window flags on
    // a visible widget hides it, and modality takes effect when a window is shown.
    if (!window->isVisible()) {
        window->setWindowModality(Qt::ApplicationModal);
        const bool onTop = Checked(main, TCommandId::miaAlwaysOnTop) || Checked(main, TCommandId::miaFullScreen);
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
    Show(window);
}

void ConnectWindowCommands(TOndarixMainForm& main, const TWindowSet& w)
{
    TMainCommands& commands = main.Commands();
    using enum TCommandId;
    // w is copied into each lambda, so every trigger looks up or makes its window, even after the
    // caller's set is gone.
    commands.Connect(miaPlayList, [w] { ShowOrClose(w.playlist()); });
    commands.Connect(miaEqualizer, [w] { ShowOrClose(w.equalizer()); });
    commands.Connect(miaOrgBook, [w] { Show(w.bookmarks()); });
    commands.Connect(miaOptions, [&main, w] { ShowModal(main, w.options()); });
    commands.Connect(miaColor, [&main, w] { ShowModal(main, w.colorControl()); });
    commands.Connect(miaOpenDVD, [&main, w] { OpenDvd(main, w.playlist()); });
    // About and Check for updates are menu entries found by name; their triggers are ignored while
    // the window is full screen.
    for (const auto& [entry, window] : {std::pair{"mipAbout", w.about}, {"mipUpdate", w.update}}) {
        QObject::connect(main.MainMenu().Entry(QString::fromLatin1(entry)), &QAction::triggered, &main, [&main, window] {
            if (!Checked(main, miaFullScreen)) ShowModal(main, window());
        });
    }
}
