// A seek while paused, then Play: the medium plays on from the place sought, every time. The
// sound server's clock once stood still after such a flush, and everything that waits on it with it.
#include "engine/player.h"

#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TPausedSeekCase {
    const char* name;
    QStringList arguments;
};

const TPausedSeekCase kCases[] = {
    {"paused_seek.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=20:sample_rate=44100", "-c:a", "libmp3lame"}},
    {"paused_seek.mkv",
     {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=20", "-f", "lavfi", "-i", "sine=f=440:d=20:sample_rate=48000",
      "-c:v", "mpeg4", "-c:a", "libvorbis"}},
};

} // namespace

TEST(PausedSeek, PlayAfterASeekWhilePausedMovesOnFromThePlaceSoughtEveryTime)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    for (const TPausedSeekCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString file = TMediaFixtures::Instance().Make(c.name, c.arguments);
        ASSERT_FALSE(file.isEmpty());
        TPlayerRig rig;
        rig.playlist.SetRows({file});
        rig.playlist.PlayRow(0);
        ASSERT_TRUE(rig.player.MediaLoaded());
        ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 300; }, 20000)) << "the medium plays";
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            rig.player.PlayPauseCommand();
            ASSERT_EQ(rig.Graph().State(), TGraphState::Paused);
            ASSERT_EQ(rig.Graph().WaitForState(10000), hr::S_OK);
            const qint64 target = 2000 + (round % 6) * 2500;
            rig.player.SeekTo(target);
            ASSERT_TRUE(WaitUntil([&] { return std::abs(rig.player.PositionMs() - target) < 1000; }, 10000)) << rig.player.PositionMs();
            QTest::qWait(50 * (round % 4));
            rig.player.PlayPauseCommand();
            ASSERT_EQ(rig.Graph().State(), TGraphState::Running);
            // Normal speed reaches half a second past the place within a busy machine's moments.
            EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > target + 500; }, 10000))
                << "stands at " << rig.player.PositionMs() << " after a seek to " << target;
        }
    }
}
