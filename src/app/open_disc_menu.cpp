#include "app/open_disc_menu.h"

#include "platform/desktop/mount_table.h"
#include "platform/store/options.h"

#include <QFile>
#include <QMenu>
#include <QStorageInfo>
#include <fcntl.h>
#include <unistd.h>

TOpenDiscMenu::TOpenDiscMenu(QMenu& menu, std::function<void(const QString&)> playDvd, const QString& mountTable, QObject* parent)
    : QObject(parent), fMenu(menu), fPlayDvd(std::move(playDvd)), fMountTable(mountTable)
{
    if (fMountTable.startsWith(u"/proc/")) {
        // The kernel's table wakes a poll on its file (an exception event) when mounts change.
        fKernelTable = ::open(QFile::encodeName(fMountTable).constData(), O_RDONLY | O_CLOEXEC);
        if (fKernelTable >= 0) {
            fKernelChanges = std::make_unique<QSocketNotifier>(fKernelTable, QSocketNotifier::Exception);
            connect(fKernelChanges.get(), &QSocketNotifier::activated, this, [this] {
                // The event stays raised until the file is read again from its start.
                char buffer[4096];
                ::lseek(fKernelTable, 0, SEEK_SET);
                while (::read(fKernelTable, buffer, sizeof buffer) > 0) {}
                Rebuild();
            });
        }
    } else {
        fFileChanges.addPath(fMountTable);
        connect(&fFileChanges, &QFileSystemWatcher::fileChanged, this, [this] {
            if (!fFileChanges.files().contains(fMountTable)) fFileChanges.addPath(fMountTable);
            Rebuild();
        });
    }
    Rebuild();
}

TOpenDiscMenu::~TOpenDiscMenu()
{
    fKernelChanges.reset();
    if (fKernelTable >= 0) ::close(fKernelTable);
}

void TOpenDiscMenu::Rebuild()
{
    fMenu.clear();
    fMenu.setEnabled(false);
    if (ReadOption(option::OpenDisc) == u"1") return;
    QFile table(fMountTable);
    if (!table.open(QIODevice::ReadOnly)) return;
    for (const TMountedVolume& volume : DvdVideoVolumes(ParseMountInfo(table.readAll()))) {
        const QString label = QStorageInfo(volume.mountPoint).name();
        QString caption = label.isEmpty() ? volume.mountPoint : volume.mountPoint + u' ' + label;
        QAction* entry = fMenu.addAction(caption.replace(u'&', QStringLiteral("&&")));
        connect(entry, &QAction::triggered, this, [this, folder = volume.mountPoint] { fPlayDvd(folder); });
        fMenu.setEnabled(true);
    }
}
