#pragma once

#include "platform/audio/capture_stream.h"

#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class TStartGate;

// Records one sound device into one file: what is heard or the recording device, as WAV
// (format 0) or as MP3 at a constant bit rate (formats 1 to 8: 32, 64, 96, 128, 160, 192, 256,
// 320 kbit/s). The thread opens the device and the file, waits at its start gate (if it has
// one) so that captures started together begin together, then writes what the sound server
// delivers until Terminate(), and finishes the file before it ends. The sound server puts the
// sound into a ring, so a slow disk or a busy UI thread loses nothing.
//
// Threads: constructed, started, terminated and destroyed on the UI thread (the destructor
// terminates and waits). The signals are emitted on the recording thread and reach the UI
// thread queued, never blocking: the UI thread may be waiting for this thread to end.
class TDeviceRecordThread : public QThread {
    Q_OBJECT
public:
    TDeviceRecordThread(TCaptureEndpoint endpoint, const QString& fileName, int formatIndex, std::shared_ptr<TStartGate> gate = {},
                        QObject* parent = nullptr);
    ~TDeviceRecordThread() override;

    // The MP3 bit rate of a format index (1 to 8), 0 for WAV and anything else.
    static int BitRateOfFormat(int formatIndex);

    TCaptureEndpoint Endpoint() const { return fEndpoint; }
    const QString& FileName() const { return fFileName; }
    // Asks the thread to end; the file is finished before the thread ends.
    void Terminate();
    // When the sound began to flow (steady clock), once capturing() was emitted.
    std::chrono::steady_clock::time_point StartedAt() const { return fStartedAt.load(); }

signals:
    // The device and the file are ready and the sound flows.
    void capturing();
    // The device or the file could not be opened, or the device went away: the file holds
    // what was recorded until then.
    void failed();
    // The disk is full: the file is complete up to the last sound that fitted.
    void diskFull();

protected:
    void run() override;

private:
    bool WaitForTerminate(std::chrono::milliseconds timeout);

    TCaptureEndpoint fEndpoint;
    QString fFileName;
    int fFormatIndex;
    std::shared_ptr<TStartGate> fGate;
    std::atomic<std::chrono::steady_clock::time_point> fStartedAt{};
    std::mutex fMutex;
    std::condition_variable fWake;
    bool fTerminated = false; // guarded by fMutex
};
