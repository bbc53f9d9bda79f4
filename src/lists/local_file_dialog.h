#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Asks for existing files with Qt's own file dialog. That dialog cannot show a name that is not
// UTF-8 (Qt skips it), so the names of that kind in the folder shown are listed beneath it, as
// the user reads them; a double-click or Enter there chooses them. Returns local names (see
// platform/store/local_name.h); empty when the user cancels.
QStringList ChooseLocalFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

// Asks for an existing folder the same way; its subfolders with names that are not UTF-8 are
// listed beneath. Empty when the user cancels.
QString ChooseLocalFolder(QWidget* parent, const QString& caption, const QString& folder);

// The wildcard patterns of one name filter: "Media (*.mp3 *.ogg)" gives "*.mp3" and "*.ogg".
QStringList FilterPatterns(const QString& nameFilter);
