#pragma once

#include <QString>

// What dropping names on the main window does to the rest of the player. The playlist, the
// radio catalog and the DVD player implement these calls; called on the UI thread.
class IDropTarget {
public:
    virtual ~IDropTarget() = default;

    virtual void ClearPlaylist() = 0;
    virtual void AppendPlaylistFile(const QString& path) = 0;
    virtual int PlaylistCount() const = 0;
    // Selects row `index`, makes it current and plays it as a file.
    virtual void PlayPlaylistRow(int index) = 0;
    // Plays the DVD in `folder` and remembers the folder as the last DVD.
    virtual void PlayDvdFolder(const QString& folder) = 0;
    // Playlist files: stations go to the radio catalog, existing local files to the playlist.
    virtual void ImportAsx(const QString& path) = 0;
    virtual void ImportPls(const QString& path) = 0;
    virtual void ImportM3u(const QString& path) = 0;
    virtual void ImportXspf(const QString& path) = 0;
    // A CUE sheet: the audio file it describes joins the playlist.
    virtual void ImportCueSheet(const QString& path) = 0;
    // The playlist changed without playback starting: while a medium is loaded, Previous, Next
    // and the taskbar buttons follow the new playlist.
    virtual void RefreshPreviousNext() = 0;
};
