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
