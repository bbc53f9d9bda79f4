#pragma once

#include <QObject>
#include <chrono>

// A repeating timer for the parts of the windows that move while something plays: the marquee,
// the visualisation, the level meters, the position display. Each keeps its own period but ticks
// on the whole multiples of it counted from one origin common to all, so where their instants
// meet (a 50 and a 200 ms timer every 200 ms, a 50 and a 125 ms one every 250 ms, a 25 ms one
// with all of them) they run in the same pass of the event loop, and their repaints reach the X
// server as one frame instead of one each: every frame costs a round trip and a flush, whatever
// its size. The first timeout comes within one period of the start.
// The part of QTimer's interface its users need; UI thread only.
class TFrameTimer : public QObject {
    Q_OBJECT
public:
    using TClock = std::chrono::steady_clock;

    explicit TFrameTimer(QObject* parent = nullptr);
    ~TFrameTimer() override;

    int interval() const { return fIntervalMs; }
    void setInterval(int milliseconds);
    bool isActive() const { return fActive; }
    // Starts or restarts.
    void start();
    void start(int milliseconds);
    void stop();

signals:
    void timeout();

private:
    friend class TFrameClock;

    int fIntervalMs = 0;
    bool fActive = false;
    TClock::time_point fDue;
};
