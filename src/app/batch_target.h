#pragma once

#include <QString>

// What opening names as a batch does to the player: the playlist, the radio catalog and the
// DVD player act on these calls. Called on the UI thread.
class IBatchTarget {
public:
    virtual ~IBatchTarget() = default;

    virtual void ClearPlaylist() = 0;
    virtual void AppendPlaylistFile(const QString& path) = 0;
    virtual int PlaylistCount() const = 0;
    // Selects row `index`, makes it current and plays it as a file.
    virtual void PlayPlaylistRow(int index) = 0;
    virtual void PlayDvdFolder(const QString& folder) = 0;
    // Playlist files: stations go to the radio catalog, existing local files to the playlist.
    virtual void ImportAsx(const QString& path) = 0;
    virtual void ImportPls(const QString& path) = 0;
    virtual void ImportM3u(const QString& path) = 0;
    virtual void ImportXspf(const QString& path) = 0;
};
