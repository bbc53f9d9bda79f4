/*
 * Reads and writes the catalog's station list as text lines of name, ";", address through the
 * shared line decoder and list encoder, and seeds the list with the built-in defaults on first
 * start.
 */
#include "lists/station_list_file.h"

#include "lists/default_stations.h"
#include "lists/list_file.h"
#include "lists/text_lines.h"
#include "platform/store/atomic_file.h"

#include <QFileInfo>

std::optional<std::vector<TStation>> LoadStationListFile(const QString& path)
{
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    std::vector<TStation> stations;
    for (const QString& line : DecodeTextLines(*bytes)) {
        if (line.isEmpty()) continue;
        const qsizetype separator = line.indexOf(u';');
        // A line without ";" becomes a station whose name is the whole line and whose address is
        // empty.
        if (separator < 0) stations.push_back({line, QString()});
        else stations.push_back({line.left(separator), line.mid(separator + 1)});
    }
    return stations;
}

bool SaveStationListFile(const QString& path, const std::vector<TStation>& stations, QString* error)
{
    QStringList lines;
    for (const TStation& station : stations) lines << QString(station.Name).remove(u';') + u';' + station.Address;
    return WriteFileAtomically(path, EncodeListFile(lines), error);
}

std::vector<TStation> LoadStationListOrDefaults(const QString& path, QString* error)
{
    // An existing but unreadable file gives an empty list and an error, and the defaults are never
    // written over it.
    if (QFileInfo::exists(path)) {
        if (auto stations = LoadStationListFile(path)) return *stations;
        if (error) *error = QStringLiteral("cannot read ") + path;
        return {};
    }
    std::vector<TStation> stations = DefaultStations();
    // A failed write still returns the defaults; only `error` reports it.
    SaveStationListFile(path, stations, error);
    return stations;
}
