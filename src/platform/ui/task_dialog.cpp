/*
 * Shows every message of the program through one QMessageBox-based function, and keeps the list of
 * boxes open now so that EndTaskDialogs can answer them. After EndTaskDialogs, each box still open
 * is closed with its cautious button, and each later call returns that button without showing
 * anything. ShowOndarixTaskDialog clears the stay-on-top flag of the window set by
 * SetTaskDialogTopmostWindow while its box is open. It sets the flag back afterwards only if the
 * window still exists. The state lives in file-level statics without locking, so calls belong on
 * the GUI thread, as Qt widgets require.
 */
#include "platform/ui/task_dialog.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

namespace {

Q_LOGGING_CATEGORY(lcDialog, "ondarix.dialog")

bool gEnded = false;

// Returns No when the button set offers it, otherwise Ok even if Ok is not in the set: Yes|No
// gives No, Yes|Cancel gives Ok.
QMessageBox::StandardButton CautiousButton(QMessageBox::StandardButtons buttons)
{
    return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
}

// The dialogs open now, innermost last.
QList<QPointer<QMessageBox>>& OpenBoxes()
{
    // Entries are QPointers, so a box destroyed without being removed reads as null and is skipped
    // by EndTaskDialogs.
    static QList<QPointer<QMessageBox>> boxes;
    return boxes;
}

QPointer<QWidget>& TopmostWindow()
{
    // A QPointer, so if the window is deleted it reads as null instead of dangling.
    static QPointer<QWidget> window;
    return window;
}

void SetStaysOnTop(QWidget* window, bool on)
{
    // Read before the flag change, because setWindowFlag hides the window; only a window that was
    // showing is shown again.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) window->show(); // changing window flags hides a window
}

QMessageBox::Icon BoxIcon(TTaskDialogIcon icon)
{
    switch (icon) {
    case TTaskDialogIcon::Warning: return QMessageBox::Warning;
    case TTaskDialogIcon::Error: return QMessageBox::Critical;
    case TTaskDialogIcon::Information: return QMessageBox::Information;
    case TTaskDialogIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void SetTaskDialogTopmostWindow(QWidget* window) { TopmostWindow() = window; }

void EndTaskDialogs()
{
    // Set before closing the open boxes, so any dialog requested from here on takes the logging
    // path below.
    gEnded = true;
    for (const QPointer<QMessageBox>& box : OpenBoxes()) {
        if (!box) continue;
        qCWarning(lcDialog).noquote() << "closed by the ending program:" << box->text() << box->informativeText();
        // done() ends the box's exec with the cautious button, which the waiting
        // ShowOndarixTaskDialog call then returns.
        box->done(CautiousButton(box->standardButtons()));
    }
}

bool TaskDialogsEnded() { return gEnded; }

QMessageBox::StandardButton ShowOndarixTaskDialog(QWidget* owner, QMessageBox::StandardButtons buttons,
                                                  const QString& text, const QString& title, TTaskDialogIcon icon)
{
    // Once ended, no box is built: the message only goes to the log, and the caller gets the
    // cautious answer.
    if (gEnded) {
        qCWarning(lcDialog).noquote() << "while ending:" << title << (text.isEmpty() ? QString() : QStringLiteral("- ") + text);
        return CautiousButton(buttons);
    }
    // Held in a local QPointer, so the restore below can tell if the window was deleted while the
    // box was open.
    QPointer<QWidget> topmost = TopmostWindow();
    const bool suspendTopmost = topmost && topmost->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (suspendTopmost) SetStaysOnTop(topmost, false);

    QMessageBox box(BoxIcon(icon), QStringLiteral("Ondarix"), title, buttons, owner);
    box.setInformativeText(text);
    // The box lives on this stack frame, so it is listed only for the time exec runs and is
    // removed before the function returns.
    OpenBoxes().append(&box);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    OpenBoxes().removeAll(&box);

    // Restored only when it was suspended and the window still exists.
    if (suspendTopmost && topmost) SetStaysOnTop(topmost, true);
    return pressed;
}
