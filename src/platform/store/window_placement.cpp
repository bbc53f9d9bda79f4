/*
 * Saves and restores a window's state and normal bounds as settings in a named section.
 * SaveWindowPlacement always writes `Show` and writes the four bounds only for a normal window.
 * RestoreWindowPlacement needs a stored `Left`, four whole numbers and non-empty bounds before it
 * touches the window, then sets the geometry and adds the maximised flag when `Show` is 2. A
 * stored minimised state (1) is read by nothing here, so such a window is restored normal.
 */
#include "platform/store/window_placement.h"

#include "platform/store/settings_store.h"

#include <QRect>
#include <QWidget>
#include <optional>

namespace {

// Trims before parsing, so " 120 " reads as 120. A missing or non-numeric value gives nullopt, not
// 0, so a bound of 0 stays usable.
std::optional<int> ReadInteger(const QString& section, const QString& key)
{
    bool ok = false;
    const int value = ReadSetting(section, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void SaveWindowPlacement(const QWidget& window, const QString& section)
{
    const Qt::WindowStates state = window.windowState();
    // Minimised is tested first, so a window both minimised and maximised is saved as 1.
    const int show = state.testFlag(Qt::WindowMinimized) ? 1 : state.testFlag(Qt::WindowMaximized) ? 2 : 0;
    WriteSetting(section, QStringLiteral("Show"), QString::number(show));
    // A minimised or maximised window keeps the bounds saved while it was last normal.
    if (show != 0) return;
    const QRect r = window.geometry();
    WriteSetting(section, QStringLiteral("Left"), QString::number(r.left()));
    WriteSetting(section, QStringLiteral("Top"), QString::number(r.top()));
    // Right and bottom are exclusive: left 100 and width 800 store Right 900, which Restore turns
    // back into width 900 - 100 = 800.
    WriteSetting(section, QStringLiteral("Right"), QString::number(r.left() + r.width()));
    WriteSetting(section, QStringLiteral("Bottom"), QString::number(r.top() + r.height()));
}

void RestoreWindowPlacement(QWidget& window, const QString& section)
{
    if (ReadSetting(section, QStringLiteral("Left")).isEmpty()) return;
    const auto left = ReadInteger(section, QStringLiteral("Left"));
    const auto top = ReadInteger(section, QStringLiteral("Top"));
    const auto right = ReadInteger(section, QStringLiteral("Right"));
    const auto bottom = ReadInteger(section, QStringLiteral("Bottom"));
    // A bad value or zero width or height leaves the window untouched, `Show` included.
    if (!left || !top || !right || !bottom || *right <= *left || *bottom <= *top) return;
    window.setGeometry(*left, *top, *right - *left, *bottom - *top);
    // The geometry is set first and the maximised flag is then added to the current state. A
    // missing `Show` compares unequal to 2.
    if (ReadInteger(section, QStringLiteral("Show")) == 2) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}
