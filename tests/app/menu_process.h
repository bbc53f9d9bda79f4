#pragma once

#include "player_process.h"
#include "support/private_bus.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QPoint>
#include <QStandardPaths>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <gtest/gtest.h>
#include <initializer_list>

// The real program with a session bus of the test's own: its context menu driven with the
// keyboard as a user would, the playing position read from its media-player service.
class MenuProcess : public PlayerProcess {
protected:
    void SetUp() override
    {
        PlayerProcess::SetUp();
        if (IsSkipped()) return;
        if (QStandardPaths::findExecutable(QStringLiteral("busctl")).isEmpty()) GTEST_SKIP() << "busctl is not installed";
        ASSERT_TRUE(fBus.Valid());
    }

    // Waits up to `ms` for `done`, which runs a tool: asked every 100 ms.
    template <class TDone>
    static bool Await(TDone done, int ms = 20000)
    {
        return WaitUntil(done, ms, 100);
    }

    // The program's windows on the screen: the main window and each menu open over it.
    int VisibleWindows() const { return int(Run("xdotool", {"search", "--onlyvisible", "--class", "ondarix"}).count('\n')); }

    // Opens the context menu with a right click at `at` (on the screen) and chooses the item at
    // `path`, one step a menu: n > 0 is the menu's n-th item from the top, n < 0 the n-th from the
    // bottom, counting only items that can be chosen (separators and disabled items are passed
    // over as the keyboard passes over them). Every step but the last opens a submenu; the last
    // is chosen with Return. False when a menu did not open, or when the menus did not give way
    // to the `opens` windows the choice opens.
    bool ChooseFromContextMenu(const QPoint& at, std::initializer_list<int> path, int opens = 0) const
    {
        const int base = VisibleWindows();
        Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
        int depth = 0;
        for (const int step : path) {
            if (!Await([&] { return VisibleWindows() == base + depth + 1; }, 5000)) return false;
            ++depth;
            // The menu takes the keyboard as it shows.
            QTest::qWait(150);
            // A menu opened by the click has no item active, so the first Down or Up reaches the
            // first or last item; a submenu opened by Right has its first item active, and Up
            // from there comes round to its last.
            const int presses = depth == 1 || step < 0 ? std::abs(step) : step - 1;
            QStringList keys;
            for (int i = 0; i < presses; ++i) keys << (step > 0 ? "Down" : "Up");
            keys << (depth < int(path.size()) ? "Right" : "Return");
            Run("xdotool", QStringList{"key", "--delay", "60"} + keys);
        }
        // The pointer leaves, so no tooltip shows over a window the choice opens.
        Run("xdotool", {"mousemove", "0", "0"});
        return Await([&] { return VisibleWindows() == base + opens; }, 5000);
    }

    // The program's visible windows other than `main`.
    QStringList OtherWindows(const TGeometry& main) const
    {
        QStringList others = QString::fromLatin1(Run("xdotool", {"search", "--onlyvisible", "--class", "ondarix"})).split(u'\n', Qt::SkipEmptyParts);
        others.removeAll(main.window);
        return others;
    }

    // A property of the media-player service's player as busctl prints it ("x 1500000", "b true").
    QByteArray PlayerProperty(const char* name) const
    {
        return Run("busctl", {QStringLiteral("--address=") + fBus.Address(), "get-property", "org.mpris.MediaPlayer2.ondarix",
                              "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", QString::fromLatin1(name)})
            .trimmed();
    }

    // The media-player service's method `method` of the player, with a string argument or none.
    bool CallPlayer(const char* method, const QStringList& arguments = {}) const
    {
        QProcess busctl;
        busctl.start(QStringLiteral("busctl"), QStringList{QStringLiteral("--address=") + fBus.Address(), "call", "org.mpris.MediaPlayer2.ondarix",
                                                           "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", QString::fromLatin1(method)} +
                                                   arguments);
        return busctl.waitForFinished(15000) && busctl.exitCode() == 0;
    }

    // The playing position as the media-player service tells it; -1 when it does not answer.
    qint64 PositionMs() const
    {
        const QString answer = QString::fromLatin1(PlayerProperty("Position"));
        bool ok = false;
        const qint64 us = answer.section(u' ', 1).trimmed().toLongLong(&ok);
        return answer.startsWith(u'x') && ok ? us / 1000 : -1;
    }

    // A true/false property of the player; none when the service does not answer.
    std::optional<bool> MprisFlag(const char* name) const
    {
        const QByteArray answer = PlayerProperty(name);
        if (answer == "b true") return true;
        if (answer == "b false") return false;
        return std::nullopt;
    }

    // The position once it has stood within `toleranceMs` of `targetMs` (at most 10 s).
    bool ReachesPosition(qint64 targetMs, qint64 toleranceMs, qint64* seen) const
    {
        return Await([&] { return std::abs((*seen = PositionMs()) - targetMs) <= toleranceMs; }, 10000);
    }

    // Chooses the context-menu item at `path` over `at`; once playback has gone on 0.7 s, the tone
    // heard over a second after 1.5 s more. None when the choice failed or playback stopped.
    std::optional<TSinkMonitor::TMeasure> HeardAfterChoosing(const QPoint& at, std::initializer_list<int> path) const
    {
        if (!ChooseFromContextMenu(at, path)) return std::nullopt;
        qint64 from = PositionMs();
        if (!Await([&] { return PositionMs() > from + 700; })) return std::nullopt;
        TSinkMonitor monitor;
        monitor.Start();
        from = PositionMs();
        if (!Await([&] { return PositionMs() > from + 1500; })) return std::nullopt;
        return monitor.StopLast(1.0);
    }

    // Starts the player with `file`; its window once the file has played half a second (empty
    // when it did not).
    TGeometry StartPlaying(const QString& file)
    {
        StartPlayer({file});
        const TGeometry window = ShownWindow();
        if (window.rect.isEmpty() || !Await([&] { return PositionMs() > 500; })) return {};
        return window;
    }

    // The main window once it shows the file: its height is `height` (any when 0).
    TGeometry ShownWindow(int height = 0) const
    {
        TGeometry window;
        Await([&] {
            window = Window();
            return !window.rect.isEmpty() && (height == 0 || window.rect.height() == height);
        });
        return window;
    }

    TPrivateBus fBus;
    TScopedEnv fSession{"DBUS_SESSION_BUS_ADDRESS", fBus.Address().toUtf8()};
};
