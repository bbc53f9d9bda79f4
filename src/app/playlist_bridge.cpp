/*
 * Connects the playlist window and the player in both directions, with the constructor registering
 * this object on each side so each can reach the other through it. Most methods forward one call
 * to one side. The rest add their own logic: choosing the row to resume from the stored recent
 * file, finding a file's row by its full path before appending it, and reporting failed imports in
 * an error dialog. Hooks set from outside (the radio catalog, the tag editor, file information and
 * the cue-sheet hook) do nothing while they are unset.
 */
#include "app/playlist_bridge.h"

#include "app/open_commands.h"
#include "engine/player.h"
#include "lists/cue_audio_file.h"
#include "lists/playlist_form.h"
#include "lists/playlist_model.h"
#include "lists/url_form.h"
#include "platform/store/local_name.h"
#include "platform/store/settings_store.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"

#include <QAction>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcBridge, "ondarix.playlist")
const QString kGlobal = QStringLiteral("Global");
} // namespace

TPlaylistBridge::TPlaylistBridge(TPlaylistForm& playlist, TPlayer& player, const QAction& mediaInfoCommand, QWidget* dialogOwner)
    : fPlaylist(playlist), fPlayer(player), fMediaInfoCommand(mediaInfoCommand), fDialogOwner(dialogOwner)
{
    // From here on the player reaches the playlist through this object, and the playlist reaches
    // its host the same way.
    fPlayer.SetPlaylist(*this);
    fPlaylist.SetHost(this);
}

// The playlist window may be gone by now: nothing is asked of it here.
TPlaylistBridge::~TPlaylistBridge() = default;

void TPlaylistBridge::PrepareResume()
{
    // Resume is only turned on when a row's full path equals the stored recent file, and that row
    // is selected. For example, a stored file at row 2 selects row 2 and sets SetResume(true). An
    // empty stored name or no match sets it false.
    const QString recent = LocalNameFromStored(ReadSetting(kGlobal, QStringLiteral("RecentFile")));
    const TPlaylistModel& rows = fPlaylist.Model();
    for (int row = 0; !recent.isEmpty() && row < rows.Count(); ++row) {
        if (rows.FullPath(row) != recent) continue;
        fPlaylist.SelectRow(row);
        fPlayer.SetResume(true);
        return;
    }
    fPlayer.SetResume(false);
}

void TPlaylistBridge::PlayListedFile(const QString& path)
{
    // The row of this very file: another folder's file of the same name is another file.
    const TPlaylistModel& rows = fPlaylist.Model();
    for (int row = 0; row < rows.Count(); ++row)
        if (rows.FullPath(row) == path) return fPlaylist.PlayRow(row);
    // rows refers to the live model, so Count() read after AppendFile includes the new row, and
    // Count() - 1 is that row.
    fPlaylist.AppendFile(path);
    fPlaylist.PlayRow(rows.Count() - 1);
}

int TPlaylistBridge::Count() const { return fPlaylist.Model().Count(); }
int TPlaylistBridge::PlayingIndex() const { return fPlaylist.PlayingIndex(); }
QString TPlaylistBridge::FullPath(int row) const { return fPlaylist.Model().FullPath(row); }
void TPlaylistBridge::SetDuration(int row, const QString& duration) { fPlaylist.SetDuration(row, duration); }
void TPlaylistBridge::PlayRow(int row) { fPlaylist.PlayRow(row); }

void TPlaylistBridge::SetPlayingRow(int row)
{
    // Selection and the playing index are set together, and ClearPlayingRow resets both to -1.
    fPlaylist.SelectRow(row);
    fPlaylist.SetPlayingIndex(row);
}
void TPlaylistBridge::ReplaceByFile(const QString& fullPath) { fPlaylist.ReplaceByFile(fullPath); }

void TPlaylistBridge::ClearPlayingRow()
{
    fPlaylist.SetPlayingIndex(-1);
    fPlaylist.SelectRow(-1);
}

void TPlaylistBridge::RefreshPreviousNext() { fPlaylist.UpdatePreviousNext(); }

bool TPlaylistBridge::MediaLoaded() const { return fPlayer.MediaLoaded(); }
bool TPlaylistBridge::StreamPlaying() const { return fPlayer.StreamPlaying(); }
// Only the exact stored text "True" counts as on; a missing or other value means off.
bool TPlaylistBridge::PlayFilesInFolder() const { return ReadSetting(kGlobal, QStringLiteral("PlayFolder")) == u"True"; }
void TPlaylistBridge::PlayFile(const QString& path) { fPlayer.PlayFile(path); }
void TPlaylistBridge::CloseClearNotCenter() { fPlayer.CloseClearNotCenter(); }
void TPlaylistBridge::RecentFileRemoved() { fPlayer.SetResume(false); }
void TPlaylistBridge::SetPreviousNextEnabled(bool previous, bool next) { fPlayer.SetPreviousNextEnabled(previous, next); }

void TPlaylistBridge::AddStations(const std::vector<TStation>& stations, bool selectLast)
{
    // Stations found while no catalog is set are logged and dropped, not kept for later.
    if (fCatalog) fCatalog->AppendStations(stations, selectLast);
    else qCWarning(lcBridge) << stations.size() << "stations found before the radio catalog exists";
}
void TPlaylistBridge::ShowTagEditor(const QString& path)
{
    // With no tag editor hook set, the request is ignored.
    if (fTagEditor) fTagEditor(path);
}
void TPlaylistBridge::ShowFileInformation(const QString& path)
{
    if (fFileInformation) fFileInformation(path);
}
// File information counts as available exactly while the media-info command is visible.
bool TPlaylistBridge::FileInformationAvailable() const { return fMediaInfoCommand.isVisible(); }
QString TPlaylistBridge::MediaFilesFilter() const { return OpenDialogFilter(); }

void TPlaylistBridge::ReportWriteFailure(const QString& description)
{
    ShowOndarixTaskDialog(fDialogOwner, QMessageBox::Ok, description, QStringLiteral("Cannot save the playlist"), TTaskDialogIcon::Error);
}

void TPlaylistBridge::ClearPlaylist() { fPlaylist.ClearPlaylistFiles(); }
void TPlaylistBridge::AppendPlaylistFile(const QString& path) { fPlaylist.AppendFile(path); }
int TPlaylistBridge::PlaylistCount() const { return Count(); }
void TPlaylistBridge::PlayPlaylistRow(int index) { fPlaylist.PlayRow(index); }
void TPlaylistBridge::PlayStreamAddress(const QString& address) { fPlayer.PlayURL(address); }
bool TPlaylistBridge::DvdMode() const { return fPlayer.DvdMode(); }
void TPlaylistBridge::PlayDvdFolder(const QString& folder) { fPlayer.PlayDVD(folder); }
void TPlaylistBridge::ImportAsx(const QString& path) { Import(path, TPlaylistKind::Asx); }
void TPlaylistBridge::ImportPls(const QString& path) { Import(path, TPlaylistKind::Pls); }
void TPlaylistBridge::ImportM3u(const QString& path) { Import(path, TPlaylistKind::M3u); }
void TPlaylistBridge::ImportXspf(const QString& path) { Import(path, TPlaylistKind::Xspf); }

// A sheet opens its audio file, which plays with the sheet's tracks in the Tracks menu.
void TPlaylistBridge::ImportCueSheet(const QString& path)
{
    const QString audio = CueSheetAudioFile(path);
    // An empty audio name means the sheet gave no usable file: the error dialog names the sheet's
    // path and nothing is appended.
    if (audio.isEmpty()) {
        ShowOndarixTaskDialog(fDialogOwner, QMessageBox::Ok, path, NamedText("SInvalidContent"), TTaskDialogIcon::Error);
        return;
    }
    // The hook receives the audio file and the sheet before the audio file joins the playlist.
    if (fCueSheetOpened) fCueSheetOpened(audio, path);
    fPlaylist.AppendFile(audio);
}

void TPlaylistBridge::Import(const QString& path, TPlaylistKind kind)
{
    // ImportPlaylist yields an error's text name only on failure, and that name is looked up for
    // the dialog; a successful import shows nothing.
    if (const auto error = fPlaylist.ImportPlaylist(path, kind))
        ShowOndarixTaskDialog(fDialogOwner, QMessageBox::Ok, path, NamedText(*error), TTaskDialogIcon::Error);
}
