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
            folder, [](const QString& name) { return IsMediaExtension(FileExtension(name)); }, [this] { KeepResponsive(); });
        if (!listing || !fVisited.emplace(listing->device, listing->inode).second) return;
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        for (const QString& sub : listing->folders) Scan(prefix + sub);
        for (const QString& file : listing->files) fList << prefix + file;
    }

private:
    void KeepResponsive()
    {
        if (fClock.elapsed() < fInterval) return;
        QCoreApplication::processEvents();
        fClock.restart();
    }

    QStringList& fList;
    const qint64 fInterval;
    QElapsedTimer fClock;
    std::set<std::pair<dev_t, ino_t>> fVisited;
};

}  // namespace

void ScanFolder(const QString& folder, QStringList& list, std::chrono::milliseconds eventInterval)
{
    TFolderScan(list, eventInterval).Scan(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}
