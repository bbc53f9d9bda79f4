/*
 * Turns dropped names into playlist content. Folders are scanned, files with drop extensions are
 * collected, shortcuts are followed one level, and other files are read as playlists, keeping
 * their files and stations in order. Files named directly or found by a scan gather in a set
 * sorted by NameOrderLess. Finish appends them after all files from shortcuts and playlists.
 */
#include "lists/playlist_drop.h"

#include "engine/folder_scan.h"
#include "engine/media_extensions.h"
#include "engine/name_order.h"
#include "lists/playlist_import.h"
#include "platform/desktop/shell_link.h"
#include "platform/store/local_name.h"

#include <QFileInfo>

#include <set>

namespace {

struct TNameOrder {
    bool operator()(const QString& a, const QString& b) const { return NameOrderLess(a, b); }
};

// Names that differ only in letter case are different files here, so both stay.
using TSortedNames = std::set<QString, TNameOrder>;

class TDropCollector {
public:
    void Add(const QString& name)
    {
        if (IsLocalFolder(name)) return ScanInto(name);
        const QString extension = FileExtension(name);
        if (IsDropExtension(extension)) {
            // The set keeps a name only once, even when a folder scan and the drop itself both
            // supply it.
            fSorted.insert(name);
        } else if (SpecialFileKind(extension) == TSpecialFile::Shortcut) {
            AddShortcutTarget(GetTarget(name));
        } else {
            Import(name);
        }
    }

    TPlaylistDrop Finish()
    {
        for (const QString& name : fSorted) fDrop.Files.push_back({name, QString()});
        // Moves the collected drop out, so the collector holds nothing useful after one call.
        return std::move(fDrop);
    }

private:
    void ScanInto(const QString& folder)
    {
        QStringList files;
        ScanFolder(folder, files);
        fSorted.insert(files.cbegin(), files.cend());
    }

    // A shortcut to a shortcut is not followed: two could point at each other.
    void AddShortcutTarget(const QString& target)
    {
        const QFileInfo info(target);
        if (target.isEmpty() || !info.exists()) return;
        if (info.isDir()) return ScanInto(target);
        if (IsDropExtension(FileExtension(target))) {
            // A file reached through a shortcut skips the sorted set and keeps its place in the
            // drop order.
            fDrop.Files.push_back({target, QString()});
            return;
        }
        Import(target);
    }

    void Import(const QString& name)
    {
        const auto kind = PlaylistKindOf(name, TExtensionMatch::LowerCase);
        // XSPF playlists and unknown extensions add nothing.
        if (!kind || *kind == TPlaylistKind::Xspf) return;
        TPlaylistImport import = ImportForPlaylist(name, *kind);
        fDrop.Files.insert(fDrop.Files.end(), import.Files.begin(), import.Files.end());
        // Each playlist's stations stay a separate group, with that playlist's own last-station
        // choice.
        if (!import.Stations.empty()) fDrop.Stations.push_back({std::move(import.Stations), import.SelectLastStation});
    }

    TSortedNames fSorted;
    TPlaylistDrop fDrop;
};

} // namespace

TPlaylistDrop CollectDroppedNames(const QStringList& names)
{
    TDropCollector collector;
    for (const QString& name : names) collector.Add(name);
    return collector.Finish();
}
