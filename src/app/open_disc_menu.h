#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

class TUDisksDiscs;
struct TOpticalDisc;

// The "Open Disc" menu: one entry per mounted volume holding a DVD-Video disc, captioned with its
// mount point and volume label, rebuilt whenever the mount table changes (the kernel's table
// signals a change on its file; another table file, as tests feed one, is watched as a file).
// With the disk service (`discs`, may be null) the discs in optical drives that are not mounted
// yet are listed too, by device and label, and rebuilt as drives and discs come and go: choosing
// one mounts it first, and a mount that fails is told. With `OpenDisc` "1" the menu stays empty
// and disabled. Choosing an entry plays the volume as a DVD. UI thread.
class TOpenDiscMenu : public QObject {
    Q_OBJECT
public:
    TOpenDiscMenu(QMenu& menu, std::function<void(const QString& folder)> playDvd, const QString& mountTable = QStringLiteral("/proc/self/mountinfo"),
                  TUDisksDiscs* discs = nullptr, QObject* parent = nullptr);
    ~TOpenDiscMenu() override;

    void Rebuild();

private:
    void AddUnmountedDiscs();
    void MountAndPlay(const TOpticalDisc& disc);

    QMenu& fMenu;
    std::function<void(const QString&)> fPlayDvd;
    QString fMountTable;
    int fKernelTable = -1;
    std::unique_ptr<QSocketNotifier> fKernelChanges;
    QFileSystemWatcher fFileChanges;
    TUDisksDiscs* fDiscs;
    // The service's absence is logged once.
    bool fDiscsMissingLogged = false;
    // Counts the listings asked for: only the newest one's answer is shown.
    int fListing = 0;
};
