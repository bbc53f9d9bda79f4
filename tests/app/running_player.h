#pragma once

#include "app/batch_target.h"
#include "app/main_commands.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "engine/player.h"
#include "windows/book_form.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <stdexcept>

// The program's windows in this process, with the real player, for tests that play.

// The one top-level window of a class.
template <typename T>
T& Window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<T*>(w)) return *form;
    throw std::runtime_error("no such window");
}

struct TRunningPlayer {
    TOndarixApplication ondarix;
    TRunningPlayer()
    {
        ondarix.CreateWindows();
        ondarix.MainForm().show();
    }
    TPlayer& Player() { return ondarix.MainForm().Playback().Player(); }
    void Open(const QStringList& files, int row)
    {
        IBatchTarget& target = ondarix.MainForm().BatchTarget();
        target.ClearPlaylist();
        for (const QString& f : files) target.AppendPlaylistFile(f);
        target.PlayPlaylistRow(row);
    }
    void AddBookmark() { ondarix.MainForm().Commands().Action(TCommandId::miaAddBook)->trigger(); }
    // The bookmarks window, opened as Edit Bookmarks... does.
    TBookForm& EditBookmarks()
    {
        ondarix.MainForm().Commands().Action(TCommandId::miaOrgBook)->trigger();
        return Window<TBookForm>();
    }
    // The position once the graph has had a moment to settle after a seek.
    qint64 SettledPositionMs()
    {
        QTest::qWait(300);
        return Player().PositionMs();
    }
};

