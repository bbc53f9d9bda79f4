/*
 * Checks THandoverBatchClock: a name arriving within 2 s of the last stamp joins the current
 * batch, even when the 32-bit millisecond count wraps.
 */
#include "platform/instance/batch_clock.h"

#include <gtest/gtest.h>

TEST(HandoverBatchClock, NamesWithinTwoSecondsJoinTheBatch)
{
    const struct {
        std::uint32_t previous;
        std::uint32_t now;
        bool newBatch;
    } cases[] = {
        {10'000, 12'000, false}, // exactly 2.0 s joins
        {10'000, 12'001, true},
        {10'000, 10'001, false},
        {0xFFFF'FC18u, 500, false}, // 1.5 s across the 32-bit wrap
        {0xFFFF'FC18u, 1'500, true},
    };
    for (const auto& c : cases) {
        THandoverBatchClock clock;
        clock.Stamp(c.previous);
        EXPECT_EQ(clock.NameArrived(c.now), c.newBatch) << c.previous << " -> " << c.now;
    }
}

TEST(HandoverBatchClock, FirstNameLongAfterSystemStartOpensABatch)
{
    THandoverBatchClock clock;
    // A fresh clock opens a batch at 60 s. A name at 61 s joins it, and the elapsed time is
    // measured from 60 s, giving 1.0.
    EXPECT_TRUE(clock.NameArrived(60'000));
    EXPECT_FALSE(clock.NameArrived(61'000));
    EXPECT_DOUBLE_EQ(clock.ElapsedSeconds(), 1.0);
}
