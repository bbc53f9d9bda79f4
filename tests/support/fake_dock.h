#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QVariantList>

// Listed among a test program's sources, so that its slot gets compiled.
// A dock as the bus shows it: every launcher-entry update it hears.
class TFakeDock : public QObject {
    Q_OBJECT
public:
    explicit TFakeDock(QDBusConnection bus) : fBus(bus)
    {
        fSince.start();
        fBus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"), this,
                     SLOT(Updated(QDBusMessage)));
        // The bus answers in order: once this call returns, the match rule above is in force.
        fBus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QList<QVariantList> updates;
    // When each update came, in milliseconds since the dock began to listen.
    QList<qint64> times;

    // Waits a while for `count` updates in all; true when exactly that many came.
    bool Heard(int count)
    {
        QElapsedTimer timer;
        timer.start();
        while (updates.size() < count && timer.elapsed() < 3000) QTest::qWait(10);
        QTest::qWait(100);
        return updates.size() == count;
    }

public slots:
    void Updated(const QDBusMessage& message)
    {
        updates << message.arguments();
        times << fSince.elapsed();
    }

private:
    QDBusConnection fBus;
    QElapsedTimer fSince;
};
