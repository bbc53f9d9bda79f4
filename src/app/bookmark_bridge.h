/*
 * Declares the adapter through which the Bookmarks window reaches the player and the playlist form
 * behind the IBookmarkHost interface. It holds both by reference and does not own them, so both
 * must outlive it, and it keeps no state of its own.
 */
#pragma once

#include "windows/bookmark_host.h"

class TPlayer;
class TPlaylistForm;

// The Bookmarks window's view of the player and the playlist.
class TBookmarkBridge : public IBookmarkHost {
public:
    TBookmarkBridge(TPlayer& player, TPlaylistForm& playlist) : fPlayer(player), fPlaylist(playlist) {}

    bool MediaLoaded() const override;
    bool DvdMode() const override;
    bool StreamPlaying() const override;
    qint64 PositionMs() const override;
    QString NowPlayingPath() const override;
    QStringList PlaylistPaths() const override;
    void PlayPlaylistRow(int row) override;
    void AppendAndPlay(const QString& path) override;
    void SeekTo(qint64 positionMs) override;

    QString CurrentDvdPath() const override;
    void SetCurrentDvdPath(const QString& path) override;
    QString VolumeLabel(const QString& path) const override;
    bool OpenDvd(const QString& path) override;
    // Whole hours, minutes and seconds within the current DVD title, or nothing when the player
    // reports no location.
    std::optional<TDvdLocation> DvdLocation() const override;
    HResult SaveDvdState(const QString& stateFile) override;
    HResult RestoreDvdState(const QString& stateFile) override;

private:
    TPlayer& fPlayer;
    TPlaylistForm& fPlaylist;
};
