#pragma once

#include "platform/desktop/program_version.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <chrono>

// What the program's taskbar button or dock icon shows beyond its picture: the progress, a count
// badge and a request for attention. Docks and panels (KDE Plasma's task manager, Dash to Dock,
// Ubuntu's dock, Plank) read them from the launcher-entry signal on the session bus; a signal
// goes out only when what they show changes, and while only the progress moves, at most once per
// `interval` (the newest value follows when it ends), so a playing file does not wake every dock
// five times a second. Showing and hiding, the count and the request go out at once. Without a
// session bus nothing happens. UI thread.
class TTaskbarProgress {
public:
    explicit TTaskbarProgress(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                              const QString& desktopFile = DesktopId() + QStringLiteral(".desktop"),
                              std::chrono::milliseconds interval = std::chrono::seconds(1));

    // The position out of the range, as the seek bar has it.
    void SetProgress(int position, int range);
    void SetVisible(bool visible);
    // The badge; none below 1.
    void SetCount(int count);
    // Asks for the user's attention while set.
    void SetUrgent(bool urgent);

    // What was last sent: the share done (0..1) and whether it shows.
    double SentProgress() const { return fSentProgress; }
    bool SentVisible() const { return fSentVisible; }
    int SentCount() const { return fSentCount; }
    bool SentUrgent() const { return fSentUrgent; }

private:
    void Send();

    QDBusConnection fBus;
    QString fApplication;
    std::chrono::milliseconds fInterval;
    QElapsedTimer fSinceSent;
    QTimer fPending;
    double fProgress = 0.0;
    bool fVisible = false;
    double fSentProgress = -1.0;
    bool fSentVisible = false;
    int fCount = 0;
    int fSentCount = 0;
    bool fUrgent = false;
    bool fSentUrgent = false;
};
