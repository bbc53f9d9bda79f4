/*
 * Keeps a menu of DVD-Video volumes in step with the mount table and, when a disk service is
 * given, with the unmounted discs that service reports. Each Rebuild empties and disables the
 * menu, parses the table, and adds the mounted volumes. It then asks the service for the other
 * discs without waiting; their entries arrive later and enable the menu. Change notices come from
 * a poll on the kernel's table or from a file watcher on any other path, and both end in Rebuild.
 * Every entry finally calls the playDvd callback with a mount point; an unmounted disc is mounted
 * first.
 */
#include "app/open_disc_menu.h"

#include "platform/desktop/mount_table.h"
#include "platform/desktop/udisks_discs.h"
#include "platform/store/options.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMenu>
#include <QStorageInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcOpenDisc, "ondarix.opendisc")

QString EscapedCaption(QString caption) { return caption.replace(u'&', QStringLiteral("&&")); }
} // namespace

TOpenDiscMenu::TOpenDiscMenu(QMenu& menu, std::function<void(const QString&)> playDvd, const QString& mountTable, TUDisksDiscs* discs,
                             QObject* parent)
    : QObject(parent), fMenu(menu), fPlayDvd(std::move(playDvd)), fMountTable(mountTable), fDiscs(discs)
{
    if (fDiscs) connect(fDiscs, &TUDisksDiscs::changed, this, &TOpenDiscMenu::Rebuild);
    // Only paths under "/proc/" take the poll route. If the kernel table cannot be opened here,
    // the menu is built once and never refreshed.
    if (fMountTable.startsWith(u"/proc/")) {
        // The kernel's table wakes a poll on its file (an exception event) when mounts change.
        fKernelTable = ::open(QFile::encodeName(fMountTable).constData(), O_RDONLY | O_CLOEXEC);
        if (fKernelTable >= 0) {
            // The notifier holds the descriptor but does not own it; the destructor closes
            // fKernelTable after the notifier is gone.
            fKernelChanges = std::make_unique<QSocketNotifier>(fKernelTable, QSocketNotifier::Exception);
            connect(fKernelChanges.get(), &QSocketNotifier::activated, this, [this] {
                // The event stays raised until the file is read again from its start.
                char buffer[4096];
                ::lseek(fKernelTable, 0, SEEK_SET);
                // Reads to the end and throws the text away; Rebuild opens its own handle to parse
                // the table.
                while (::read(fKernelTable, buffer, sizeof buffer) > 0) {}
                Rebuild();
            });
        }
    } else {
        fFileChanges.addPath(fMountTable);
        connect(&fFileChanges, &QFileSystemWatcher::fileChanged, this, [this] {
            // A file that is replaced or removed drops out of the watcher, so it is added back
            // before the rebuild.
            if (!fFileChanges.files().contains(fMountTable)) fFileChanges.addPath(fMountTable);
            Rebuild();
        });
    }
    Rebuild();
}

TOpenDiscMenu::~TOpenDiscMenu()
{
    // The notifier is destroyed before its descriptor is closed, so it never watches a closed
    // descriptor.
    fKernelChanges.reset();
    if (fKernelTable >= 0) ::close(fKernelTable);
}

void TOpenDiscMenu::Rebuild()
{
    fMenu.clear();
    fMenu.setEnabled(false);
    // With the option set to "1", the menu stays empty and disabled, and no disk listing is
    // requested.
    if (ReadOption(option::OpenDisc) == u"1") return;
    QFile table(fMountTable);
    if (table.open(QIODevice::ReadOnly)) {
        for (const TMountedVolume& volume : DvdVideoVolumes(ParseMountInfo(table.readAll()))) {
            const QString label = QStorageInfo(volume.mountPoint).name();
            // The caption is the mount point, followed by the volume label when there is one.
            // EscapedCaption doubles any "&" so it is not read as a shortcut marker.
            QAction* entry = fMenu.addAction(EscapedCaption(label.isEmpty() ? volume.mountPoint : volume.mountPoint + u' ' + label));
            connect(entry, &QAction::triggered, this, [this, folder = volume.mountPoint] { fPlayDvd(folder); });
            fMenu.setEnabled(true);
        }
    }
    AddUnmountedDiscs();
}

void TOpenDiscMenu::AddUnmountedDiscs()
{
    if (!fDiscs) return;
    // An answer to an older listing would add the discs twice.
    fDiscs->List(this, [this, listing = ++fListing](const QList<TOpticalDisc>& discs, const QString& error) {
        if (listing != fListing || ReadOption(option::OpenDisc) == u"1") return;
        if (!error.isEmpty()) {
            if (!fDiscsMissingLogged) qCInfo(lcOpenDisc) << "no disk service (" << error << "): discs that are not mounted are not listed";
            fDiscsMissingLogged = true;
            return;
        }
        // Mounted discs are in the mount table already.
        for (const TOpticalDisc& disc : discs) {
            if (!disc.mountPoints.isEmpty()) continue;
            QAction* entry = fMenu.addAction(EscapedCaption(disc.label.isEmpty() ? disc.device : disc.device + u' ' + disc.label));
            connect(entry, &QAction::triggered, this, [this, disc] { MountAndPlay(disc); });
            fMenu.setEnabled(true);
        }
    });
}

void TOpenDiscMenu::MountAndPlay(const TOpticalDisc& disc)
{
    fDiscs->Mount(this, disc, [this, device = disc.device](const QString& mountPoint, const QString& why) {
        // An empty mount point means the mount failed. The device name and the service's reason
        // are then shown in an error dialog over the menu's window, or with no parent if the menu
        // has none.
        if (!mountPoint.isEmpty()) return fPlayDvd(mountPoint);
        qCWarning(lcOpenDisc) << "mounting" << device << "failed:" << why;
        ShowOndarixTaskDialog(fMenu.parentWidget() ? fMenu.parentWidget()->window() : nullptr, QMessageBox::Ok, device + u'\n' + why,
                              NamedText("SMountFailed"), TTaskDialogIcon::Error);
    });
}
