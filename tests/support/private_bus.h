#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

// A session bus of the test's own.
class TPrivateBus {
public:
    TPrivateBus()
    {
        fDaemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (fDaemon.waitForReadyRead(5000)) fAddress = QString::fromLatin1(fDaemon.readLine()).trimmed();
    }
    ~TPrivateBus()
    {
        fDaemon.terminate();
        fDaemon.waitForFinished(3000);
    }
    // Qt keeps connections by name for the whole process: the address in the name keeps one
    // test's connection from being handed to the next test, whose bus is another.
    QDBusConnection Connect(const QString& name) const { return QDBusConnection::connectToBus(fAddress, name + u'@' + fAddress); }
    bool Valid() const { return !fAddress.isEmpty(); }
    QString Address() const { return fAddress; }

private:
    QProcess fDaemon;
    QString fAddress;
};
