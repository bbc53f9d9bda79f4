#pragma once

#include "platform/graph/result_codes.h"

#include <QString>
#include <QStringList>
#include <optional>

// Where a DVD is: its title (0 in a menu) and the time in that title.
struct TDvdLocation {
    int title = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// What the Bookmarks window asks of the player and the playlist. Every call comes on the UI
// thread.
class IBookmarkHost {
public:
    virtual ~IBookmarkHost() = default;

    virtual bool MediaLoaded() const = 0;
    virtual bool DvdMode() const = 0;
    virtual bool StreamPlaying() const = 0;
    virtual qint64 PositionMs() const = 0;
    // The now-playing playlist row's full path; empty when no row is current.
    virtual QString NowPlayingPath() const = 0;
    virtual QStringList PlaylistPaths() const = 0;
    // Makes the row current and selected and opens its file.
    virtual void PlayPlaylistRow(int row) = 0;
    // Appends a row for the file and plays it as above.
    virtual void AppendAndPlay(const QString& path) = 0;
    virtual void SeekTo(qint64 positionMs) = 0;

    // The DVD that was opened last (folder or drive), and its volume label when it has one.
    virtual QString CurrentDvdPath() const = 0;
    virtual void SetCurrentDvdPath(const QString& path) = 0;
    virtual QString VolumeLabel(const QString& path) const = 0;
    // Opens a DVD folder; false when it could not (the DVD opening has said why).
    virtual bool OpenDvd(const QString& path) = 0;
    virtual std::optional<TDvdLocation> DvdLocation() const = 0;
    virtual HResult SaveDvdState(const QString& stateFile) = 0;
    // Goes to the saved position of the open DVD and plays it there.
    virtual HResult RestoreDvdState(const QString& stateFile) = 0;
};
