#include "app/frame_timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

// Wakes once for everything due at the earliest instant among the running frame timers.
class TFrameClock : public QObject {
public:
    using TClock = TFrameTimer::TClock;

    static TFrameClock& Instance()
    {
        if (!Made()) Made() = new TFrameClock(QCoreApplication::instance());
        return *Made();
    }
    // None once the application that owned it is gone.
    static TFrameClock* Existing() { return Made(); }

    void Add(TFrameTimer* timer)
    {
        const TClock::time_point now = TClock::now();
        timer->fDue = NextMultiple(now, Period(timer));
        if (std::find(fRunning.begin(), fRunning.end(), timer) == fRunning.end()) fRunning.push_back(timer);
        Arm(now);
    }

    void Remove(TFrameTimer* timer)
    {
        std::erase(fRunning, timer);
        if (fRunning.empty()) fWake.stop();
    }

private:
    // Owned by the application, so none outlives the event loop it runs in; a test that makes a
    // second application gets a new clock.
    static QPointer<TFrameClock>& Made()
    {
        static QPointer<TFrameClock> clock;
        return clock;
    }

    explicit TFrameClock(QObject* parent) : QObject(parent), fOrigin(TClock::now())
    {
        fWake.setSingleShot(true);
        fWake.setTimerType(Qt::PreciseTimer);
        connect(&fWake, &QTimer::timeout, this, &TFrameClock::Wake);
    }

    static TClock::duration Period(const TFrameTimer* timer) { return std::chrono::milliseconds(std::max(1, timer->fIntervalMs)); }

    // The first instant after `now` that is a whole number of periods from the common origin.
    TClock::time_point NextMultiple(TClock::time_point now, TClock::duration period) const
    {
        return fOrigin + ((now - fOrigin) / period + 1) * period;
    }

    void Arm(TClock::time_point now)
    {
        if (fRunning.empty()) return;
        const auto earliest = std::min_element(fRunning.begin(), fRunning.end(), [](auto* a, auto* b) { return a->fDue < b->fDue; });
        // Whole milliseconds, rounded up: the wake never comes before the instant.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max((*earliest)->fDue - now, TClock::duration::zero()));
        fWake.start(int(wait.count()));
    }

    void Wake()
    {
        const TClock::time_point now = TClock::now();
        // A wake rounded to the millisecond may come a little early for one of two timers due together.
        const TClock::time_point reach = now + std::chrono::milliseconds(1);
        std::vector<QPointer<TFrameTimer>> due;
        for (TFrameTimer* timer : fRunning) {
            if (timer->fDue > reach) continue;
            // Behind by more than a period (a busy or suspended machine), the missed ones are
            // skipped rather than fired in a burst.
            timer->fDue = NextMultiple(std::max(now, timer->fDue), Period(timer));
            due.emplace_back(timer);
        }
        // A timeout may stop, restart or destroy any timer, this one or the others.
        for (const QPointer<TFrameTimer>& timer : due)
            if (timer && timer->fActive) emit timer->timeout();
        Arm(TClock::now());
    }

    std::vector<TFrameTimer*> fRunning;
    QTimer fWake;
    const TClock::time_point fOrigin;
};

TFrameTimer::TFrameTimer(QObject* parent) : QObject(parent) {}

TFrameTimer::~TFrameTimer() { stop(); }

void TFrameTimer::setInterval(int milliseconds)
{
    fIntervalMs = std::max(0, milliseconds);
    if (fActive) start();
}

void TFrameTimer::start()
{
    fActive = true;
    TFrameClock::Instance().Add(this);
}

void TFrameTimer::start(int milliseconds)
{
    fIntervalMs = std::max(0, milliseconds);
    start();
}

void TFrameTimer::stop()
{
    if (!fActive) return;
    fActive = false;
    if (TFrameClock* clock = TFrameClock::Existing()) clock->Remove(this);
}
