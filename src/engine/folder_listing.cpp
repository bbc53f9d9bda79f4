#include "engine/folder_listing.h"

#include "engine/name_order.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

enum class TKind { Folder, File, Other };

// The entry type comes with the name on most file systems; only links and file systems that
// leave it unknown cost a stat.
TKind KindOf(int folderFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR: return TKind::Folder;
    case DT_REG: return TKind::File;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return TKind::Other;
    }
    struct stat st {};
    if (fstatat(folderFd, entry.d_name, &st, 0) != 0) return TKind::Other;  // a dangling link
    if (S_ISDIR(st.st_mode)) return TKind::Folder;
    return S_ISREG(st.st_mode) ? TKind::File : TKind::Other;
}

void SortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return NameOrderLess(a, b); });
}

}  // namespace

std::optional<TFolderListing> ListFolder(const QString& folder, const std::function<bool(const QString&)>& acceptFile,
                                         const std::function<void()>& onEntry)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) return std::nullopt;
    const int fd = dirfd(dir);
    TFolderListing listing;
    struct stat self {};
    if (fstat(fd, &self) == 0) {
        listing.device = self.st_dev;
        listing.inode = self.st_ino;
    }
    while (const dirent* entry = readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        switch (KindOf(fd, *entry)) {
        case TKind::Folder: listing.folders << QFile::decodeName(n); break;
        case TKind::File: {
            QString name = QFile::decodeName(n);
            if (acceptFile(name)) listing.files << std::move(name);
            break;
        }
        case TKind::Other: break;
        }
        if (onEntry) onEntry();
    }
    closedir(dir);
    SortNames(listing.folders);
    SortNames(listing.files);
    return listing;
}
