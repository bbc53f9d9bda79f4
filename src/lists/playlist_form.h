#pragma once

#include "lists/playlist_import.h"
#include "platform/ui/ondarix_form.h"

#include <QStringList>
#include <functional>
#include <optional>

class IPlaylistHost;
class TPlaylistCommands;
class TPlaylistModel;
class TPlaylistView;
struct TPlaylistCommandState;

// The "Playlist" window and the playlist itself: the rows, the selected row and the now-playing
// index, which the player reads and changes through the operations below. Created once at start
// (the persisted list is loaded then) and only shown and hidden afterwards; the list is saved
// again when the window is destroyed at exit. Everything runs on the UI thread.
class TPlaylistForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TPlaylistForm(QWidget* parent = nullptr);
    ~TPlaylistForm() override;

    // The player side. Until it is set nothing is open and nothing plays. It must outlive the
    // window or be replaced (nullptr restores the idle one).
    void SetHost(IPlaylistHost* host);

    TPlaylistModel& Model() const { return *fModel; }
    TPlaylistCommands& Commands() const { return *fCommands; }
    TPlaylistView& View() const { return *fView; }

    int SelectedIndex() const;
    // -1 or an index outside the rows clears the selection.
    void SelectRow(int row);
    int PlayingIndex() const;
    void SetPlayingIndex(int row);

    // Operations of the player.
    void AppendFile(const QString& fullPath);
    // Selects the row, makes it the now-playing one and hands its file to the player.
    void PlayRow(int row);
    // The row after (before) the now-playing one; false when there is none.
    bool PlayNext();
    bool PlayPrevious();
    // One row for the file, selected and now-playing (not started).
    void ReplaceByFile(const QString& fullPath);
    void SetDuration(int row, const QString& duration);
    // Empties the list and writes the persisted list empty, whatever the automatic saving says,
    // once the event loop runs again: the medium opened next does not wait for the disk.
    void ClearPlaylistFiles();
    // Previous and Next follow the list (see PreviousNextRule).
    void UpdatePreviousNext();
    // The playlist side of a playlist file: existing local files become rows, stations go to the
    // catalog. Returns the reader's error (XSPF that is not well-formed).
    std::optional<TTextName> ImportPlaylist(const QString& path, TPlaylistKind kind);

    // What the commands do once their dialogs have answered.
    void AddFiles(const QStringList& files);
    void AddFolder(const QString& folder);
    void AddDroppedNames(const QStringList& names);
    void OpenPlaylist(const QString& path);
    void SavePlaylistAs(const QString& path, TPlaylistKind kind);
    // One step of dragging the selected row.
    void MoveSelected(bool up);

    bool RememberItems() const;
    // Writes the rows of existing files to the persisted list, or the list empty while
    // "Save Playlist Automatically" is off.
    void SavePersistedList();
    // Replaces the rows with the persisted list's (files that exist) while the command is on.
    void LoadPersistedList();

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ConnectCommands();
    void Connect(QAction* action, void (TPlaylistForm::*handler)());
    // Runs a handler; nothing it throws leaves the event handler.
    void Guarded(const char* what, const std::function<void()>& work);
    TPlaylistCommandState CommandState() const;
    void UpdateCommandState();
    void ApplyPreviousNext(bool afterMove);
    // Appended rows: the persisted list follows, and Previous and Next while a medium is open.
    void RowsAppended();
    bool FileOpen() const;
    void ForgetRecentFile();
    void WritePersistedList(const std::vector<TMediaEntry>& rows);
    // True when the row's file exists; otherwise the row is marked missing and the user told.
    bool CheckRowFile(int row);

    void mipOpenClick();
    void mipRemoveClick();
    void mipLeaveClick();
    void mipClearClick();
    void mipRefreshClick();
    void mipAddFilesClick();
    void mipAddFolderClick();
    void mipOpenPLClick();
    void mipSavePLClick();
    void mipRememberItemsClick();
    void miGetPlayTimeClick();
    void mipTagEditorClick();
    void miFileLocationClick();
    void mipMediaInfoClick();

    IPlaylistHost* fHost;
    TPlaylistModel* fModel;
    TPlaylistView* fView;
    TPlaylistCommands* fCommands;
    // An emptied list waits to be written until the event loop runs again; any write before
    // then supersedes it.
    bool fEmptyListPending = false;
};
