/*
 * Turns playlist files into rows and radio stations. ImportForPlaylist reads the file once and
 * passes the same bytes to the file reader and then the station reader for the given kind;
 * ImportForCatalog reads only the stations. File entries are resolved against the playlist's own
 * folder, kept only when they exist, and made absolute and clean. Only PLS entries can carry
 * durations; the other kinds give empty ones. PlaylistKindOf picks the kind from the last dot of
 * the file name, matched exactly or after lowering case.
 */
#include "lists/playlist_import.h"

#include "lists/asx_playlist.h"
#include "lists/m3u_playlist.h"
#include "lists/network_address.h"
#include "lists/pls_playlist.h"
#include "lists/text_lines.h"
#include "lists/xspf_playlist.h"
#include "platform/store/local_name.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Relative entries are relative to the playlist's own folder, which is what playlist makers
// mean by them; the process's current folder has nothing to do with the playlist.
std::optional<QString> ExistingFile(const QString& written, const QDir& playlistFolder)
{
    const QString entry = LocalPathOfEntry(written);
    // An entry that yields no local path is skipped.
    if (entry.isEmpty()) return std::nullopt;
    // For example, "music/a.mp3" in a playlist in "D:/lists" becomes "D:/lists/music/a.mp3".
    const QString path = QDir::isRelativePath(entry) ? playlistFolder.filePath(entry) : entry;
    if (!IsLocalFile(path)) return std::nullopt;
    // Removes "." and ".." segments: "D:/lists/../a.mp3" becomes "D:/a.mp3".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// ".m3u8" names an M3U list in UTF-8.
TTextEncoding M3uEncodingOf(const QString& path)
{
    // Every other name, ".m3u" included, uses TTextEncoding::FromMark; the encoding reaches every
    // reader call, but only the M3U readers take it.
    return QFileInfo(path).suffix().compare(u"m3u8", Qt::CaseInsensitive) == 0 ? TTextEncoding::Utf8 : TTextEncoding::FromMark;
}

void AddStations(TPlaylistImport& import, TPlaylistKind kind, const QByteArray& bytes, TTextEncoding encoding)
{
    switch (kind) {
    case TPlaylistKind::Pls:
        import.Stations = ReadPlsStations(bytes);
        break;
    case TPlaylistKind::M3u:
        import.Stations = ReadM3uStations(bytes, encoding);
        import.SelectLastStation = !import.Stations.empty();
        break;
    case TPlaylistKind::Asx:
        import.Stations = ReadAsxStations(bytes);
        break;
    case TPlaylistKind::Xspf: {
        TXspfStations xspf = ReadXspfStations(bytes);
        import.Stations = std::move(xspf.Stations);
        import.Error = xspf.Error;
        break;
    }
    }
}

void AddFiles(TPlaylistImport& import, TPlaylistKind kind, const QByteArray& bytes, TTextEncoding encoding, const QDir& folder)
{
    std::vector<TMediaEntry> candidates;
    switch (kind) {
    case TPlaylistKind::Pls:
        candidates = ReadPlsMedia(bytes);
        break;
    case TPlaylistKind::M3u:
        for (const QString& path : ReadM3uPaths(bytes, encoding)) candidates.push_back({path, QString()});
        break;
    case TPlaylistKind::Asx:
        for (const QString& path : ReadAsxPaths(bytes)) candidates.push_back({path, QString()});
        break;
    case TPlaylistKind::Xspf:
        // XSPF is parsed again here; its local files come from the same reader as its stations.
        for (const QString& path : ReadXspfStations(bytes).LocalFiles) candidates.push_back({path, QString()});
        break;
    }
    // Entries are kept in playlist order; those whose file does not exist drop out.
    for (const TMediaEntry& candidate : candidates)
        if (const auto path = ExistingFile(candidate.FileName, folder)) import.Files.push_back({*path, candidate.Duration});
}

} // namespace

std::optional<TPlaylistKind> PlaylistKindOf(const QString& path, TExtensionMatch match)
{
    const QString fileName = QFileInfo(path).fileName();
    // Only the file name's last dot counts, so "a.b.m3u" gives ".m3u" and dots in folders are
    // ignored; a name without a dot has no kind.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) return std::nullopt;
    QString extension = fileName.mid(dot);
    // With LowerCase, "list.M3U8" gives M3u; with Exact it gives no kind.
    if (match == TExtensionMatch::LowerCase) extension = extension.toLower();
    if (extension == QLatin1String(".pls")) return TPlaylistKind::Pls;
    if (extension == QLatin1String(".m3u") || extension == QLatin1String(".m3u8")) return TPlaylistKind::M3u;
    if (extension == QLatin1String(".asx")) return TPlaylistKind::Asx;
    if (extension == QLatin1String(".xspf")) return TPlaylistKind::Xspf;
    return std::nullopt;
}

TPlaylistImport ImportForPlaylist(const QString& path, TPlaylistKind kind)
{
    TPlaylistImport import;
    const auto bytes = ReadFileBytes(path);
    // An unreadable file gives an empty import with no error.
    if (!bytes) return import;
    const TTextEncoding encoding = M3uEncodingOf(path);
    // Files are read before stations; both use the same bytes and encoding.
    AddFiles(import, kind, *bytes, encoding, QFileInfo(path).absoluteDir());
    AddStations(import, kind, *bytes, encoding);
    return import;
}

TPlaylistImport ImportForCatalog(const QString& path, TPlaylistKind kind)
{
    TPlaylistImport import;
    if (const auto bytes = ReadFileBytes(path)) AddStations(import, kind, *bytes, M3uEncodingOf(path));
    return import;
}
