#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTest>

// Listed among a test program's sources, so that its slot gets compiled.
// The desktop's file manager as the bus shows it: every ShowItems call it is given.
class TFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit TFakeFileManager(QDBusConnection bus) : fBus(bus)
    {
        fRegistered = fBus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportScriptableSlots) &&
                      fBus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    bool Registered() const { return fRegistered; }
    QList<QStringList> shown;

    // Waits a while for a first call; true when one came.
    bool Called()
    {
        QElapsedTimer timer;
        timer.start();
        while (shown.isEmpty() && timer.elapsed() < 5000) QTest::qWait(10);
        return !shown.isEmpty();
    }

public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shown << uris; }

private:
    QDBusConnection fBus;
    bool fRegistered = false;
};
