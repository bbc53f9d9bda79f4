#pragma once

#include <QString>

// What the tag editor needs from the playlist and the player. The application implements it;
// every call comes on the UI thread.
class ITagEditorHost {
public:
    virtual ~ITagEditorHost() = default;

    virtual int PlaylistCount() const = 0;
    // -1 when no row is selected.
    virtual int SelectedRow() const = 0;
    virtual QString RowPath(int row) const = 0;
    virtual void SelectRow(int row) = 0;
    // The row's file is missing: its duration column says so.
    virtual void MarkRowMissing(int row) = 0;

    // Before the editor writes `path`: when it is the playing file, the player lets it go,
    // remembering its state and position. RestoreFile opens it again as it was.
    virtual void ReleaseFile(const QString& path) = 0;
    virtual void RestoreFile() = 0;

    // The main window stays on top of others (always on top or full screen).
    virtual bool MainWindowOnTop() const = 0;
};
