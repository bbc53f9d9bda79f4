#pragma once

#include "lists/media_entry.h"
#include "lists/station.h"

#include <QByteArray>
#include <QString>
#include <vector>

// PLS playlists: an INI text with the section "playlist" holding NumberOfEntries, then File<i>,
// Title<i>, Length<i> for i = 1..N, then Version=2.

// Entries 1..NumberOfEntries that have a File key, in number order. Paths are as written (the
// importer resolves relative ones); Length gives the duration, where -1 or any negative or
// non-numeric value means unknown.
std::vector<TMediaEntry> ReadPlsMedia(const QByteArray& bytes);

// Entries whose File is a network address ("://"), with their Title as the name.
std::vector<TStation> ReadPlsStations(const QByteArray& bytes);

// The file `existing` (empty for a new file) with the keys of `entries` written into it: keys
// already there are replaced in place, everything else stays, so saving three entries over a
// ten-entry file leaves File4.. behind while NumberOfEntries says 3.
QByteArray WritePlsMedia(const QByteArray& existing, const std::vector<TMediaEntry>& entries);
QByteArray WritePlsStations(const QByteArray& existing, const std::vector<TStation>& stations);

// The writers above applied to the file at `path`, which is replaced atomically.
bool SavePlsMedia(const QString& path, const std::vector<TMediaEntry>& entries, QString* error = nullptr);
bool SavePlsStations(const QString& path, const std::vector<TStation>& stations, QString* error = nullptr);
