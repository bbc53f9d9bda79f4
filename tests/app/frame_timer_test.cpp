#include "app/frame_timer.h"

#include "support/wait_until.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

// Runs the event loop for `ms`, blocking between events as the program's loop does (QTest::qWait
// polls in bursts, which would let timers due at different instants run in one burst).
void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// In which pass of the event loop each timer fired, by its period: a pass ends when the loop
// waits for more events.
struct TFirings {
    int pass = 0;
    std::map<int, std::vector<int>> passes;

    TFirings()
    {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [this] { ++pass; });
    }
    void Watch(TFrameTimer& timer)
    {
        QObject::connect(&timer, &TFrameTimer::timeout, [this, &timer] { passes[timer.interval()].push_back(pass); });
    }
    bool FiredIn(int period, int p) const
    {
        const std::vector<int>& of = passes.at(period);
        return std::find(of.begin(), of.end(), p) != of.end();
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
    QElapsedTimer elapsed;
    elapsed.start();
    // Started at different moments, as the parts of a window are.
    for (auto& timer : timers) {
        timer->start();
        RunLoop(7);
    }
    RunLoop(1200);
    for (auto& timer : timers) timer->stop();
    const qint64 ran = elapsed.elapsed();
    for (const auto& [period, passes] : firings.passes) {
        // Never faster than the period; a loaded machine may skip some.
        EXPECT_LE(qint64(passes.size()), ran / period + 1) << period << " ms";
        EXPECT_GE(qint64(passes.size()), ran / period / 3) << period << " ms";
    }
    // A 200 ms instant is also a 50 and a 25 ms one; every other 125 ms instant is a 50 ms one.
    ASSERT_FALSE(firings.passes[200].empty());
    for (const int p : firings.passes[200]) {
        EXPECT_TRUE(firings.FiredIn(50, p));
        EXPECT_TRUE(firings.FiredIn(25, p));
    }
    int met = 0;
    for (const int p : firings.passes[125]) met += firings.FiredIn(50, p);
    EXPECT_GE(met, int(firings.passes[125].size()) / 2 - 1) << "the 125 and 50 ms timers meet every 250 ms";
    // Nothing fires once stopped.
    const auto before = firings.passes[25].size();
    RunLoop(100);
    EXPECT_EQ(firings.passes[25].size(), before);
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
