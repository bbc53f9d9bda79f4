#include "app/termination_signals.h"

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

// The death tests start this program again for the one case, so the signals and the watchdog
// act on a process of their own.
class TerminationSignalsDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST(TerminationSignals, ARequestArrivesOnTheEventLoopAndAFinishedCloseStopsTheWatchdog)
{
    {
        TTerminationSignals termination;
        int received = 0;
        QObject::connect(&termination, &TTerminationSignals::terminationRequested, [&](int number) { received = number; });
        std::raise(SIGHUP);
        QElapsedTimer timer;
        timer.start();
        while (received == 0 && timer.elapsed() < 2000) QTest::qWait(10);
        EXPECT_EQ(received, SIGHUP);
    }
    // The close finished above: the watchdog must not end this process now.
    std::this_thread::sleep_for(std::chrono::milliseconds(TTerminationSignals::kDeadlineMs + 500));
    SUCCEED();
}

TEST_F(TerminationSignalsDeathTest, ACloseThatDoesNotFinishIsEndedByTheWatchdog)
{
    EXPECT_EXIT(
        {
            TTerminationSignals termination;
            std::raise(SIGTERM);
            // The UI thread is stuck: no event loop ever hears of the request.
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::exit(3);
        },
        testing::ExitedWithCode(0), "did not finish in time");
}

TEST_F(TerminationSignalsDeathTest, RestoredDefaultsEndTheProcessAtOnceEvenForARequestAlreadyReceived)
{
    EXPECT_EXIT(
        {
            TTerminationSignals termination;
            std::raise(SIGINT);
            termination.RestoreDefaults();
            std::exit(3);
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(
        {
            TTerminationSignals termination;
            termination.RestoreDefaults();
            std::raise(SIGTERM);
            std::exit(3);
        },
        testing::KilledBySignal(SIGTERM), "");
}
