#pragma once

#include <QString>

// What the playlist's popup commands may do at the moment.
struct TPlaylistCommandState {
    bool Play = false;
    bool Remove = false;
    bool RemoveAllExceptSelected = false;
    bool Clear = false;
    bool Refresh = false;
    bool SavePlaylist = false;
    bool GetPlaybackTime = false;
    bool FileMetadata = false;
    bool FileLocation = false;
    bool FileInformation = false;

    bool operator==(const TPlaylistCommandState&) const = default;
};

struct TPlaylistSituation {
    int Count = 0;
    // -1 when no row is selected.
    int Selected = -1;
    int PlayingIndex = -1;
    bool MediaLoaded = false;
    bool StreamPlaying = false;
    // The selected row's file name.
    QString SelectedFileName;
};

TPlaylistCommandState PlaylistCommandState(const TPlaylistSituation& situation);

// Formats whose tags the tag editor handles, by lower-cased extension.
bool HasEditableTags(const QString& fileName);
