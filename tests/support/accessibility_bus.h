#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <utility>

// What a screen reader sees of the applications on a session bus: the desktop's accessibility bus,
// started as a desktop session starts it at login, and the objects the applications expose there.
struct TAccessibleObject {
    QString role;
    QString name;
    QString description;
    QRect extents; // on the screen; empty when the object has no place there
    bool hasValue = false;
    double value = 0;
};

class TAccessibilityBus {
public:
    // Asks the session bus for the accessibility bus, which starts its launcher.
    explicit TAccessibilityBus(const QDBusConnection& session)
    {
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
                                           QStringLiteral("GetAddress")),
            QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ReplyMessage) fAddress = reply.arguments().value(0).toString();
    }
    bool Valid() const { return !fAddress.isEmpty(); }
    // A connection of the reader's own to the accessibility bus.
    QDBusConnection Connection() const { return QDBusConnection::connectToBus(fAddress, QStringLiteral("atspi@") + fAddress); }

    // What a screen reader does when it starts: tells the desktop one is listening, so the
    // applications started afterwards expose their objects.
    static bool EnableScreenReader(const QDBusConnection& session)
    {
        QDBusMessage enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"), QVariant::fromValue(QDBusVariant(true))});
        return session.call(enable, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

    // Every object of every registered application, walked from the registry; at most `limit`.
    // With `places`, each one's description and place on the screen too (a slower walk).
    QList<TAccessibleObject> Objects(int limit = 3000, bool places = false) const
    {
        const QDBusConnection bus = Connection();
        QList<TAccessibleObject> objects;
        QList<std::pair<QString, QString>> pending = Children(bus, QStringLiteral("org.a11y.atspi.Registry"), kRoot);
        QElapsedTimer spent;
        spent.start();
        while (!pending.isEmpty() && objects.size() < limit && spent.elapsed() < 30000) {
            const auto [service, path] = pending.takeFirst();
            TAccessibleObject object;
            object.role = Call(bus, service, path, kAccessible, "GetRoleName").value(0).toString();
            object.name = Property(bus, service, path, kAccessible, "Name").toString();
            if (places) object.description = Property(bus, service, path, kAccessible, "Description").toString();
            const QStringList interfaces = Call(bus, service, path, kAccessible, "GetInterfaces").value(0).toStringList();
            if (places && interfaces.contains(QStringLiteral("org.a11y.atspi.Component"))) object.extents = ScreenExtents(bus, service, path);
            if (interfaces.contains(QStringLiteral("org.a11y.atspi.Value"))) {
                object.hasValue = true;
                object.value = Property(bus, service, path, QStringLiteral("org.a11y.atspi.Value"), "CurrentValue").toDouble();
            }
            objects.append(object);
            pending += Children(bus, service, path);
        }
        return objects;
    }

    // The calls a reader makes, for readers of other kinds.
    static QList<QVariant> Call(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                                const char* method, const QList<QVariant>& arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QString::fromLatin1(method));
        call.setArguments(arguments);
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>{};
    }

    static QVariant Property(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                             const char* name)
    {
        const QVariant value = Call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"), "Get",
                                    {interface, QString::fromLatin1(name)})
                                   .value(0);
        return qvariant_cast<QDBusVariant>(value).variant();
    }

    static QRect ScreenExtents(const QDBusConnection& bus, const QString& service, const QString& path)
    {
        const QList<QVariant> reply = Call(bus, service, path, QStringLiteral("org.a11y.atspi.Component"), "GetExtents", {QVariant::fromValue(uint(0))});
        if (reply.isEmpty()) return {};
        const QDBusArgument box = reply.first().value<QDBusArgument>();
        int x = 0, y = 0, width = 0, height = 0;
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        return QRect(x, y, width, height);
    }

    // The (service, path) pairs of an object's children.
    static QList<std::pair<QString, QString>> Children(const QDBusConnection& bus, const QString& service, const QString& path)
    {
        QList<std::pair<QString, QString>> children;
        const QList<QVariant> reply = Call(bus, service, path, kAccessible, "GetChildren");
        if (reply.isEmpty()) return children;
        const QDBusArgument array = reply.first().value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString childService;
            QDBusObjectPath childPath;
            array.beginStructure();
            array >> childService >> childPath;
            array.endStructure();
            children.append({childService, childPath.path()});
        }
        array.endArray();
        return children;
    }

private:
    static inline const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
    static inline const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

    QString fAddress;
};
