// Loudness levelling: the factor a file's gains give, and what the sound server hears.
#include "engine/replay_gain.h"

#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/store/options.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Converts a linear amplitude factor to decibels: Db(2.0) is about 6.0206 and Db(1.0) is 0.
double Db(double factor) { return 20.0 * std::log10(factor); }
} // namespace

TEST(ReplayGain, TheFactorFollowsTheModeThePreampAndThePeak)
{
    // The cases below use the first three fields as track gain, track peak and album gain. With
    // full, track mode gives -10 dB and album mode gives -4 dB.
    const TReplayGainTags full{-10.0, 0.25, -4.0, 0.5};
    const TReplayGainTags trackOnly{-3.0, {}, {}, {}};
    // Off ignores even a 6 dB pre-amp, and tags with no gain get no pre-amp either, so both cases
    // expect 0 dB. In every other case the pre-amp adds: -10 + 3 = -7.
    const struct {
        const char* what;
        TReplayGainTags tags;
        TReplayGainMode mode;
        double preamp;
        double db;
    } cases[] = {
        {"off changes nothing", full, TReplayGainMode::Off, 6.0, 0.0},
        {"track gain", full, TReplayGainMode::Track, 0.0, -10.0},
        {"album gain", full, TReplayGainMode::Album, 0.0, -4.0},
        {"album mode without an album gain takes the track's", trackOnly, TReplayGainMode::Album, 0.0, -3.0},
        {"the pre-amp adds", full, TReplayGainMode::Track, 3.0, -7.0},
        {"no gain, no pre-amp", TReplayGainTags{}, TReplayGainMode::Track, 6.0, 0.0},
        // +12 dB would take the 0.25 peak to 1.0: 4x is exactly full scale, so it stays.
        {"a peak that still fits", TReplayGainTags{12.0411998, 0.25, {}, {}}, TReplayGainMode::Track, 0.0, 12.0411998},
        // +12 dB on a peak of 0.5 would clip: capped at 2x (+6.02 dB).
        {"clipping prevention", TReplayGainTags{12.0, 0.5, {}, {}}, TReplayGainMode::Track, 0.0, Db(2.0)},
        {"a nonsense gain is bounded", TReplayGainTags{-500.0, {}, {}, {}}, TReplayGainMode::Track, 0.0, -60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Results are compared in decibels to within 1e-6. For the peak cases, 12.0411998 dB is a
        // factor of 4, and 4 × 0.25 is exactly 1.0, so it passes. 12 dB is a factor of about 3.98,
        // which on a 0.5 peak would exceed 1.0, so it is capped at 1 / 0.5 = 2.
        EXPECT_NEAR(Db(ReplayGainFactor(c.tags, c.mode, c.preamp)), c.db, 1e-6);
    }
    // Mode names match regardless of case, and an unknown name falls back to Off.
    EXPECT_EQ(ReplayGainModeOf(QStringLiteral("Track")), TReplayGainMode::Track);
    EXPECT_EQ(ReplayGainModeOf(QStringLiteral("album")), TReplayGainMode::Album);
    EXPECT_EQ(ReplayGainModeOf(QStringLiteral("Loud")), TReplayGainMode::Off);
}

TEST(ReplayGain, ATaggedFilePlaysAtItsGainBesideAnUntaggedOne)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TMediaFixtures& media = TMediaFixtures::Instance();
    // A 3 s, 440 Hz sine at amplitude 0.3, encoded as FLAC. The tagged copies differ from it only
    // in their ReplayGain metadata.
    const QStringList tone{"-f", "lavfi", "-i", "aevalsrc=0.3*sin(2*PI*440*t):s=44100:d=3", "-c:a", "flac"};
    const QString plain = media.Make("rg_plain.flac", tone);
    const QString tagged = media.Make("rg_tagged.flac", tone + QStringList{"-metadata", "REPLAYGAIN_TRACK_GAIN=-10.00 dB", "-metadata",
                                                                        "REPLAYGAIN_ALBUM_GAIN=-4.00 dB"});
    // The loud file claims a 0.5 peak, so its +12 dB is capped at 2x. Its real 0.3 amplitude
    // becomes 0.6, still below full scale, so the measurement itself is not clipped.
    const QString loud = media.Make("rg_loud.flac", tone + QStringList{"-metadata", "REPLAYGAIN_TRACK_GAIN=+12.00 dB", "-metadata",
                                                                      "REPLAYGAIN_TRACK_PEAK=0.5"});
    ASSERT_FALSE(plain.isEmpty() || tagged.isEmpty() || loud.isEmpty());
    TPlayerRig rig;
    rig.player.RestoreVolume(100, false);
    // The level heard from a file's middle, in dB full scale.
    const auto heardDb = [&](const QString& file) {
        TSinkMonitor monitor;
        monitor.Start();
        // The monitor gets 300 ms to start before playback. Playback then runs past 2.2 s of the 3
        // s file, so the recording holds the middle of the file.
        QTest::qWait(300);
        rig.playlist.SetRows({file});
        rig.playlist.PlayRow(0);
        EXPECT_TRUE(rig.player.MediaLoaded());
        WaitUntil([&] { return rig.Graph().PositionMs() > 2200; }, 5000);
        rig.player.CloseClearNotCenter();
        return monitor.StopSteadyDb();
    };
    const double reference = heardDb(plain);
    ASSERT_GT(reference, -20.0) << "the untagged tone is heard";
    const struct {
        const char* mode;
        const char* preamp;
        QString file;
        double db; // beside the untagged file
    } cases[] = {
        {"Off", "0", tagged, 0.0},
        {"Track", "0", plain, 0.0},
        {"Track", "0", tagged, -10.0},
        {"Album", "0", tagged, -4.0},
        {"Track", "3", tagged, -7.0},
        {"Track", "0", loud, Db(2.0)},
    };
    // Each case writes both options before playing its file. The result is compared against the
    // untagged reference within 0.2 dB.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " pre-amp " + c.preamp + " " + c.file.toStdString());
        ASSERT_TRUE(WriteOption(option::ReplayGain, QString::fromLatin1(c.mode)));
        ASSERT_TRUE(WriteOption(option::ReplayGainPreamp, QString::fromLatin1(c.preamp)));
        EXPECT_NEAR(heardDb(c.file) - reference, c.db, 0.2);
    }
}
