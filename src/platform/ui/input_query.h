#pragma once

#include <QString>
#include <optional>

class QWidget;

// The program's input dialog: a caption, one prompt, one edit field of at most 255 characters
// pre-filled with `initial` and fully selected, OK (default) and Cancel, centred on its owner.
// The value when OK was pressed, nothing on Cancel.
std::optional<QString> InputQuery(QWidget* owner, const QString& caption, const QString& prompt, const QString& initial);
