/*
 * Creates the playlist window's actions. Each action gets a name and its keys and is attached to
 * the window, so its keys fire while that window is active. All actions except CloseWindow are
 * then grouped into a popup menu with separators. Retranslate sets every caption, and Apply
 * enables or disables the actions from a TPlaylistCommandState. The window is the Qt parent of the
 * actions, the menu and this object.
 */
#include "lists/playlist_commands.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// WindowShortcut limits each key to the window the action is added to and that window's children.
// The object name lets the action be looked up by name.
QAction* MakeAction(QWidget& window, const char* name, const QList<QKeySequence>& keys = {})
{
    auto* action = new QAction(&window);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

} // namespace

TPlaylistCommands::TPlaylistCommands(QWidget& window)
    : QObject(&window),
      mipOpen(MakeAction(window, "mipOpen", {Qt::Key_Return, Qt::Key_Enter})),
      mipRemove(MakeAction(window, "mipRemove", {Qt::Key_Delete})),
      mipLeave(MakeAction(window, "mipLeave", {Qt::CTRL | Qt::Key_Delete})),
      mipClear(MakeAction(window, "mipClear")),
      mipRefresh(MakeAction(window, "mipRefresh")),
      mipAddFiles(MakeAction(window, "mipAddFiles", {Qt::Key_Insert})),
      mipAddFolder(MakeAction(window, "mipAddFolder", {Qt::CTRL | Qt::Key_Insert})),
      mipOpenPL(MakeAction(window, "mipOpenPL")),
      mipSavePL(MakeAction(window, "mipSavePL")),
      mipRememberItems(MakeAction(window, "mipRememberItems")),
      miGetPlayTime(MakeAction(window, "miGetPlayTime", {Qt::Key_F4})),
      mipTagEditor(MakeAction(window, "mipTagEditor", {Qt::CTRL | Qt::Key_T})),
      miFileLocation(MakeAction(window, "miFileLocation", {Qt::CTRL | Qt::Key_F})),
      mipMediaInfo(MakeAction(window, "mipMediaInfo", {Qt::Key_I})),
      CloseWindow(MakeAction(window, "CloseWindow", {Qt::Key_Escape, Qt::Key_L})),
      fPopup(new QMenu(&window))
{
    // Checkable, so the menu entry shows whether automatic saving is on.
    mipRememberItems->setCheckable(true);
    // The menu has four groups: playing and pruning, adding, playlist files, and file details.
    fPopup->addActions({mipOpen, mipRemove, mipLeave, mipClear, mipRefresh});
    fPopup->addSeparator();
    fPopup->addActions({mipAddFiles, mipAddFolder});
    fPopup->addSeparator();
    fPopup->addActions({mipOpenPL, mipSavePL, mipRememberItems});
    fPopup->addSeparator();
    fPopup->addActions({miGetPlayTime, mipTagEditor, miFileLocation, mipMediaInfo});
}

void TPlaylistCommands::Retranslate()
{
    mipOpen->setText(tr("Play"));
    mipRemove->setText(tr("Remove"));
    mipLeave->setText(tr("Remove all except selected file"));
    mipClear->setText(tr("Clear Playlist"));
    mipRefresh->setText(tr("Refresh Playlist"));
    mipAddFiles->setText(tr("Add File(s)..."));
    mipAddFolder->setText(tr("Add Folder..."));
    mipOpenPL->setText(tr("Open Playlist"));
    mipSavePL->setText(tr("Save Playlist As..."));
    mipRememberItems->setText(tr("Save Playlist Automatically"));
    miGetPlayTime->setText(tr("Get Playback Time"));
    mipTagEditor->setText(tr("File Metadata"));
    miFileLocation->setText(tr("File Location"));
    mipMediaInfo->setText(tr("File Information"));
    CloseWindow->setText(tr("Close"));
}

// Add Files, Add Folder, Open Playlist, Save Playlist Automatically and Close are not touched
// here, so they keep whatever enabled state they have.
void TPlaylistCommands::Apply(const TPlaylistCommandState& state)
{
    mipOpen->setEnabled(state.Play);
    mipRemove->setEnabled(state.Remove);
    mipLeave->setEnabled(state.RemoveAllExceptSelected);
    mipClear->setEnabled(state.Clear);
    mipRefresh->setEnabled(state.Refresh);
    mipSavePL->setEnabled(state.SavePlaylist);
    miGetPlayTime->setEnabled(state.GetPlaybackTime);
    mipTagEditor->setEnabled(state.FileMetadata);
    miFileLocation->setEnabled(state.FileLocation);
    mipMediaInfo->setEnabled(state.FileInformation);
}
