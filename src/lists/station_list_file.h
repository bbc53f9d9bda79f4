#pragma once

#include "lists/station.h"

#include <QString>
#include <optional>
#include <vector>

// The station list ("urllist" in the data folder): one station per line, name ";" address,
// UTF-16 LE with a byte-order mark and CRLF.

// The stations in file order (a line splits at its first ";"; empty lines are skipped), or
// nothing when the file cannot be read.
std::optional<std::vector<TStation>> LoadStationListFile(const QString& path);

// Names lose any ";" on the way out: the line splits at the first one, so a ";" kept in a name
// would move part of the name into the address when the file is read back.
bool SaveStationListFile(const QString& path, const std::vector<TStation>& stations, QString* error = nullptr);

// The list at start: the file's stations, or, when there is no file yet, the built-in default
// list, which is then written at once. `error` receives a failed write of the defaults, or an
// existing file that cannot be read (the list is then empty, and the caller should not save it
// over the file).
std::vector<TStation> LoadStationListOrDefaults(const QString& path, QString* error = nullptr);
