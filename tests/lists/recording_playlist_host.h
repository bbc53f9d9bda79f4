#pragma once

#include "lists/playlist_host.h"

#include <QStringList>
#include <optional>
#include <utility>

// A player that the tests steer and that remembers what the playlist asked of it.
class TRecordingPlaylistHost : public IPlaylistHost {
public:
    // Values returned as is by the matching query overrides. The test sets them before driving the
    // playlist.
    bool mediaLoaded = false;
    bool dvdMode = false;
    bool streamPlaying = false;
    bool playFilesInFolder = false;

    // Paths passed to PlayFile, in call order.
    QStringList played;
    // Counts of CloseClearNotCenter and RecentFileRemoved calls.
    int closed = 0;
    int recentFileRemoved = 0;
    // Empty until the first SetPreviousNextEnabled call, so a test can tell "never set" from both
    // buttons being off. Each call overwrites it.
    std::optional<std::pair<bool, bool>> previousNext;
    // One entry per AddStations call, holding the added stations and the selectLast flag.
    std::vector<std::pair<std::vector<TStation>, bool>> stations;
    // Descriptions passed to ReportWriteFailure, in call order.
    QStringList writeFailures;

    bool MediaLoaded() const override { return mediaLoaded; }
    bool DvdMode() const override { return dvdMode; }
    bool StreamPlaying() const override { return streamPlaying; }
    bool PlayFilesInFolder() const override { return playFilesInFolder; }
    void PlayFile(const QString& path) override { played << path; }
    void CloseClearNotCenter() override { ++closed; }
    void RecentFileRemoved() override { ++recentFileRemoved; }
    void SetPreviousNextEnabled(bool previous, bool next) override { previousNext = {previous, next}; }
    void AddStations(const std::vector<TStation>& added, bool selectLast) override { stations.push_back({added, selectLast}); }
    void ShowTagEditor(const QString&) override {}
    void ShowFileInformation(const QString&) override {}
    bool FileInformationAvailable() const override { return true; }
    QString MediaFilesFilter() const override { return {}; }
    void ReportWriteFailure(const QString& description) override { writeFailures << description; }
};
