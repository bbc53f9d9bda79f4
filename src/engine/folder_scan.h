#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// How often a folder scan lets the calling thread's pending events run. Handling them after
// every entry would cost more than the scan itself on a large tree.
inline constexpr std::chrono::milliseconds kScanEventInterval{20};

// Appends every media file under `folder` to `list`, recursively and depth first: the files of
// each subfolder (in name order) come before the folder's own files. `folder` is made absolute
// and cleaned first. Symbolic links to folders are followed, but no folder is scanned twice, so
// a link that loops back ends there.
//
// Pending events of the calling thread are processed at most every `eventInterval` (after every
// entry when it is zero), so a long scan on the UI thread keeps the window painting and its
// timers running. Handlers that run meanwhile may start another scan; each works on its own list.
void ScanFolder(const QString& folder, QStringList& list, std::chrono::milliseconds eventInterval = kScanEventInterval);
