/*
 * Test double for IBatchTarget that records each call as one line, naming the action and its
 * argument, so a test can compare the whole call sequence. count serves as the playlist length
 * that PlaylistCount reports.
 */
#pragma once

#include "app/batch_target.h"

#include <QStringList>

// Records what opening names did, one line per call, and keeps a playlist count.
class TRecordingBatchTarget : public IBatchTarget {
public:
    QStringList log;
    int count = 0;
    // Playlist files add this many rows.
    int rowsPerList = 1;

    // Clearing resets count, as an emptied playlist holds no rows.
    void ClearPlaylist() override { log << QStringLiteral("clear"); count = 0; }
    void AppendPlaylistFile(const QString& path) override { log << QStringLiteral("append ") + path; ++count; }
    int PlaylistCount() const override { return count; }
    void PlayPlaylistRow(int index) override { log << QStringLiteral("play %1").arg(index); }
    void PlayDvdFolder(const QString& folder) override { log << QStringLiteral("dvd ") + folder; }
    void ImportAsx(const QString& path) override { Import(QStringLiteral("asx "), path); }
    void ImportPls(const QString& path) override { Import(QStringLiteral("pls "), path); }
    void ImportM3u(const QString& path) override { Import(QStringLiteral("m3u "), path); }
    void ImportXspf(const QString& path) override { Import(QStringLiteral("xspf "), path); }
    void ImportCueSheet(const QString& path) override { Import(QStringLiteral("cue "), path); }
    void RefreshPreviousNext() override { log << QStringLiteral("refresh"); }
    void PlayStreamAddress(const QString& address) override { log << QStringLiteral("stream ") + address; }

private:
    // Every import adds rowsPerList rows, whereas AppendPlaylistFile adds exactly one; setting
    // rowsPerList to 0 models a list file that adds nothing.
    void Import(const QString& kind, const QString& path) { log << kind + path; count += rowsPerList; }
};
