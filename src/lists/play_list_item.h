#pragma once

#include <QString>

// A local file of the playlist: its name with extension and its folder.
struct TPlayListItem {
    QString FileName;
    // The folder as extracted from the full path, normally ending in "/".
    QString Path;

    static TPlayListItem FromFullPath(const QString& fullPath);
    // Path, a "/" unless Path already ends with one, then FileName.
    QString FullPath() const;

    bool operator==(const TPlayListItem&) const = default;
};
