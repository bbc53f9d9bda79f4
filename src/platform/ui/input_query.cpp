/*
 * Builds and runs a modal one-line input dialog, and returns the entered text, or nothing when the
 * dialog is cancelled or not shown.
 */
#include "platform/ui/input_query.h"

#include "platform/ui/task_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<QString> InputQuery(QWidget* owner, const QString& caption, const QString& prompt, const QString& initial)
{
    // An ending program asks nobody.
    if (TaskDialogsEnded()) return std::nullopt;
    // The dialog lives on the stack and every control is parented to it, so all of them are
    // destroyed when the function returns.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(prompt, &dialog));
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setMaxLength(255);
    edit->selectAll();
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setFixedWidth(340);
    // 170 is half the fixed width of 340, so the dialog is centred horizontally on its owner; its
    // height comes from the size hint.
    if (owner) dialog.move(owner->geometry().center() - QPoint(170, dialog.sizeHint().height() / 2));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The text is read while the dialog, and so the edit, still exists.
    return edit->text();
}
