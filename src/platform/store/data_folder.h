#pragma once

#include <QString>

// The program's data folder: the user's data location followed by "/Ondarix"
// (normally ~/.local/share/Ondarix; XDG_DATA_HOME moves it).
QString DataFolderPath();

// Creates the data folder with every missing parent (a new account may have no ~/.local/share).
// Returns false when it still does not exist.
bool EnsureDataFolder();

// Full path of a file in the data folder.
QString DataFilePath(const QString& fileName);

// Removes the temporaries of interrupted atomic writes ("Options.ini.XXXXXX", "playlist.XXXXXX",
// ...) of the program's own files in the data folder; nothing else is touched. Only the one
// running instance may call it, as another's save may be under way.
void RemoveStaleTemporaryFiles();
