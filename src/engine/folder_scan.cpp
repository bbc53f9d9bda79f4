/*
 * Collects media files recursively. One TFolderScan holds the output list, the set of visited
 * folders keyed by device and inode, and a throttle that runs pending events. Scan lists a folder,
 * stops if that folder was seen before, recurses into the subfolders, and only then appends the
 * folder's own files.
 */
#include "engine/folder_scan.h"

#include "engine/folder_listing.h"
#include "engine/media_extensions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <set>
#include <utility>

namespace {

class TFolderScan {
public:
    TFolderScan(QStringList& list, std::chrono::milliseconds eventInterval) : fList(list), fInterval(eventInterval.count())
    {
        fClock.start();
    }

    void Scan(const QString& folder)
    {
        const auto listing = ListFolder(
            folder, [](QStringView name) { return IsMediaExtension(ExtensionAsWritten(name)); }, [this] { KeepResponsive(); });
        // A folder that cannot be listed is never recorded as visited. A folder that was seen
        // before is dropped whole, files included, which ends a loop made by a link.
        if (!listing || !fVisited.emplace(listing->device, listing->inode).second) return;
        // Recursing before the append puts the subfolders' files ahead of this folder's files.
        for (const QString& sub : listing->folders) Scan(sub);
        fList << listing->files;
    }

private:
    void KeepResponsive()
    {
        // Reading the clock after every entry would cost a few percent of the scan.
        if (fInterval > 0 && ++fEntriesSinceLook < kEntriesPerLook) return;
        fEntriesSinceLook = 0;
        if (fClock.elapsed() < fInterval) return;
        QCoreApplication::processEvents();
        fClock.restart();
    }

    static constexpr int kEntriesPerLook = 32;

    QStringList& fList;
    const qint64 fInterval;
    QElapsedTimer fClock;
    int fEntriesSinceLook = 0;
    std::set<std::pair<dev_t, ino_t>> fVisited;
};

}  // namespace

void ScanFolder(const QString& folder, QStringList& list, std::chrono::milliseconds eventInterval)
{
    // The folder is made absolute and cleaned, so the paths built from it are absolute. The
    // scanner is a temporary that lives for this one call.
    TFolderScan(list, eventInterval).Scan(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}
