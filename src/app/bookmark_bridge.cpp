/*
 * Serves the Bookmarks window by passing its calls to the player and the playlist form. It adds
 * only a row bounds check, a conversion of DVD time to hours, minutes and seconds, and the saving
 * and loading of DVD state files, with failures logged under "ondarix.bookmarks".
 */
#include "app/bookmark_bridge.h"

#include "engine/dvd_bookmark_state.h"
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
    // A negative or out-of-range playing row gives an empty path.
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
    // Plays whichever row is last after the append.
    fPlaylist.PlayRow(fPlaylist.Model().Count() - 1);
}

void TBookmarkBridge::SeekTo(qint64 positionMs) { fPlayer.SeekTo(positionMs); }

QString TBookmarkBridge::VolumeLabel(const QString& path) const
{
    const QStorageInfo volume(path);
    // An invalid volume gives an empty label.
    return volume.isValid() ? volume.name() : QString();
}

bool TBookmarkBridge::DvdMode() const { return fPlayer.DvdMode(); }
bool TBookmarkBridge::StreamPlaying() const { return fPlayer.StreamPlaying(); }
QString TBookmarkBridge::CurrentDvdPath() const { return fPlayer.DvdPath(); }
void TBookmarkBridge::SetCurrentDvdPath(const QString& path) { fPlayer.SetDvdPath(path); }

bool TBookmarkBridge::OpenDvd(const QString& path)
{
    // Success is judged by whether the player is in DVD mode after the call.
    fPlayer.PlayDVD(path);
    return fPlayer.DvdMode();
}

std::optional<TDvdLocation> TBookmarkBridge::DvdLocation() const
{
    const auto location = fPlayer.DvdLocation();
    if (!location) return std::nullopt;
    const qint64 seconds = location->timeMs / 1000;
    // Example: timeMs 3725000 gives 3725 s, which is 1 h, 2 min, 5 s; fractions of a second are
    // dropped.
    return TDvdLocation{location->title, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
}

HResult TBookmarkBridge::SaveDvdState(const QString& stateFile)
{
    const auto state = fPlayer.DvdState();
    // If the player has no DVD state, nothing is written and the wrong-state result is returned.
    if (!state) return hr::VFW_E_WRONG_STATE;
    QString error;
    if (!SaveDvdStateFile(stateFile, *state, &error)) {
        qCWarning(lcBookmarkBridge) << "the DVD state could not be saved to" << stateFile << error;
        return hr::E_FAIL;
    }
    return hr::S_OK;
}

HResult TBookmarkBridge::RestoreDvdState(const QString& stateFile)
{
    const auto state = LoadDvdStateFile(stateFile);
    if (!state) {
        qCWarning(lcBookmarkBridge) << "no DVD state in" << stateFile;
        // A missing or unreadable file leaves the player untouched; otherwise the player's own
        // result is returned.
        return hr::VFW_E_INVALIDMEDIATYPE;
    }
    return fPlayer.RestoreDvdState(*state);
}
