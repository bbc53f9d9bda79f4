/*
 * Pretends to be the udisks2 service on a test's bus, registered as a virtual object under the
 * UDisks2 root so that calls to the drive and disc paths reach handleMessage. The test drives it:
 * InsertDisc and EjectDisc change the disc's state and send the ObjectManager and Properties
 * signals that announce the change, MountAnswer sets what the next Mount gives, and mounts counts
 * Mount calls. A non-empty disc label is the shared state that marks a disc as present for
 * GetManagedObjects, Mount and the drive's MediaAvailable.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QVariantMap>

// The disk service (udisks2) as a desktop's system bus shows it, on a test's private bus: one
// optical drive, a disc put in and taken out by the test, and Mount answered with the folder the
// test gives (or refused with the reason it gives). Only what the program asks is answered.
class TFakeUDisks : public QDBusVirtualObject {
public:
    static inline const QString kDrive = QStringLiteral("/org/freedesktop/UDisks2/drives/Test_DVD_Drive");
    static inline const QString kDisc = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sr0");

    explicit TFakeUDisks(QDBusConnection bus) : fBus(bus)
    {
        // The map types and the byte-array list must be known to the D-Bus type system before any
        // reply or signal carrying them is marshalled.
        qDBusRegisterMetaType<TInterfaces>();
        qDBusRegisterMetaType<TObjects>();
        qDBusRegisterMetaType<QList<QByteArray>>();
        // SubPath makes the drive and disc paths below the root reach this object too;
        // Registered() is false if either the path or the service name could not be taken.
        fRegistered = fBus.registerVirtualObject(kRoot, this, QDBusConnection::SubPath) &&
                      fBus.registerService(QStringLiteral("org.freedesktop.UDisks2"));
    }
    bool Registered() const { return fRegistered; }

    // A disc with a file system and this label goes in; it is mounted nowhere yet.
    void InsertDisc(const QString& label)
    {
        // An empty label leaves the disc absent for GetManagedObjects and Mount, and
        // MediaAvailable false, though InterfacesAdded is still sent.
        fDiscLabel = label;
        fMountPoint.clear();
        SetMediaAvailable(true);
        Signal(kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("InterfacesAdded"),
               {QVariant::fromValue(QDBusObjectPath(kDisc)), QVariant::fromValue(DiscInterfaces())});
    }
    void EjectDisc()
    {
        fDiscLabel.clear();
        fMountPoint.clear();
        SetMediaAvailable(false);
        Signal(kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("InterfacesRemoved"),
               {QVariant::fromValue(QDBusObjectPath(kDisc)), QStringList{kBlock, kFilesystem}});
    }
    // Where Mount puts the disc; an empty folder refuses with `refusal`.
    void MountAnswer(const QString& folder, const QString& refusal = {})
    {
        fMountFolder = folder;
        fRefusal = refusal;
    }
    int mounts = 0;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.path() == kRoot && message.member() == u"GetManagedObjects") {
            // The drive is listed on every call; the disc only while its label is set.
            TObjects objects;
            objects.insert(QDBusObjectPath(kDrive), {{kDriveInterface, DriveProperties()}});
            if (!fDiscLabel.isEmpty()) objects.insert(QDBusObjectPath(kDisc), DiscInterfaces());
            return connection.send(message.createReply(QVariant::fromValue(objects)));
        }
        if (message.path() == kDisc && message.interface() == kFilesystem && message.member() == u"Mount") {
            // Refused calls count too, so a test can see how often a mount was tried.
            ++mounts;
            // With no disc or no folder set, the error reply carries the refusal text as its
            // message.
            if (fDiscLabel.isEmpty() || fMountFolder.isEmpty())
                return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"), fRefusal));
            fMountPoint = fMountFolder;
            // The new mount point goes out as a property change first and is then returned as the
            // reply.
            Signal(kDisc, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                   {kFilesystem, QVariantMap{{QStringLiteral("MountPoints"), MountPoints()}}, QStringList()});
            return connection.send(message.createReply(fMountPoint));
        }
        // Any other path or member is left unhandled.
        return false;
    }

private:
    using TInterfaces = QMap<QString, QVariantMap>;
    using TObjects = QMap<QDBusObjectPath, TInterfaces>;
    static inline const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
    static inline const QString kDriveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
    static inline const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
    static inline const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

    QVariantMap DriveProperties() const
    {
        return {{QStringLiteral("Optical"), true}, {QStringLiteral("MediaAvailable"), !fDiscLabel.isEmpty()}};
    }
    QVariant MountPoints() const
    {
        QList<QByteArray> points;
        // Each mount point is a byte string ending in a NUL that is part of its size: a folder of
        // six characters gives seven bytes.
        if (!fMountPoint.isEmpty()) points << fMountPoint.toLocal8Bit() + '\0';
        return QVariant::fromValue(points);
    }
    TInterfaces DiscInterfaces() const
    {
        return {{kBlock,
                 {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(kDrive))},
                  {QStringLiteral("PreferredDevice"), QByteArray("/dev/sr0", 9)},
                  {QStringLiteral("IdLabel"), fDiscLabel}}},
                {kFilesystem, {{QStringLiteral("MountPoints"), MountPoints()}}}};
    }
    void SetMediaAvailable(bool available)
    {
        // Only MediaAvailable is reported as changed, with no invalidated properties.
        Signal(kDrive, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
               {kDriveInterface, QVariantMap{{QStringLiteral("MediaAvailable"), available}}, QStringList()});
    }
    void Signal(const QString& path, const QString& interface, const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(arguments);
        fBus.send(signal);
    }

    QDBusConnection fBus;
    bool fRegistered = false;
    QString fDiscLabel;
    QString fMountFolder;
    QString fMountPoint;
    QString fRefusal;
};
