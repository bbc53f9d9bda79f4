#pragma once

#include "lists/station.h"
#include "platform/texts/named_texts.h"

#include <QByteArray>
#include <optional>
#include <vector>

// XSPF playlists, read for the station list only: every track's location becomes a station
// named after the playlist's title.
struct TXspfStations {
    std::vector<TStation> Stations;
    // Set when the document is not well-formed; the stations found before the fault are kept.
    std::optional<TTextName> Error;
};

TXspfStations ReadXspfStations(const QByteArray& bytes);
