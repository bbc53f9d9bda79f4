/*
 * Finds a file's neighbour by listing its folder's navigable media files in name order and
 * stepping one place. Each call lists the folder again, so a change on disk between calls is seen.
 */
#include "engine/folder_navigation.h"

#include "engine/folder_listing.h"
#include "engine/media_extensions.h"

#include <QStringList>

namespace {

QStringList FilesInFolder(const QString& folder)
{
    const auto listing =
        ListFolder(folder, [](QStringView name) { return IsFolderNavigationExtension(ExtensionAsWritten(name)); });
    // A folder that cannot be opened gives an empty list, so both lookups answer none.
    return listing ? listing->files : QStringList();
}

}  // namespace

std::optional<QString> NextFileInFolder(const QString& folder, const QString& currentFile)
{
    const QStringList files = FilesInFolder(folder);
    // The match is an exact string comparison with the listed full paths.
    const qsizetype at = files.indexOf(currentFile);
    if (at < 0 || at + 1 >= files.size()) return std::nullopt;
    return files[at + 1];
}

std::optional<QString> PreviousFileInFolder(const QString& folder, const QString& currentFile)
{
    const QStringList files = FilesInFolder(folder);
    const qsizetype at = files.lastIndexOf(currentFile);
    // An index of 0 means the current file is the first one, so there is none before it.
    if (at <= 0) return std::nullopt;
    return files[at - 1];
}
