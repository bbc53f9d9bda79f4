#pragma once

#include "lists/media_entry.h"
#include "lists/station.h"
#include "platform/texts/named_texts.h"

#include <QString>
#include <optional>
#include <vector>

enum class TPlaylistKind { Pls, M3u, Asx, Xspf };

// Drops and the hand-over compare the extension in lower case; the Open Playlist commands
// compare it exactly as written, so "list.M3U" is no playlist to them.
enum class TExtensionMatch { LowerCase, Exact };

std::optional<TPlaylistKind> PlaylistKindOf(const QString& path, TExtensionMatch match);

// What one playlist file contributes: rows for the playlist and stations for the catalog.
struct TPlaylistImport {
    // Existing local files with their full paths and durations (durations from PLS only).
    std::vector<TMediaEntry> Files;
    std::vector<TStation> Stations;
    // M3U imports leave the catalog's selection on the last station they added.
    bool SelectLastStation = false;
    // An XSPF file that is not well-formed; what was found before the fault is kept above.
    std::optional<TTextName> Error;
};

// Playlist side: local files and stations (XSPF gives stations only). The caller decides which
// kinds it accepts. A file that cannot be read gives nothing.
TPlaylistImport ImportForPlaylist(const QString& path, TPlaylistKind kind);

// Catalog side: stations only.
TPlaylistImport ImportForCatalog(const QString& path, TPlaylistKind kind);
