#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs pactl against the test sound server and returns what it printed, trimmed.
inline QString Pactl(const QStringList& arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    pactl.waitForFinished(10000);
    return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
}
