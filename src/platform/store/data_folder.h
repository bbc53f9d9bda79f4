#pragma once

#include <QString>

// The program's data folder: the user's data location followed by "/Ondarix"
// (normally ~/.local/share/Ondarix; XDG_DATA_HOME moves it).
QString DataFolderPath();

// Creates the data folder (one level, as the parent must exist) when it is missing.
// Returns false when it still does not exist.
bool EnsureDataFolder();

// Full path of a file in the data folder.
QString DataFilePath(const QString& fileName);
