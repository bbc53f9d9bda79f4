#pragma once

#include "lists/station.h"

#include <QString>
#include <vector>

// What the playlist window needs from the player. The main window implements it and hands it
// over with TPlaylistForm::SetHost; every call comes on the UI thread.
class IPlaylistHost {
public:
    virtual ~IPlaylistHost() = default;

    // A file or a DVD is open in the media graph (a playing stream does not count).
    virtual bool MediaLoaded() const = 0;
    virtual bool DvdMode() const = 0;
    // A network stream plays.
    virtual bool StreamPlaying() const = 0;
    // The option "Play files in the folder": Previous and Next continue in the file's folder
    // past either end of the list.
    virtual bool PlayFilesInFolder() const = 0;

    // Opens and plays a local file. The playlist has made its row the now-playing one before.
    virtual void PlayFile(const QString& path) = 0;
    // Closes the open file without centring the window, as after Clear.
    virtual void CloseClearNotCenter() = 0;
    // The remembered last file ("RecentFile", already written empty) has left the playlist, so
    // there is nothing left for Play to resume.
    virtual void RecentFileRemoved() = 0;
    // Enables Previous and Next (buttons and commands) and refreshes the taskbar buttons.
    virtual void SetPreviousNextEnabled(bool previous, bool next) = 0;

    // Stations met in imported playlists, appended to the radio catalog. `selectLast` leaves the
    // catalog's selection on the last of them.
    virtual void AddStations(const std::vector<TStation>& stations, bool selectLast) = 0;

    virtual void ShowTagEditor(const QString& path) = 0;
    virtual void ShowFileInformation(const QString& path) = 0;
    // File Information is offered only where the main window offers it.
    virtual bool FileInformationAvailable() const = 0;
    // The Open File dialog's filter, which Add File(s) shares.
    virtual QString MediaFilesFilter() const = 0;

    // A list file could not be written (already logged); the user should learn of it.
    virtual void ReportWriteFailure(const QString& description) = 0;
};
