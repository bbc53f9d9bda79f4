#include "app/bookmark_bridge.h"

#include "engine/player.h"
#include "lists/playlist_form.h"
#include "lists/playlist_model.h"

#include <QLoggingCategory>
#include <QStorageInfo>

namespace {
Q_LOGGING_CATEGORY(lcBookmarkBridge, "ondarix.bookmarks")
}

bool TBookmarkBridge::MediaLoaded() const { return fPlayer.MediaLoaded(); }
qint64 TBookmarkBridge::PositionMs() const { return fPlayer.PositionMs(); }

QString TBookmarkBridge::NowPlayingPath() const
{
    const int row = fPlaylist.PlayingIndex();
    return row >= 0 && row < fPlaylist.Model().Count() ? fPlaylist.Model().FullPath(row) : QString();
}

QStringList TBookmarkBridge::PlaylistPaths() const
{
    QStringList paths;
    const TPlaylistModel& rows = fPlaylist.Model();
    for (int row = 0; row < rows.Count(); ++row) paths << rows.FullPath(row);
    return paths;
}

void TBookmarkBridge::PlayPlaylistRow(int row) { fPlaylist.PlayRow(row); }

void TBookmarkBridge::AppendAndPlay(const QString& path)
{
    fPlaylist.AppendFile(path);
    fPlaylist.PlayRow(fPlaylist.Model().Count() - 1);
}

void TBookmarkBridge::SeekTo(qint64 positionMs) { fPlayer.SeekTo(positionMs); }
void TBookmarkBridge::PlayPauseCommand() { fPlayer.PlayPauseCommand(); }

QString TBookmarkBridge::VolumeLabel(const QString& path) const
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.name() : QString();
}

bool TBookmarkBridge::OpenDvd(const QString& path)
{
    qCInfo(lcBookmarkBridge) << "DVD playback is not available; not opening" << path;
    return false;
}

HResult TBookmarkBridge::SaveDvdState(const QString&) { return hr::E_NOTIMPL; }
HResult TBookmarkBridge::RestoreDvdState(const QString&) { return hr::E_NOTIMPL; }
