#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <sys/types.h>

// One folder's entries as full paths, each group in NameOrderLess order of their names. The file
// system's own order (hash order on most Linux file systems) would make "the next file in the
// folder" look random.
struct TFolderListing {
    // Identifies the folder, so that a scan following symbolic links can see it was here before.
    dev_t device = 0;
    ino_t inode = 0;
    // Subfolders, symbolic links to folders included.
    QStringList folders;
    // Regular files (or links to them) whose name `acceptFile` took.
    QStringList files;
};

// Lists `folder` without "." and "..". `acceptFile` sees each file's name; `onEntry` runs after
// every entry read, so a caller can keep its window responsive. Empty when the folder cannot be
// opened.
std::optional<TFolderListing> ListFolder(const QString& folder, bool (*acceptFile)(QStringView name),
                                         const std::function<void()>& onEntry = {});
