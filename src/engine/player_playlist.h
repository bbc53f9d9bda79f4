#pragma once

#include <QString>

// The playlist as the player steps through it: rows with full paths and a now-playing row.
// Every call comes on the UI thread.
class IPlayerPlaylist {
public:
    virtual ~IPlayerPlaylist() = default;

    virtual int Count() const = 0;
    // -1 when no row is current.
    virtual int PlayingIndex() const = 0;
    virtual QString FullPath(int row) const = 0;
    virtual void SetDuration(int row, const QString& duration) = 0;
    // Selects the row, makes it the now-playing one and has the player play its file.
    virtual void PlayRow(int row) = 0;
    // Selects the row and makes it the now-playing one without opening it: its file already
    // plays, joined to the one before.
    virtual void SetPlayingRow(int row) = 0;
    // One row for the file, selected and now-playing, not started.
    virtual void ReplaceByFile(const QString& fullPath) = 0;
    // No row is current any more and none selected.
    virtual void ClearPlayingRow() = 0;
    // Previous and Next follow the list; the answer comes back through the player.
    virtual void RefreshPreviousNext() = 0;
};
