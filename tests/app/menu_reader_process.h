#pragma once

#include "menu_process.h"
#include "support/accessibility_bus.h"
#include "support/menu_reader.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <memory>
#include <optional>

// The real program's context menu walked with the keyboard and read as a screen reader reads it
// on the desktop's accessibility bus.
class MenuReaderProcess : public MenuProcess {
protected:
    using TItem = TMenuReader::TItem;

    void SetUp() override
    {
        MenuProcess::SetUp();
        if (IsSkipped()) return;
        if (QStandardPaths::findExecutable(QStringLiteral("/usr/libexec/at-spi-bus-launcher")).isEmpty())
            GTEST_SKIP() << "the accessibility bus is not installed";
        const QDBusConnection session = fBus.Connect(QStringLiteral("reader"));
        fReader.emplace(session);
        ASSERT_TRUE(fReader->Valid());
        // What a screen reader does when it starts: tell the desktop one is listening.
        QDBusMessage enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"), QVariant::fromValue(QDBusVariant(true))});
        ASSERT_EQ(session.call(enable, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
        fMenus = std::make_unique<TMenuReader>(*fReader);
        ASSERT_TRUE(fMenus->Listening());
    }

    // Opens the context menu with a right click at `at` and walks down the items named in `path`
    // with the keyboard, opening each submenu on the way; at the last name `last` is pressed
    // ("Right" opens it, "Return" chooses it; nothing when null). False when a name was not
    // reached.
    bool Walk(const QPoint& at, const QStringList& path, const char* last)
    {
        Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
        for (int step = 0; step < path.size(); ++step) {
            // A menu opened by the click has no item active; a submenu has its first one.
            bool reached = step > 0 && Focused() == path[step];
            for (int presses = 0; !reached && presses < 60; ++presses) {
                const int before = fMenus->Events();
                Run("xdotool", {"key", "Down"});
                WaitUntil([&] { return fMenus->Events() != before; }, 2000);
                reached = Focused() == path[step];
            }
            if (!reached) return false;
            if (step + 1 == path.size() && !last) break;
            const int before = fMenus->Events();
            Run("xdotool", {"key", step + 1 < path.size() ? "Right" : last});
            if (step + 1 < path.size() && !WaitUntil([&] { return fMenus->Events() != before; }, 3000)) return false;
        }
        return true;
    }

    // The items of the menu at `path` (its last name a submenu), read while it is open; the
    // menus are closed again.
    QList<TItem> Read(const QPoint& at, const QStringList& path)
    {
        const int base = VisibleWindows();
        QList<TItem> items;
        if (Walk(at, path, "Right") && WaitUntil([&] { return VisibleWindows() == base + int(path.size()) + 1; }, 3000)) {
            QTest::qWait(100);
            items = fMenus->FocusedMenu();
        }
        Close(base, int(path.size()) + 1);
        return items;
    }

    // The items of the submenu at `path` as the reader finds them below the submenu's item, which
    // has the focus: a submenu whose items are all disabled takes no focus when it opens.
    QList<TItem> ReadBelow(const QPoint& at, const QStringList& path)
    {
        const int base = VisibleWindows();
        QList<TItem> items;
        if (Walk(at, path, nullptr)) {
            QTest::qWait(100);
            items = fMenus->FocusedSubmenu();
        }
        Close(base, int(path.size()));
        return items;
    }

    // Chooses the item at the end of `path`; true once the menus have gone.
    bool Choose(const QPoint& at, const QStringList& path)
    {
        const int base = VisibleWindows();
        const bool walked = Walk(at, path, "Return");
        Run("xdotool", {"mousemove", "0", "0"});
        const bool closed = WaitUntil([&] { return VisibleWindows() == base; }, 5000, 50);
        if (!closed) Run("xdotool", {"key", "Escape", "Escape", "Escape", "Escape"});
        return walked && closed;
    }

    QString Focused() const { return fMenus->FocusedName().section(u'\t', 0, 0); }

    std::optional<TAccessibilityBus> fReader;
    std::unique_ptr<TMenuReader> fMenus;

private:
    // Closes the `open` menus shown over the `base` windows, one Escape each.
    void Close(int base, int open) const
    {
        for (int i = 0; i < open && VisibleWindows() > base; ++i) {
            Run("xdotool", {"key", "Escape"});
            WaitUntil([&] { return VisibleWindows() <= base + open - 1 - i; }, 1000, 50);
        }
        Run("xdotool", {"mousemove", "0", "0"});
    }
};

// A menu's items as "name" and separators as "-"; a name loses what follows a tab (a shortcut).
inline QStringList Names(const QList<TMenuReader::TItem>& items)
{
    QStringList names;
    for (const TMenuReader::TItem& item : items) names << (item.role == u"separator" ? QStringLiteral("-") : item.name.section(u'\t', 0, 0));
    return names;
}
