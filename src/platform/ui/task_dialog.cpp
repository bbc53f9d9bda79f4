#include "platform/ui/task_dialog.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& TopmostWindow()
{
    static QPointer<QWidget> window;
    return window;
}

void SetStaysOnTop(QWidget* window, bool on)
{
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) window->show(); // changing window flags hides a window
}

} // namespace

void SetTaskDialogTopmostWindow(QWidget* window) { TopmostWindow() = window; }

QMessageBox::StandardButton ShowOndarixTaskDialog(QWidget* owner, QMessageBox::StandardButtons buttons,
                                                  const QString& text, const QString& title, TTaskDialogIcon icon)
{
    QPointer<QWidget> topmost = TopmostWindow();
    const bool suspendTopmost = topmost && topmost->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (suspendTopmost) SetStaysOnTop(topmost, false);

    QMessageBox box(icon == TTaskDialogIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    QStringLiteral("Ondarix"), title, buttons, owner);
    box.setInformativeText(text);
    const auto pressed = QMessageBox::StandardButton(box.exec());

    if (suspendTopmost && topmost) SetStaysOnTop(topmost, true);
    return pressed;
}
