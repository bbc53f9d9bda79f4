#pragma once

#include "lists/media_entry.h"
#include "lists/station.h"

#include <QStringList>
#include <vector>

// What names dropped on the playlist window add, in the order they join the lists.
struct TPlaylistDrop {
    struct TStations {
        std::vector<TStation> Stations;
        bool SelectLast = false;
    };

    // First the rows that join at once (shortcut targets, entries of dropped playlists) in drop
    // order, then the collected media files in name order without duplicates.
    std::vector<TMediaEntry> Files;
    // The stations of each dropped playlist, in drop order.
    std::vector<TStations> Stations;
};

// Folders are scanned and media files collected; shortcuts are followed once; ".asx", ".pls"
// and ".m3u" files are imported (extension in any case); everything else is ignored.
TPlaylistDrop CollectDroppedNames(const QStringList& names);
