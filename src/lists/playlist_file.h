#pragma once

#include "lists/media_entry.h"

#include <QString>
#include <vector>

// The persisted playlist ("playlist" in the data folder): one line per row, full path ";"
// duration column, UTF-16 LE with a byte-order mark and CRLF.

// Rows whose file exists, in file order; a missing-file marker "(!)" comes back as an empty
// duration. A line is split at its last ";", since durations never hold one and paths may.
// A missing or unreadable file gives no rows.
std::vector<TMediaEntry> LoadPlaylistFile(const QString& path);

// Writes the rows whose file exists (none: the file is written empty) and replaces the file
// atomically.
bool SavePlaylistFile(const QString& path, const std::vector<TMediaEntry>& rows, QString* error = nullptr);
