/*
 * Asks the session's screen saver service over D-Bus to inhibit itself when the object is made,
 * and releases the inhibition when it is destroyed. The request does not wait: the cookie from the
 * reply is stored and later passed to UnInhibit.
 */
#include "platform/desktop/keep_awake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcKeepAwake, "ondarix.keepawake")
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage Call(const char* method) { return QDBusMessage::createMethodCall(kService, kPath, kService, QString::fromLatin1(method)); }
} // namespace

TKeepAwake::TKeepAwake(const QDBusConnection& bus, QObject* parent) : QObject(parent), fBus(bus)
{
    if (!fBus.isConnected()) return;
    QDBusMessage inhibit = Call("Inhibit");
    inhibit << QStringLiteral("Ondarix") << QStringLiteral("Playing media");
    // The watcher is a child of this object and the connection's context is this, so the reply
    // handler does not run after destruction.
    auto* watcher = new QDBusPendingCallWatcher(fBus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<quint32> reply = *call;
        call->deleteLater();
        if (reply.isError()) {
            qCInfo(lcKeepAwake) << "the screen saver cannot be held off:" << reply.error().message();
            return;
        }
        fCookie = reply.value();
        emit inhibited();
    });
}

TKeepAwake::~TKeepAwake()
{
    // Without a cookie (no reply yet, or an error reply) there is nothing to release.
    if (!fCookie) return;
    QDBusMessage release = Call("UnInhibit");
    release << *fCookie;
    fBus.send(release);
}
