#pragma once

#include "app/batch_target.h"
#include "engine/player_playlist.h"
#include "lists/playlist_host.h"
#include "lists/playlist_import.h"

#include <functional>

class QAction;
class QWidget;
class TPlayer;
class TPlaylistForm;
class TUrlForm;

// Where the playlist window and the player meet: the player steps through the window's rows,
// the window reaches the player as its host, and names opened in a batch land in the window.
// Everything runs on the UI thread.
class TPlaylistBridge : public IPlayerPlaylist, public IPlaylistHost, public IBatchTarget {
public:
    // `dialogOwner` owns the messages shown for the window's reports; the playlist offers File
    // Information while the main window's `mediaInfoCommand` is visible.
    TPlaylistBridge(TPlaylistForm& playlist, TPlayer& player, const QAction& mediaInfoCommand, QWidget* dialogOwner);
    ~TPlaylistBridge() override;

    // First show without a name to open: the remembered last file, when the playlist holds it,
    // is selected and the first Play resumes it.
    void PrepareResume();
    // What "File Metadata" opens.
    void SetTagEditor(std::function<void(const QString& path)> open) { fTagEditor = std::move(open); }
    // Plays the playlist's row of the file, or the file appended as a new row.
    void PlayListedFile(const QString& path);
    // Where the playlist's "File Information" goes; the window is made after this bridge.
    void SetFileInformationHandler(std::function<void(const QString&)> handler) { fFileInformation = std::move(handler); }
    // Where the stations of imported playlists go; created after the bridge.
    void SetCatalog(TUrlForm* catalog) { fCatalog = catalog; }

    // IPlayerPlaylist
    int Count() const override;
    int PlayingIndex() const override;
    QString FullPath(int row) const override;
    void SetDuration(int row, const QString& duration) override;
    void PlayRow(int row) override;
    void SetPlayingRow(int row) override;
    void ReplaceByFile(const QString& fullPath) override;
    void ClearPlayingRow() override;
    void RefreshPreviousNext() override;
    void PlayStreamAddress(const QString& address) override;

    // IPlaylistHost
    bool MediaLoaded() const override;
    bool DvdMode() const override;
    bool StreamPlaying() const override;
    bool PlayFilesInFolder() const override;
    void PlayFile(const QString& path) override;
    void CloseClearNotCenter() override;
    void RecentFileRemoved() override;
    void SetPreviousNextEnabled(bool previous, bool next) override;
    void AddStations(const std::vector<TStation>& stations, bool selectLast) override;
    void ShowTagEditor(const QString& path) override;
    void ShowFileInformation(const QString& path) override;
    bool FileInformationAvailable() const override;
    QString MediaFilesFilter() const override;
    void ReportWriteFailure(const QString& description) override;

    // IBatchTarget
    void ClearPlaylist() override;
    void AppendPlaylistFile(const QString& path) override;
    int PlaylistCount() const override;
    void PlayPlaylistRow(int index) override;
    void PlayDvdFolder(const QString& folder) override;
    void ImportAsx(const QString& path) override;
    void ImportPls(const QString& path) override;
    void ImportM3u(const QString& path) override;
    void ImportXspf(const QString& path) override;
    void ImportCueSheet(const QString& path) override;
    // Told the audio file and the sheet of every cue sheet opened, so the file plays with the
    // sheet's tracks.
    void OnCueSheetOpened(std::function<void(const QString& audioFile, const QString& sheet)> opened) { fCueSheetOpened = std::move(opened); }

private:
    void Import(const QString& path, TPlaylistKind kind);

    TPlaylistForm& fPlaylist;
    TPlayer& fPlayer;
    const QAction& fMediaInfoCommand;
    QWidget* fDialogOwner;
    std::function<void(const QString&, const QString&)> fCueSheetOpened;
    std::function<void(const QString&)> fFileInformation;
    std::function<void(const QString& path)> fTagEditor;
    TUrlForm* fCatalog = nullptr;
};
