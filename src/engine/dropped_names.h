#pragma once

#include <QStringList>

class IDropTarget;

// Opens names dropped on the main window, in drop order. Folders are scanned and media files
// collected into a batch kept in name order without duplicates, which joins the playlist at
// the end; shortcut targets that are media files and the entries of playlist files join it at
// once. A DVD's ".ifo" file ends the drop: the batch so far joins the playlist, the names after
// it are not looked at, and the DVD plays. With `startPlayback` the playlist is emptied first
// and its first row plays afterwards.
void OpenDroppedNames(const QStringList& names, bool startPlayback, IDropTarget& target);
