#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// A disc in an optical drive as the disk service (udisks2, on the system bus) sees it: the file
// system on it, where it is mounted (nowhere yet for a disc just inserted) and its label.
struct TOpticalDisc {
    QString object;   // the block device's object path, which mounts it
    QString device;   // "/dev/sr0"
    QString label;
    QStringList mountPoints;
};

// The optical discs of udisks2 and their mounting. Without the service (no system bus, no
// udisks2) a listing says so; a mount that fails says why. UI thread.
class TUDisksDiscs : public QObject {
    Q_OBJECT
public:
    explicit TUDisksDiscs(const QDBusConnection& bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    // Asks for the discs with a file system in drives that hold media, without waiting: `done`
    // receives them in the service's order, or none and the reason the service did not answer.
    // Nothing is received once `context` is gone.
    void List(QObject* context, std::function<void(const QList<TOpticalDisc>& discs, const QString& error)> done);
    // Mounts a disc where the service chooses (as the desktop does for its user), without
    // waiting: `done` receives the mount point, or an empty one and the reason.
    void Mount(QObject* context, const TOpticalDisc& disc, std::function<void(const QString& mountPoint, const QString& error)> done);

signals:
    // A drive, disc or mount came or went.
    void changed();

private slots:
    void ObjectsChanged(const QDBusMessage& message);

private:
    QDBusConnection fBus;
};
