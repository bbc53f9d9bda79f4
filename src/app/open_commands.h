#pragma once

#include <QString>
#include <QStringList>

class IBatchTarget;

// The Open File(s) dialog's filter: the media patterns, then all files.
QString OpenDialogFilter();

// What Open File(s) does with the chosen files: stores the first file's folder as
// `OpenFilePath`; a first file that is a DVD's ".ifo" plays that DVD and nothing is added;
// otherwise every chosen file but ".ifo" ones is appended to the playlist and the first of them
// is played.
void OpenChosenFiles(const QStringList& files, IBatchTarget& target);

// What Open Folder does with the chosen folder: stores it as `OpenFolderPath`, empties the
// playlist, appends the media files of the folder and its subfolders (subfolders first) and
// plays the first. Nothing happens when no folder was chosen.
void OpenChosenFolder(const QString& folder, IBatchTarget& target);
