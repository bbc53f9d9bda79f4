#pragma once

#include <QString>

#include <optional>

// The media file after or before `currentFile` among the files directly in `folder`, in name
// order (Blu-ray playlists included). `currentFile` is compared exactly with `folder` + "/" +
// name. None when the current file is not among them or is the last (first) one.
std::optional<QString> NextFileInFolder(const QString& folder, const QString& currentFile);
std::optional<QString> PreviousFileInFolder(const QString& folder, const QString& currentFile);
