#pragma once

// The test DVD in the real program: its menus read as a screen reader reads them while the
// keyboard walks the context menu, what they do heard at the test sound server, seen on the
// screen and read back from the media-player service.
#include "menu_reader_process.h"
#include "platform/store/settings_store.h"
#include "support/dvd_fixture.h"
#include "support/sink_monitor.h"

#include <QImage>
#include <optional>

using TItem = TMenuReader::TItem;

inline std::optional<TItem> Named(const QList<TItem>& items, const QString& name)
{
    for (const TItem& item : items)
        if (item.name.section(u'\t', 0, 0) == name) return item;
    return std::nullopt;
}

class DvdProcess : public MenuReaderProcess {
protected:
    void SetUp() override
    {
        MenuReaderProcess::SetUp();
        if (IsSkipped()) return;
        if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
        ASSERT_FALSE(fDisc.isEmpty()) << "the test DVD could not be made";
        WriteSetting("Global", "VolumeLevel", "100");
    }

    // Whether a transport command can be given: Play/Pause of the Playback menu is enabled.
    std::optional<bool> CanPlay(const QPoint& at)
    {
        const auto item = Named(Read(at, {"Playback"}), QStringLiteral("Play/Pause"));
        return item ? std::optional<bool>(item->enabled) : std::nullopt;
    }

    // The tone heard over a second once the position has moved on by 1.5 s.
    TSinkMonitor::TMeasure Heard()
    {
        TSinkMonitor monitor;
        monitor.Start();
        const qint64 from = PositionMs();
        Await([&] { return PositionMs() > from + 1500; }, 10000);
        return monitor.StopLast(1.0);
    }

    // True once the middle of the picture above the control panel is the disc menu's navy.
    bool MenuShows(const TGeometry& window) const
    {
        return Await([&] {
            const QImage screen = Screen();
            const QPoint middle = window.rect.topLeft() + QPoint(window.rect.width() / 2, (window.rect.height() - 54) / 2);
            const QRgb p = screen.pixel(middle);
            return qBlue(p) > 90 && qRed(p) < 40 && qGreen(p) < 40;
        }, 10000);
    }

    // A point of the disc menu's button `n` (1 or 2) on the screen. The menu's picture (720x576
    // at 4:3) fills the window above the control panel, centred; its buttons cover the picture's
    // pixels 40..160 across and 60..100 and 160..200 down.
    static QPoint Button(const TGeometry& window, int n)
    {
        const int pictureHeight = window.rect.height() - 54;
        const int pictureWidth = pictureHeight * 4 / 3;
        return {window.rect.left() + (window.rect.width() - pictureWidth) / 2 + 100 * pictureWidth / 720,
                window.rect.top() + (n == 1 ? 80 : 180) * pictureHeight / 576};
    }
    void Click(const QPoint& at) const { Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}); }

    // The middle of the picture above the control panel, where the context menu is opened.
    static QPoint Middle(const TGeometry& window)
    {
        return window.rect.topLeft() + QPoint(window.rect.width() / 2, (window.rect.height() - 54) / 2);
    }

    // Starts the player with the disc at `root` handed over; its window once the disc's menu
    // shows in it (empty when it did not).
    TGeometry StartWithDisc(const QString& root)
    {
        StartPlayer({root + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")});
        const TGeometry shown = ShownWindow();
        if (shown.rect.isEmpty() || !Await([&] { return Run("xdotool", {"getwindowname", shown.window}).trimmed() == "DVD"; }, 15000)) return {};
        const TGeometry window = SettledWindow(Window());
        return MenuShows(window) ? window : TGeometry{};
    }

    // Starts the player with `folder` stored as the last DVD folder and gives Open DVD (Ctrl+D),
    // whose folder dialog opens there and Return chooses it. The main window, empty when it or
    // the dialog did not show. `windows`: how many of its windows showed before the dialog.
    TGeometry OpenDvdFolder(const QString& folder, int* windows = nullptr)
    {
        WriteSetting("Global", "OpenDVDPath", folder);
        StartPlayer({});
        const TGeometry window = ShownWindow();
        if (window.rect.isEmpty()) return {};
        const int base = VisibleWindows();
        if (windows) *windows = base;
        Key(window, "ctrl+d");
        if (!Await([&] { return VisibleWindows() == base + 1; }, 10000)) return {};
        QTest::qWait(500);
        Run("xdotool", {"key", "--window", OtherWindows(window).value(0), "Return"});
        return window;
    }

    const QString fDisc = TDvdFixture::Instance().Root();
};

