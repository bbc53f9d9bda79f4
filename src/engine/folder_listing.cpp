/*
 * Lists one folder through POSIX opendir and readdir. Each entry is sorted into folder, regular
 * file or other, and only folders and accepted files are kept, as full paths. The folder's own
 * device and inode come from fstat on the directory's descriptor. Both groups are then sorted by
 * the part of each path after the shared prefix.
 */
#include "engine/folder_listing.h"

#include "engine/name_order.h"
#include "platform/store/local_name.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

enum class TKind { Folder, File, Other };

// The entry type comes with the name on most file systems; only links and file systems that
// leave it unknown cost a stat.
TKind KindOf(int folderFd, const dirent& entry)
{
    // DT_LNK and DT_UNKNOWN fall through to fstatat. Any other type, such as a socket or device,
    // is Other without a stat.
    switch (entry.d_type) {
    case DT_DIR: return TKind::Folder;
    case DT_REG: return TKind::File;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return TKind::Other;
    }
    struct stat st {};
    // Flags 0 follow symbolic links, so a link to a folder counts as Folder and a link to a file
    // counts as File.
    if (fstatat(folderFd, entry.d_name, &st, 0) != 0) return TKind::Other;  // a dangling link
    if (S_ISDIR(st.st_mode)) return TKind::Folder;
    return S_ISREG(st.st_mode) ? TKind::File : TKind::Other;
}

// Paths sharing one prefix are ordered by what follows it.
void SortByName(QStringList& paths, qsizetype prefixLength)
{
    std::sort(paths.begin(), paths.end(), [prefixLength](const QString& a, const QString& b) {
        return NameOrderLess(QStringView(a).sliced(prefixLength), QStringView(b).sliced(prefixLength));
    });
}

}  // namespace

std::optional<TFolderListing> ListFolder(const QString& folder, bool (*acceptFile)(QStringView name),
                                         const std::function<void()>& onEntry)
{
    DIR* dir = opendir(LocalNameBytes(folder).constData());
    if (!dir) return std::nullopt;
    // The descriptor belongs to `dir` and is closed by closedir. It serves both the fstat here and
    // the fstatat lookups, which resolve names relative to it.
    const int fd = dirfd(dir);
    TFolderListing listing;
    struct stat self {};
    // When fstat fails, device and inode stay 0.
    if (fstat(fd, &self) == 0) {
        listing.device = self.st_dev;
        listing.inode = self.st_ino;
    }
    // The prefix has exactly one trailing slash: "/music" becomes "/music/", and "/" stays "/".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* entry = readdir(dir)) {
        const char* n = entry->d_name;
        // Only "." and ".." are skipped; names such as ".hidden" or "..x" are kept.
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        if (const TKind kind = KindOf(fd, *entry); kind != TKind::Other) {
            QString path = prefix + LocalNameFromBytes(QByteArrayView(n, qsizetype(std::strlen(n))));
            if (kind == TKind::Folder) {
                listing.folders << std::move(path);
            } else if (acceptFile(QStringView(path).sliced(prefix.size()))) {
                listing.files << std::move(path);
            }
        }
        // This runs for every entry read except "." and "..", including entries that were dropped.
        if (onEntry) onEntry();
    }
    closedir(dir);
    SortByName(listing.folders, prefix.size());
    SortByName(listing.files, prefix.size());
    return listing;
}
