/*
 * Implements the tag editor's host interface by forwarding to the playlist form, its model, the
 * player and the main window. The editor window is made on first use. The constructor registers a
 * callback that gives the form this bridge as its host when it is made. ReleaseFile and
 * RestoreFile work as a pair: the released file is kept until RestoreFile hands it back once.
 */
#include "app/tag_editor_bridge.h"

#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/main_commands.h"
#include "app/ondarix_main_form.h"
#include "lists/playlist_form.h"
#include "lists/playlist_model.h"
#include "windows/mp3_tag_form.h"

#include <QAction>

TTagEditorBridge::TTagEditorBridge(TWindowOnFirstUse<TMP3TagForm>& editor, TPlaylistForm& playlist, TPlayer& player, const TOndarixMainForm& main)
    : fEditor(editor), fPlaylist(playlist), fPlayer(player), fMain(main)
{
    // The form may not exist yet, so the host is handed over from the creation callback.
    fEditor.WhenMade([this](TMP3TagForm& form) { form.SetHost(this); });
}

void TTagEditorBridge::ShowFor(const QString& path) { fEditor.Get().ShowFor(path); }

void TTagEditorBridge::miaTagEditorExecute()
{
    const int playing = fPlaylist.PlayingIndex();
    // Nothing happens without loaded media or with a playing index outside the model, e.g. -1 when
    // no row is playing.
    if (!fPlayer.MediaLoaded() || playing < 0 || playing >= fPlaylist.Model().Count()) return;
    // Full-screen video or a hidden audio panel also makes the command do nothing.
    if (fMain.Commands().Action(TCommandId::miaFullScreen)->isChecked() || !fMain.ControlPanel().sPanel4->isVisible()) return;
    fPlaylist.SelectRow(playing);
    ShowFor(fPlaylist.Model().FullPath(playing));
}

int TTagEditorBridge::PlaylistCount() const { return fPlaylist.Model().Count(); }
int TTagEditorBridge::SelectedRow() const { return fPlaylist.SelectedIndex(); }
QString TTagEditorBridge::RowPath(int row) const { return fPlaylist.Model().FullPath(row); }
void TTagEditorBridge::SelectRow(int row) { fPlaylist.SelectRow(row); }
// "(!)" in the duration column marks the row's file as missing.
void TTagEditorBridge::MarkRowMissing(int row) { fPlaylist.SetDuration(row, QStringLiteral("(!)")); }

void TTagEditorBridge::ReleaseFile(const QString& path) { fReleased = fPlayer.ReleaseFile(path); }

void TTagEditorBridge::RestoreFile()
{
    // std::exchange clears the stored file before restoring it, so a second RestoreFile does
    // nothing.
    if (const auto released = std::exchange(fReleased, std::nullopt)) fPlayer.RestoreFile(*released);
}

bool TTagEditorBridge::MainWindowOnTop() const
{
    // The main window counts as on top both in always-on-top mode and in full screen.
    return fMain.Commands().Action(TCommandId::miaAlwaysOnTop)->isChecked() || fMain.Commands().Action(TCommandId::miaFullScreen)->isChecked();
}
