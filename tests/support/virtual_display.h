#pragma once

#include <QProcess>
#include <QString>

// An X server of its own, on the first free display, with one screen of `screen` ("WxH").
class TVirtualDisplay {
public:
    explicit TVirtualDisplay(const QString& screen = QStringLiteral("1280x800"))
    {
        fServer.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", screen + QStringLiteral("x24"), "-nolisten", "tcp"});
        if (!fServer.waitForStarted() || !fServer.waitForReadyRead(10000)) return;
        fName = QStringLiteral(":") + QString::fromLatin1(fServer.readAllStandardOutput()).trimmed();
    }
    ~TVirtualDisplay()
    {
        fServer.terminate();
        fServer.waitForFinished(5000);
    }
    bool Valid() const { return fName.size() > 1; }
    const QString& Name() const { return fName; }
    // The server's process: what drawing on it costs shows in its CPU time.
    qint64 ProcessId() const { return fServer.processId(); }

private:
    QProcess fServer;
    QString fName;
};
