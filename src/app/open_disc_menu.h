#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

class QMenu;

// The "Open Disc" menu: one entry per mounted volume holding a DVD-Video disc, captioned with its
// mount point and volume label, rebuilt whenever the mount table changes (the kernel's table
// signals a change on its file; another table file, as tests feed one, is watched as a file).
// With `OpenDisc` "1" the menu stays empty and disabled. Choosing an entry plays the volume as
// a DVD. UI thread.
class TOpenDiscMenu : public QObject {
    Q_OBJECT
public:
    TOpenDiscMenu(QMenu& menu, std::function<void(const QString& folder)> playDvd, const QString& mountTable = QStringLiteral("/proc/self/mountinfo"),
                  QObject* parent = nullptr);
    ~TOpenDiscMenu() override;

    void Rebuild();

private:
    QMenu& fMenu;
    std::function<void(const QString&)> fPlayDvd;
    QString fMountTable;
    int fKernelTable = -1;
    std::unique_ptr<QSocketNotifier> fKernelChanges;
    QFileSystemWatcher fFileChanges;
};
