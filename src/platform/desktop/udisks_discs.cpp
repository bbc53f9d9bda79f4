/*
 * Talks to udisks2 on the given bus: signals from it become changed(), List asks for all managed
 * objects and keeps the optical discs, and Mount asks one file system to mount itself. Both calls
 * return at once; a pending-call watcher owned by this object calls `done` through `context` and
 * deletes itself afterwards.
 */
#include "platform/desktop/udisks_discs.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMap>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
// The listing is local and quick; a service that takes longer is treated as absent.
constexpr int kListTimeoutMs = 2000;
// A disc may have to spin up before it mounts.
constexpr int kMountTimeoutMs = 30000;

using TInterfaces = QMap<QString, QVariantMap>;

// The service's paths and texts are byte strings ending in a zero.
QString BytesText(const QByteArray& bytes)
{
    // Only the bytes before the first zero count; bytes without one are taken whole. They are
    // decoded in the local 8-bit encoding.
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

QStringList MountPoints(const QVariant& value)
{
    QStringList points;
    // The value holds an array of byte strings as an unconverted D-Bus argument; anything else
    // gives no mount points.
    if (!value.canConvert<QDBusArgument>()) return points;
    const QDBusArgument array = value.value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QByteArray point;
        array >> point;
        if (!BytesText(point).isEmpty()) points << BytesText(point);
    }
    array.endArray();
    return points;
}

// Every object with its interfaces and their properties, from the managed-objects reply.
QMap<QString, TInterfaces> ManagedObjects(const QVariant& reply)
{
    QMap<QString, TInterfaces> objects;
    // The reply maps each object path to a map of interface names to property maps, read with
    // nested begin and end pairs that mirror that shape.
    const QDBusArgument map = reply.value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd()) {
        QDBusObjectPath path;
        TInterfaces interfaces;
        map.beginMapEntry();
        map >> path;
        map.beginMap();
        while (!map.atEnd()) {
            QString name;
            QVariantMap properties;
            map.beginMapEntry();
            map >> name >> properties;
            map.endMapEntry();
            interfaces.insert(name, properties);
        }
        map.endMap();
        map.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    map.endMap();
    return objects;
}
} // namespace

TUDisksDiscs::TUDisksDiscs(const QDBusConnection& bus, QObject* parent) : QObject(parent), fBus(bus)
{
    // Without a bus nothing is watched and changed() never fires. The empty path below subscribes
    // to property changes on every object of the service.
    if (!fBus.isConnected()) return;
    for (const char* signal : {"InterfacesAdded", "InterfacesRemoved"})
        fBus.connect(kService, kRoot, kObjectManager, QString::fromLatin1(signal), this, SLOT(ObjectsChanged(QDBusMessage)));
    // Mounting and unmounting change a file system's mount points.
    fBus.connect(kService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                 SLOT(ObjectsChanged(QDBusMessage)));
}

void TUDisksDiscs::ObjectsChanged(const QDBusMessage& message)
{
    // Both the root's signals and each object's property changes carry paths under the root, so
    // they pass; the signal carries no details, so a fresh List is needed to learn what changed.
    if (message.path().startsWith(kRoot)) emit changed();
}

namespace {
QList<TOpticalDisc> OpticalDiscs(const QMap<QString, TInterfaces>& objects)
{
    QList<TOpticalDisc> discs;
    // A QMap iterates in order of its keys, so the discs come in order of object path.
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        const TInterfaces& interfaces = object.value();
        // Only objects that are both a block device and a file system qualify.
        if (!interfaces.contains(kBlock) || !interfaces.contains(kFilesystem)) continue;
        const QVariantMap& block = interfaces[kBlock];
        // The Block interface names its drive by object path; a path missing from the listing
        // yields empty properties, so Optical reads false and the object is skipped.
        const TInterfaces drive = objects.value(block.value(QStringLiteral("Drive")).value<QDBusObjectPath>().path());
        const QVariantMap driveProperties = drive.value(kDrive);
        if (!driveProperties.value(QStringLiteral("Optical")).toBool() || !driveProperties.value(QStringLiteral("MediaAvailable")).toBool()) continue;
        TOpticalDisc disc;
        disc.object = object.key();
        disc.device = BytesText(block.value(QStringLiteral("PreferredDevice")).toByteArray());
        if (disc.device.isEmpty()) disc.device = BytesText(block.value(QStringLiteral("Device")).toByteArray());
        disc.label = block.value(QStringLiteral("IdLabel")).toString();
        disc.mountPoints = MountPoints(interfaces[kFilesystem].value(QStringLiteral("MountPoints")));
        discs << disc;
    }
    return discs;
}

QString ErrorText(const QDBusError& error) { return error.message().isEmpty() ? error.name() : error.message(); }
} // namespace

void TUDisksDiscs::List(QObject* context, std::function<void(const QList<TOpticalDisc>&, const QString&)> done)
{
    // Here `done` runs before List returns, not later.
    if (!fBus.isConnected()) return done({}, QStringLiteral("no system bus"));
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kRoot, kObjectManager, QStringLiteral("GetManagedObjects"));
    // The watcher is a child of this service, so it is freed with it at the latest.
    auto* watcher = new QDBusPendingCallWatcher(fBus.asyncCall(call, kListTimeoutMs), this);
    // With `context` as the receiver, the lambda is not called once `context` is destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        // An error reply, or a reply with no arguments, gives no discs and the error's text.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return done({}, ErrorText(watcher->error()));
        done(OpticalDiscs(ManagedObjects(reply.arguments().first())), QString());
    });
    // A context that goes first leaves the watcher to its parent.
    connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
}

void TUDisksDiscs::Mount(QObject* context, const TOpticalDisc& disc, std::function<void(const QString&, const QString&)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, disc.object, kFilesystem, QStringLiteral("Mount"));
    // The Mount method takes a map of options; an empty one asks for the defaults.
    call << QVariantMap{};
    auto* watcher = new QDBusPendingCallWatcher(fBus.asyncCall(call, kMountTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        // The reply carries the mount point as a string.
        const QDBusPendingReply<QString> reply = *watcher;
        if (reply.isError()) return done(QString(), ErrorText(reply.error()));
        done(reply.value(), QString());
    });
    connect(context, &QObject::destroyed, watcher, &QObject::deleteLater);
}
