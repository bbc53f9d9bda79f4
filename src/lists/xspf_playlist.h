#pragma once

#include "lists/station.h"
#include "platform/texts/named_texts.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <vector>

// XSPF playlists: every track's location becomes a station named after the playlist's title,
// except "file:" locations, which are local files for the playlist.
struct TXspfStations {
    std::vector<TStation> Stations;
    // The "file:" locations as written, in document order.
    QStringList LocalFiles;
    // Set when the document is not well-formed; the stations found before the fault are kept.
    std::optional<TTextName> Error;
};

TXspfStations ReadXspfStations(const QByteArray& bytes);
