/*
 * Every setter stores its value and calls Send, which compares all four values with what was last
 * sent and then sends the launcher-entry Update signal, defers a progress-only change with a
 * single-shot timer, or does nothing.
 */
#include "platform/desktop/taskbar_progress.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {
const QString kPath = QStringLiteral("/org/ondarix/LauncherEntry");
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
} // namespace

TTaskbarProgress::TTaskbarProgress(const QDBusConnection& bus, const QString& desktopFile, std::chrono::milliseconds interval)
    : fBus(bus), fApplication(QStringLiteral("application://") + desktopFile), fInterval(interval)
{
    fPending.setSingleShot(true);
    fPending.callOnTimeout([this] { Send(); });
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

void TTaskbarProgress::SetCount(int count)
{
    fCount = std::max(count, 0);
    Send();
}

void TTaskbarProgress::SetUrgent(bool urgent)
{
    fUrgent = urgent;
    Send();
}

void TTaskbarProgress::Send()
{
    const bool onlyProgress = fVisible == fSentVisible && fCount == fSentCount && fUrgent == fSentUrgent;
    // Nothing differs from what was sent, so a deferred send is dropped too; fSentProgress starts
    // at -1, so the first call never stops here.
    if (onlyProgress && fProgress == fSentProgress) {
        fPending.stop();
        return;
    }
    if (!fBus.isConnected()) return;
    // Before the first send the interval counts as passed, so the first progress goes out at once.
    const qint64 since = fSinceSent.isValid() ? fSinceSent.elapsed() : fInterval.count();
    if (onlyProgress && since < fInterval.count()) {
        // Example: with a 1 s interval and 300 ms since the last send, the timer fires in 700 ms
        // and Send decides again with the newest values.
        if (!fPending.isActive()) fPending.start(int(fInterval.count() - since));
        return;
    }
    fPending.stop();
    QDBusMessage update = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
    update << fApplication << QVariantMap{{QStringLiteral("progress"), fProgress},
                                          {QStringLiteral("progress-visible"), fVisible},
                                          {QStringLiteral("count"), qint64(fCount)},
                                          {QStringLiteral("count-visible"), fCount > 0},
                                          {QStringLiteral("urgent"), fUrgent}};
    // On failure nothing counts as sent, so the next call tries again.
    if (!fBus.send(update)) return;
    fSentProgress = fProgress;
    fSentVisible = fVisible;
    fSentCount = fCount;
    fSentUrgent = fUrgent;
    fSinceSent.start();
}
