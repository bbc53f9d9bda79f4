#pragma once

#include "platform/desktop/program_version.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <chrono>

// The progress shown on the program's taskbar button or dock icon. Docks and panels (KDE
// Plasma's task manager, Dash to Dock, Ubuntu's dock, Plank) read it from the launcher-entry
// signal on the session bus; a signal goes out only when what they show changes, and while only
// the progress moves, at most once per `interval` (the newest value follows when it ends), so a
// playing file does not wake every dock five times a second. Showing and hiding go out at once.
// Without a session bus nothing happens. UI thread.
class TTaskbarProgress {
public:
    explicit TTaskbarProgress(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                              const QString& desktopFile = DesktopId() + QStringLiteral(".desktop"),
                              std::chrono::milliseconds interval = std::chrono::seconds(1));

    // The position out of the range, as the seek bar has it.
    void SetProgress(int position, int range);
    void SetVisible(bool visible);

    // What was last sent: the share done (0..1) and whether it shows.
    double SentProgress() const { return fSentProgress; }
    bool SentVisible() const { return fSentVisible; }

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
};
