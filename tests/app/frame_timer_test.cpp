#include "app/frame_timer.h"

#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using TClock = TFrameTimer::TClock;

// When each timer fired, by its period.
struct TFirings {
    std::map<int, std::vector<TClock::time_point>> at;

    void Watch(TFrameTimer& timer)
    {
        QObject::connect(&timer, &TFrameTimer::timeout, [this, &timer] { at[timer.interval()].push_back(TClock::now()); });
    }
    // Whether a firing of `period` lies within half a millisecond of `t`: the same pass of the loop.
    bool FiredWith(int period, TClock::time_point t) const
    {
        for (const TClock::time_point f : at.at(period))
            if (f - t < std::chrono::microseconds(500) && t - f < std::chrono::microseconds(500)) return true;
        return false;
    }
};

} // namespace

TEST(FrameTimer, EachKeepsItsPeriodAndThoseWhoseInstantsMeetFireTogether)
{
    TFirings firings;
    std::vector<std::unique_ptr<TFrameTimer>> timers;
    for (const int period : {25, 50, 125, 200, 1000}) {
        timers.push_back(std::make_unique<TFrameTimer>());
        timers.back()->setInterval(period);
        firings.Watch(*timers.back());
    }
    // Started at different moments, as the parts of a window are.
    for (auto& timer : timers) {
        timer->start();
        QTest::qWait(7);
    }
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::qWait(1200);
    for (auto& timer : timers) timer->stop();
    const qint64 ran = elapsed.elapsed() + 5 * 7;
    for (const auto& [period, times] : firings.at) {
        // Never faster than the period; a loaded machine may skip a few.
        EXPECT_LE(qint64(times.size()), ran / period + 1) << period << " ms";
        EXPECT_GE(qint64(times.size()), ran / period / 2) << period << " ms";
    }
    // A 200 ms instant is also a 50 and a 25 ms one; every other 125 ms instant is a 50 ms one.
    for (const TClock::time_point t : firings.at[200]) {
        EXPECT_TRUE(firings.FiredWith(50, t));
        EXPECT_TRUE(firings.FiredWith(25, t));
    }
    int met = 0;
    for (const TClock::time_point t : firings.at[125]) met += firings.FiredWith(50, t);
    EXPECT_GE(met, int(firings.at[125].size()) / 2 - 1) << "the 125 and 50 ms timers meet every 250 ms";
    // Nothing fires once stopped.
    const auto before = firings.at[25].size();
    QTest::qWait(100);
    EXPECT_EQ(firings.at[25].size(), before);
}

TEST(FrameTimer, ATimeoutMayStopOrDestroyTimersDueAtTheSameInstant)
{
    // Same period, started together: due at the same instants, fired in the order started.
    auto first = std::make_unique<TFrameTimer>();
    auto second = std::make_unique<TFrameTimer>();
    TFrameTimer third;
    int firstFired = 0;
    int secondFired = 0;
    int thirdFired = 0;
    QObject::connect(first.get(), &TFrameTimer::timeout, [&] {
        if (++firstFired > 1) return;
        second.reset();
        third.stop();
    });
    QObject::connect(second.get(), &TFrameTimer::timeout, [&] { ++secondFired; });
    QObject::connect(&third, &TFrameTimer::timeout, [&] { ++thirdFired; });
    first->start(100);
    second->start(100);
    third.start(100);
    ASSERT_TRUE(WaitUntil([&] { return firstFired >= 3; }, 3000));
    EXPECT_EQ(secondFired, 0) << "destroyed before its turn in the same pass";
    EXPECT_EQ(thirdFired, 0) << "stopped before its turn in the same pass";
    EXPECT_FALSE(third.isActive());

    // Restarted with a new period, it runs on that one.
    third.start(30);
    EXPECT_EQ(third.interval(), 30);
    QTest::qWait(320);
    third.stop();
    EXPECT_GE(thirdFired, 4);
    EXPECT_LE(thirdFired, 11);
}
