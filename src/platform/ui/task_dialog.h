#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's one message dialog: caption "Ondarix", the title as the large line and the
// text as the small one. While it is open a stay-on-top main window is made normal so it never
// hides the dialog. Returns the button pressed.
enum class TTaskDialogIcon { Warning = 1, Error = 2, Information = 3, None = 99 };

QMessageBox::StandardButton ShowOndarixTaskDialog(QWidget* owner, QMessageBox::StandardButtons buttons,
                                                  const QString& text, const QString& title, TTaskDialogIcon icon);

// The window whose stay-on-top state the dialog suspends (the main window).
void SetTaskDialogTopmostWindow(QWidget* window);

// The program is ending: from now on no dialog waits for a person (a logout or a terminal's
// request must not hang on a click). Each message is logged instead and answered with its
// cautious button (No where there is one, else OK). Dialogs open at that moment are closed
// the same way.
void EndTaskDialogs();
bool TaskDialogsEnded();
