#pragma once

#include "platform/graph/result_codes.h"

#include <QString>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

class TBassSource;

// What the URL worker asks of the UI thread. Every call comes on the UI thread, identified by
// the serial number of the opening the worker serves; an opening that is no longer the current
// one is answered "stale" and changes nothing.
class IPlayUrlHost {
public:
    virtual ~IPlayUrlHost() = default;
    // "Connecting...": false when the opening is stale.
    virtual bool ShowConnecting(int serial) = 0;
    // Kind 1: the stream's title; kind 2: its format line.
    virtual void StreamInfo(int serial, int kind, const QString& text) = 0;
    // Builds the graph around the loaded source and starts it; takes the source only when it
    // answers true.
    virtual bool StartStreamPlayback(int serial, std::unique_ptr<TBassSource>& source) = 0;
    // The address could not be opened: the result of the source's Load or GetExtension.
    virtual void LoadFailed(int serial, HResult result) = 0;
    // Anything else failed: the result as it is.
    virtual void ReportFailure(int serial, HResult result) = 0;
};

// Opens a network stream off the UI thread. The worker never touches the media graph or a
// window itself: it loads its own source filter (which may take the whole network time-out),
// hands it to the UI thread to be built into the graph, then watches the stream's title.
//
// Threads: the object lives on the UI thread, which creates it, releases it (Release) and is the
// only one to read or change its host. run() is the worker; its UI steps are blocking queued
// calls on this object (the worker waits for them, except for title changes, which are posted),
// so the object must outlive the worker: it deletes itself once the worker has finished.
class TPlayUrlThread : public QThread {
    Q_OBJECT
public:
    TPlayUrlThread(IPlayUrlHost& host, int serial, const QString& fileName, int timeOutMs, bool split);

    const QString& FFileName() const { return fFileName; }
    int Serial() const { return fSerial; }
    // Whether the stream plays and the worker only watches its title (set on the UI thread).
    bool Playing() const { return fPlaying; }
    void SetPlaying() { fPlaying = true; }
    // The host lets the worker go: a playing worker is stopped and waited for (it never blocks on
    // the UI thread then, so this takes at most one pass of its loop); a connecting one finishes
    // on its own in the background and finds nobody to talk to. The object deletes itself after.
    void Release();

protected:
    void run() override;

private:
    // Runs `step` on the UI thread while the worker waits; nothing when the host has gone.
    template <class TStep>
    void OnUiThread(TStep step);
    void WatchTitles(TBassSource& source);
    // Sleeps until a new title or the request to end (set under fWakeLock, then notified).
    void WaitForWake();
    QString FormatLine(class IQxBassSource& source, const QString& type) const;

    IPlayUrlHost* fHost; // UI thread only
    const int fSerial;
    const QString fFileName;
    const int fTimeOutMs;
    const bool fSplit;
    bool fPlaying = false; // UI thread only
    std::mutex fWakeLock;
    std::condition_variable fWake;
    bool fTitleChanged = false; // guarded by fWakeLock
};
