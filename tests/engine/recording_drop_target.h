/*
 * A test double for the drop target interface. Each override appends one line naming the call and
 * its argument to log, so tests can compare the exact sequence of calls made.
 */
#pragma once

#include "engine/drop_target.h"

#include <QStringList>

// Records what a drop did, one line per call, and keeps a playlist count.
class TRecordingDropTarget : public IDropTarget {
public:
    QStringList log;
    int count = 0;

    // Clearing resets count to zero and each append adds one, so PlaylistCount reports the files
    // appended since the last clear.
    void ClearPlaylist() override { log << QStringLiteral("clear"); count = 0; }
    void AppendPlaylistFile(const QString& path) override { log << QStringLiteral("append ") + path; ++count; }
    int PlaylistCount() const override { return count; }
    void PlayPlaylistRow(int index) override { log << QStringLiteral("play %1").arg(index); }
    void PlayDvdFolder(const QString& folder) override { log << QStringLiteral("dvd ") + folder; }
    void ImportAsx(const QString& path) override { log << QStringLiteral("asx ") + path; }
    void ImportPls(const QString& path) override { log << QStringLiteral("pls ") + path; }
    void ImportM3u(const QString& path) override { log << QStringLiteral("m3u ") + path; }
    void ImportXspf(const QString& path) override { log << QStringLiteral("xspf ") + path; }
    void ImportCueSheet(const QString& path) override { log << QStringLiteral("cue ") + path; }
    void RefreshPreviousNext() override { log << QStringLiteral("refresh"); }
};
