#pragma once

#include "app/window_on_first_use.h"
#include "engine/player.h"
#include "windows/tag_editor_host.h"

#include <optional>

class TMP3TagForm;
class TOndarixMainForm;
class TPlaylistForm;

// Where the tag editor meets the playlist and the player: it steps through the playlist's rows
// and the player lets the playing file go while the editor writes it. Opens the editor for the
// playlist's "File Metadata" and the main window's "Tag Editor". Everything runs on the UI thread.
class TTagEditorBridge : public ITagEditorHost {
public:
    TTagEditorBridge(TWindowOnFirstUse<TMP3TagForm>& editor, TPlaylistForm& playlist, TPlayer& player, const TOndarixMainForm& main);

    void ShowFor(const QString& path);
    // The main window's command: for the open file's now-playing row, not over the full-screen
    // video and only while the audio panel shows; the row is selected first.
    void miaTagEditorExecute();

    int PlaylistCount() const override;
    int SelectedRow() const override;
    QString RowPath(int row) const override;
    void SelectRow(int row) override;
    void MarkRowMissing(int row) override;
    void ReleaseFile(const QString& path) override;
    void RestoreFile() override;
    bool MainWindowOnTop() const override;

private:
    TWindowOnFirstUse<TMP3TagForm>& fEditor;
    TPlaylistForm& fPlaylist;
    TPlayer& fPlayer;
    const TOndarixMainForm& fMain;
    std::optional<TPlayer::TReleasedFile> fReleased;
};
