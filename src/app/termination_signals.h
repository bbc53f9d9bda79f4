#pragma once

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <thread>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread, so the program closes as
// the Exit command does when the system or the terminal asks it to end. Whatever the UI thread
// is doing, the process is gone within kDeadlineMs of the first request: a watchdog ends it
// when the orderly close has not finished by then.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kDeadlineMs = 1800;

    explicit TTerminationSignals(QObject* parent = nullptr);
    // Stops the watchdog: the close it guarded has finished.
    ~TTerminationSignals() override;

    // Gives the signals back to the system, for a process with nothing to store (a second
    // start): from now on they end it at once, and one already received ends it now.
    void RestoreDefaults();

signals:
    void terminationRequested(int signalNumber);

private:
    void Watch();

    QSocketNotifier* fNotifier = nullptr;
    std::thread fWatchdog;
    std::mutex fMutex;
    std::condition_variable fStopped;
    bool fStop = false;
};
