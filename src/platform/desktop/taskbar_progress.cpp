#include "platform/desktop/taskbar_progress.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {
const QString kPath = QStringLiteral("/org/ondarix/LauncherEntry");
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
} // namespace

TTaskbarProgress::TTaskbarProgress(const QDBusConnection& bus, const QString& desktopFile)
    : fBus(bus), fApplication(QStringLiteral("application://") + desktopFile)
{
}

void TTaskbarProgress::SetProgress(int position, int range)
{
    // Docks draw a few hundred pixels at most: a thousandth is finer than any of them shows.
    fProgress = range > 0 ? std::round(std::clamp(double(position) / range, 0.0, 1.0) * 1000.0) / 1000.0 : 0.0;
    Send();
}

void TTaskbarProgress::SetVisible(bool visible)
{
    fVisible = visible;
    Send();
}

void TTaskbarProgress::Send()
{
    if (fProgress == fSentProgress && fVisible == fSentVisible) return;
    if (!fBus.isConnected()) return;
    QDBusMessage update = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
    update << fApplication << QVariantMap{{QStringLiteral("progress"), fProgress}, {QStringLiteral("progress-visible"), fVisible}};
    if (!fBus.send(update)) return;
    fSentProgress = fProgress;
    fSentVisible = fVisible;
}
