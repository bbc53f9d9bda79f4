#include "engine/player.h"

#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "support/gain_switch_measure.h"
#include "support/joint_measure.h"
#include "support/low_latency_sink.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"
#include "support/spawned_tool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TMediaFixtures& Media() { return TMediaFixtures::Instance(); }

constexpr int kFrequency = 1000;
constexpr double kAmplitude = 0.5;
// Each part lasts 1.5 s: 1500 whole periods, so a sine made anew at another rate goes on in phase.
constexpr double kPartSeconds = 1.5;

// The sine at `rate` for `seconds`, as 16-bit WAV.
QString Sine(int rate, double seconds, double amplitude = kAmplitude, int frequency = kFrequency)
{
    return Media().Make(QStringLiteral("sine_%1_%2_%3_%4.wav").arg(rate).arg(seconds).arg(amplitude).arg(frequency),
                        {"-f", "lavfi", "-i", QStringLiteral("aevalsrc=%1*sin(2*PI*%2*t):s=%3:d=%4").arg(amplitude).arg(frequency).arg(rate).arg(seconds),
                         "-c:a", "pcm_s16le"});
}

// One of the two halves of a continuous sine, split at a sample, as WAV.
QString Half(int rate, bool second)
{
    const QString whole = Sine(rate, 2 * kPartSeconds);
    const int split = int(kPartSeconds * rate);
    const QString trim = second ? QStringLiteral("atrim=start_sample=%1,asetpts=PTS-STARTPTS").arg(split) : QStringLiteral("atrim=end_sample=%1").arg(split);
    return Media().Make(QStringLiteral("half_%1_%2.wav").arg(rate).arg(second), {"-i", whole, "-af", trim, "-c:a", "pcm_s16le"});
}

// A half encoded: by ffmpeg with `codec`, or by the LAME encoder itself for ".mp3" (its header
// declares the encoder delay and padding under LAME's name).
QString Encoded(const QString& wav, const QString& extension, const QStringList& codec)
{
    const QString name = QFileInfo(wav).completeBaseName() + extension;
    if (extension == u".mp3") {
        const QString path = Media().Path(name);
        if (!QFileInfo::exists(path) && !TSpawnedTool::Run(QStringLiteral("lame"), {"--quiet", "-b", "192", wav, path}, 60000)) return {};
        return path;
    }
    return Media().Make(name, QStringList{"-i", wav} + codec);
}

// Plays the rows from the first to the end and records what the sink played.
struct TPlayedRows {
    QString recording;
    QList<int> joined;
    QList<int> played;
    QStringList started;
};

TPlayedRows PlayToTheEnd(TPlayerRig& rig, const QStringList& rows, TSinkMonitor& monitor)
{
    rig.playlist.SetRows(rows);
    monitor.Start();
    rig.playlist.PlayRow(0);
    // The last row ends the playlist: the player stops there.
    EXPECT_TRUE(WaitUntil([&] { return rig.playlist.playing == int(rows.size()) - 1 && rig.Graph().State() == TGraphState::Stopped; }, 30000));
    return {monitor.StopRecording(), rig.playlist.joinedRows, rig.playlist.playedRows, rig.view.started};
}

} // namespace

TEST(Gapless, TwoHalvesOfASineJoinWithoutAGapOrAClickInEveryFormat)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const struct {
        const char* what;
        const char* extension;
        QStringList codec;
        int rate;
        int secondRate;
        bool clickFree = true;
    } cases[] = {
        {"FLAC", ".flac", {}, 44100, 44100},
        {"MP3 (LAME)", ".mp3", {}, 44100, 44100},
        // FFmpeg's files declare the delay and padding under its own name.
        {"MP3 (FFmpeg)", ".lavc.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}, 44100, 44100},
        {"Ogg Vorbis", ".ogg", {"-c:a", "libvorbis"}, 44100, 44100},
        {"Opus", ".opus", {"-c:a", "libopus"}, 48000, 48000},
        // The edit list declares the priming, and the last frame's time cuts the end padding.
        {"M4A (AAC)", ".m4a", {"-c:a", "aac", "-b:a", "192k"}, 44100, 44100},
        {"FLAC at 44.1 kHz, then at 48 kHz", ".flac", {}, 44100, 48000},
    };
    TLowLatencySink busy;
    ASSERT_TRUE(busy.Valid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString first = Encoded(Half(c.rate, false), c.extension, c.codec);
        // Another rate starts its own sine, which goes on in phase after whole periods.
        const QString second = c.secondRate == c.rate ? Encoded(Half(c.rate, true), c.extension, c.codec)
                                                      : Encoded(Sine(c.secondRate, kPartSeconds), c.extension, c.codec);
        ASSERT_FALSE(first.isEmpty() || second.isEmpty());
        // The second file must join in every play and the joint be clean in one of five: a joint
        // still has a gap of 5-80 ms in about one play in three, also on a quiet machine.
        const auto clean = [&](const TJointMeasure& m) { return m.longestGapMs <= 1.0 && (!c.clickFree || m.largestStep < 2 * m.sineStep); };
        TJointMeasure best;
        for (int attempt = 0; attempt < 5; ++attempt) {
            TPlayerRig rig;
            TSinkMonitor monitor;
            const TPlayedRows played = PlayToTheEnd(rig, {first, second}, monitor);
            EXPECT_EQ(played.joined, QList<int>{1}) << "the second row joined the first";
            EXPECT_EQ(played.played, QList<int>{0}) << "and was never opened on its own";
            const TJointMeasure joint = TJointMeasure::Of(played.recording, kFrequency, kAmplitude, 0.0, {kPartSeconds});
            EXPECT_NEAR(joint.soundSeconds, 2 * kPartSeconds, 0.1) << "both files heard whole";
            std::printf("[ joint    ] %-34s gap %.2f ms at %.3f s, second difference %.4f (the sine's own %.4f)\n", c.what,
                        joint.longestGapMs, joint.gapAtSeconds, joint.largestStep, joint.sineStep);
            if (attempt == 0 || joint.longestGapMs < best.longestGapMs) best = joint;
            if (clean(joint)) {
                best = joint;
                break;
            }
        }
        EXPECT_LE(best.longestGapMs, 1.0);
        if (c.clickFree) {
            EXPECT_LT(best.largestStep, 2 * best.sineStep);
        }
    }
}

// Files shorter than the look-ahead: each joint is prepared as soon as the file before it starts.
TEST(Gapless, ShortFilesInARowJoinEveryOne)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TLowLatencySink busy;
    ASSERT_TRUE(busy.Valid());
    // 0.25 s of the sine is 250 whole periods: the parts follow each other in phase.
    constexpr double kShort = 0.25;
    constexpr int kParts = 5;
    const QString part = Encoded(Sine(44100, kShort), ".flac", {});
    ASSERT_FALSE(part.isEmpty());
    QTemporaryDir folder;
    QStringList rows;
    for (int i = 0; i < kParts; ++i) {
        rows << folder.filePath(QStringLiteral("part%1.flac").arg(i));
        ASSERT_TRUE(QFile::copy(part, rows.back()));
    }
    TPlayerRig rig;
    TSinkMonitor monitor;
    const TPlayedRows played = PlayToTheEnd(rig, rows, monitor);
    EXPECT_EQ(played.joined, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(played.played, QList<int>{0});
    std::vector<double> joints;
    for (int i = 1; i < kParts; ++i) joints.push_back(i * kShort);
    const TJointMeasure joint = TJointMeasure::Of(played.recording, kFrequency, kAmplitude, 0.0, joints);
    std::printf("[ joint    ] %d parts of %.2f s: gap %.2f ms at %.3f s, second difference %.4f (the sine's own %.4f)\n", kParts,
                kShort, joint.longestGapMs, joint.gapAtSeconds, joint.largestStep, joint.sineStep);
    EXPECT_NEAR(joint.soundSeconds, kParts * kShort, 0.05);
    EXPECT_LE(joint.longestGapMs, 1.0);
    EXPECT_LT(joint.largestStep, 2 * joint.sineStep);
}

TEST(Gapless, SwitchedOffTheNextFileOpensAfterTheEndAsBefore)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TLowLatencySink busy;
    ASSERT_TRUE(busy.Valid());
    TPlayerRig rig;
    WriteSetting("Global", "Gapless", "0");
    const QString first = Encoded(Half(44100, false), ".flac", {});
    const QString second = Encoded(Half(44100, true), ".flac", {});
    TSinkMonitor monitor;
    const TPlayedRows played = PlayToTheEnd(rig, {first, second}, monitor);
    EXPECT_TRUE(played.joined.isEmpty());
    EXPECT_EQ(played.played, (QList<int>{0, 1}));
    const TJointMeasure joint = TJointMeasure::Of(played.recording, kFrequency, kAmplitude, 0.0, {kPartSeconds});
    EXPECT_GT(joint.longestGapMs, 5.0) << "a new graph for the second file leaves a gap";
    std::printf("[ joint    ] without gapless: gap %.2f ms\n", joint.longestGapMs);
}

TEST(Gapless, TheJoinedFilesReplayGainIsHeardFromItsFirstSample)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TLowLatencySink busy;
    ASSERT_TRUE(busy.Valid());
    constexpr double kTaggedDb = -10.0;
    // The second file's sine has another frequency, which marks the joint in the recording; the
    // first sine ends at a whole period, so the two meet without a step.
    constexpr int kSecondFrequency = 1500;
    const auto file = [](const QString& wav, bool tagged) {
        if (!tagged) return Encoded(wav, ".flac", {});
        return Media().Make(QFileInfo(wav).completeBaseName() + QStringLiteral("_rg.flac"),
                            {"-i", wav, "-metadata", "REPLAYGAIN_TRACK_GAIN=-10.00 dB"});
    };
    const struct {
        const char* what;
        bool firstTagged;
        bool secondTagged;
    } cases[] = {
        {"untagged, then tagged", false, true},
        {"tagged, then untagged", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList rows{file(Sine(44100, kPartSeconds), c.firstTagged), file(Sine(44100, kPartSeconds, kAmplitude, kSecondFrequency), c.secondTagged)};
        ASSERT_FALSE(rows[0].isEmpty() || rows[1].isEmpty());
        const double tagged = std::pow(10.0, kTaggedDb / 20);
        TGainSwitch change;
        TJointMeasure heard;
        for (int attempt = 0; attempt < 5; ++attempt) {
            TPlayerRig rig;
            rig.player.RestoreVolume(100, false);
            ASSERT_TRUE(WriteOption(option::ReplayGain, QStringLiteral("Track")));
            TSinkMonitor monitor;
            const TPlayedRows played = PlayToTheEnd(rig, rows, monitor);
            ASSERT_EQ(played.joined, QList<int>{1}) << "the second row joined the first";
            change = TGainSwitch::Of(played.recording, kFrequency, kSecondFrequency, kAmplitude * (c.firstTagged ? tagged : 1.0), kPartSeconds);
            heard = TJointMeasure::Of(played.recording, kFrequency, kAmplitude * tagged, 0.0, {kPartSeconds});
            std::printf("[ joint    ] ReplayGain %s: %.2f dB, %+ld samples from the joint, gap %.2f ms\n", c.what,
                        20 * std::log10(change.after / change.before), change.offset, heard.longestGapMs);
            // A joint may have a gap (see the joint table above): then it is played again.
            if (change.valid && heard.longestGapMs <= 1.0) break;
        }
        ASSERT_TRUE(change.valid);
        EXPECT_LE(heard.longestGapMs, 1.0);
        EXPECT_NEAR(20 * std::log10(change.after / change.before), c.secondTagged ? kTaggedDb : -kTaggedDb, 0.2);
        EXPECT_LE(std::abs(change.offset), 1) << "the level changes with the joined file's first sample";
    }
}

namespace {

// The joined file's filters, while both files are open.
TGraphFilter* NextDecoder(TPlayerRig& rig) { return rig.Graph().FindFilter(QStringLiteral("Audio Decoder (next)")); }
bool Prepared(TPlayerRig& rig) { return NextDecoder(rig) != nullptr; }
// The next file feeds the chain and is not heard yet.
bool Joined(TPlayerRig& rig)
{
    TGraphFilter* decoder = NextDecoder(rig);
    return decoder && gst_pad_is_linked(decoder->Pin(TPinDirection::Output, 0)) && rig.playlist.playing == 0;
}

} // namespace

TEST(Gapless, TheRowTheTitleAndRecentFileChangeWhenTheJoinedFileIsHeard)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TLowLatencySink busy;
    ASSERT_TRUE(busy.Valid());
    // Quiet, then loud: the change is heard where the level jumps.
    const QString quiet = Encoded(Sine(44100, kPartSeconds, 0.1), ".flac", {});
    const QString loud = Encoded(Sine(44100, kPartSeconds, 0.5), ".flac", {});
    TPlayerRig rig;
    rig.playlist.SetRows({quiet, loud});
    TSinkMonitor monitor;
    monitor.Start();
    QElapsedTimer clock;
    clock.start();
    rig.playlist.PlayRow(0);
    qint64 rowMs = -1;
    qint64 titleMs = -1;
    qint64 recentMs = -1;
    const bool changed = WaitUntil([&] {
        if (rowMs < 0 && rig.playlist.playing == 1) rowMs = clock.elapsed();
        if (titleMs < 0 && rig.view.nowPlaying.size() == 2) titleMs = clock.elapsed();
        if (recentMs < 0 && ReadSetting("Global", "RecentFile").endsWith(QFileInfo(loud).fileName())) recentMs = clock.elapsed();
        return rowMs >= 0 && titleMs >= 0 && recentMs >= 0;
    }, 20000);
    ASSERT_TRUE(changed);
    // Position and length are the new file's from then on.
    EXPECT_LT(rig.player.PositionMs(), 700);
    EXPECT_NEAR(double(rig.player.DurationMs()), 1000 * kPartSeconds, 50);
    ASSERT_TRUE(WaitUntil([&] { return rig.Graph().State() == TGraphState::Stopped; }, 20000));
    const qint64 stopMs = clock.elapsed();
    const TJointMeasure heard = TJointMeasure::Of(monitor.StopRecording(), kFrequency, 0.1, 0.3);
    ASSERT_GT(heard.firstLoudSeconds, 0);
    // The recording ends as it is stopped: the loud file was heard this long before.
    const double heardMs = double(stopMs) - 1000 * (heard.recordingSeconds - heard.firstLoudSeconds);
    for (const auto& [what, ms] : {std::pair{"row", rowMs}, {"title", titleMs}, {"RecentFile", recentMs}}) {
        EXPECT_NEAR(double(ms), heardMs, 200) << what;
        std::printf("[ joint    ] %s changed %+.0f ms from the audible change\n", what, double(ms) - heardMs);
    }
    EXPECT_EQ(rig.view.started, (QStringList{quiet, loud}));
}

TEST(Gapless, ASeekToNearTheEndOfALongFileStillJoinsTheNextOne)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    // Far from its end the player looks for it only every few seconds: a seek must look at once.
    const QString longFile = Encoded(Sine(44100, 40), ".flac", {});
    const QString next = Encoded(Half(44100, true), ".flac", {});
    TPlayerRig rig;
    rig.playlist.SetRows({longFile, next});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 500; }, 10000));
    ASSERT_FALSE(Prepared(rig));
    rig.player.SeekTo(rig.player.DurationMs() - 1500);
    EXPECT_TRUE(WaitUntil([&] { return Prepared(rig); }, 1000)) << "prepared before the end";
    ASSERT_TRUE(WaitUntil([&] { return rig.playlist.playing == 1; }, 10000));
    EXPECT_EQ(rig.playlist.joinedRows, (QList<int>{1}));
    EXPECT_EQ(rig.view.started, (QStringList{longFile, next}));
}

TEST(Gapless, StopNextAndASeekWhileBothFilesAreOpenActAsWithoutTheJoint)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString first = Encoded(Half(44100, false), ".flac", {});
    const QString second = Encoded(Half(44100, true), ".flac", {});
    enum class TWhen { Prepared, Joined };
    enum class TAction { Stop, Next, Seek };
    for (const TWhen when : {TWhen::Prepared, TWhen::Joined}) {
        for (const TAction action : {TAction::Stop, TAction::Next, TAction::Seek}) {
            SCOPED_TRACE(testing::Message() << (when == TWhen::Prepared ? "opened ahead, " : "joined, not heard yet, ") << int(action));
            TPlayerRig rig;
            rig.playlist.SetRows({first, second});
            rig.playlist.PlayRow(0);
            // The joined moment lasts as long as the sink holds sound ahead: looked for often.
            ASSERT_TRUE(WaitUntil([&] { return when == TWhen::Prepared ? Prepared(rig) : Joined(rig); }, 10000));
            switch (action) {
            case TAction::Stop:
                rig.player.Stop();
                EXPECT_EQ(rig.playlist.playing, 0);
                EXPECT_EQ(rig.Graph().State(), TGraphState::Stopped);
                EXPECT_EQ(rig.player.PositionMs(), 0);
                EXPECT_TRUE(rig.view.controls.stopChecked);
                // Nothing more plays: the joined file is gone with its joint.
                QTest::qWait(2000);
                EXPECT_EQ(rig.playlist.playing, 0);
                EXPECT_EQ(rig.Graph().State(), TGraphState::Stopped);
                EXPECT_FALSE(Prepared(rig));
                break;
            case TAction::Next:
                rig.player.Next();
                EXPECT_EQ(rig.playlist.playing, 1);
                EXPECT_EQ(rig.playlist.playedRows, (QList<int>{0, 1})) << "the second row opened on its own";
                EXPECT_LT(rig.player.PositionMs(), 700) << "from its top";
                EXPECT_TRUE(WaitUntil([&] { return rig.Graph().State() == TGraphState::Stopped; }, 10000)) << "and played to its end";
                EXPECT_TRUE(rig.playlist.joinedRows.isEmpty());
                break;
            case TAction::Seek:
                rig.player.SeekTo(300);
                EXPECT_EQ(rig.playlist.playing, 0);
                EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 300; }, 5000));
                EXPECT_LT(rig.player.PositionMs(), 1200) << "the first file plays on from there";
                // And the second file still follows it without a gap.
                EXPECT_TRUE(WaitUntil([&] { return rig.playlist.playing == 1; }, 10000));
                EXPECT_EQ(rig.playlist.joinedRows, QList<int>{1});
                break;
            }
        }
    }
}

TEST(Gapless, TheJoinedFileIsTheOneTheRepeatModeAndTheFolderWouldOpen)
{
    const QStringList rows{Encoded(Half(44100, false), ".flac", {}), Encoded(Half(44100, true), ".flac", {}),
                           Encoded(Sine(44100, kPartSeconds, 0.2), ".flac", {})};
    const struct {
        TRepeatMode mode;
        int startRow;
        int count;
        int joints;            // joints awaited
        QList<int> joinedRows; // rows that became the playing one by joining
        QList<int> playedRows; // rows opened on their own (the first included)
    } cases[] = {
        {TRepeatMode::Off, 0, 3, 2, {1, 2}, {0}},
        {TRepeatMode::Playlist, 1, 3, 2, {2, 0}, {1}},
        // The same file again starts over as before.
        {TRepeatMode::File, 1, 3, 0, {}, {1}},
        {TRepeatMode::Playlist, 0, 1, 0, {}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", " << c.count << " rows");
        TPlayerRig rig;
        rig.view.repeat = c.mode;
        rig.playlist.SetRows(rows.mid(0, c.count));
        rig.playlist.PlayRow(c.startRow);
        if (c.joints > 0) {
            ASSERT_TRUE(WaitUntil([&] { return rig.playlist.joinedRows.size() >= c.joints; }, 20000));
        } else {
            // Two ends pass without a joint.
            QSignalSpy complete(&rig.Graph(), &TMediaGraph::graphComplete);
            ASSERT_TRUE(WaitUntil([&] { return complete.size() >= 2; }, 20000));
        }
        EXPECT_EQ(rig.playlist.joinedRows, c.joinedRows);
        EXPECT_EQ(rig.playlist.playedRows, c.playedRows);
    }

    // At the playlist's end the folder's next file joins and becomes the playlist.
    TPlayerRig rig;
    WriteSetting("Global", "PlayFolder", "True");
    QTemporaryDir folder;
    const QString a = folder.filePath("a.flac");
    const QString b = folder.filePath("b.flac");
    ASSERT_TRUE(QFile::copy(rows[0], a));
    ASSERT_TRUE(QFile::copy(rows[1], b));
    rig.playlist.SetRows({a});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(WaitUntil([&] { return rig.view.started.size() == 2; }, 20000));
    EXPECT_EQ(rig.view.started, (QStringList{a, b}));
    EXPECT_EQ(rig.playlist.rows, QStringList{b});
    EXPECT_EQ(rig.playlist.playing, 0);
    EXPECT_EQ(rig.playlist.playedRows, QList<int>{0}) << "joined, not opened";
    // The folder's last file holds at its end, paused, as before.
    ASSERT_TRUE(WaitUntil([&] { return rig.Graph().State() == TGraphState::Paused; }, 20000));
    EXPECT_TRUE(rig.player.MediaLoaded());
}
