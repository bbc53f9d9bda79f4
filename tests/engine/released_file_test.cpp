/*
 * Checks that the player can let go of the file it is playing, so that file's ID3 tags can be
 * rewritten, and then take it back in the state it was left in. Each test plays a private copy of
 * an eight-second tone through a player rig. RewriteWhileReleased runs the release, the tag save
 * and the restore in that order. The tests then check the graph state, the position and the Play
 * and Stop controls.
 */
#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/tags/id3_tags.h"
#include "support/media_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file of its own per test: its tags are rewritten while it is released.
QString EightSecondMp3(const QTemporaryDir& dir)
{
    const QString made = TMediaFixtures::Instance().Tone("released.mp3", 440, 8.0, {"-c:a", "libmp3lame"});
    const QString copy = dir.filePath("released.mp3");
    // An empty string means the tone could not be made or copied, and callers assert on that. Tag
    // rewrites touch only the copy, never the shared fixture.
    return !made.isEmpty() && QFile::copy(made, copy) ? copy : QString();
}

// Releases the playing file, rewrites its tags as the tag editor does and restores it.
void RewriteWhileReleased(TPlayerRig& rig, const QString& file, const QString& title)
{
    // ReleaseFile returns a value that RestoreFile takes back, dereferenced below. While the file
    // is released no media is loaded, yet the playlist still marks row 0 as playing.
    const auto released = rig.player.ReleaseFile(file);
    ASSERT_TRUE(released);
    EXPECT_FALSE(rig.player.MediaLoaded());
    EXPECT_EQ(rig.playlist.PlayingIndex(), 0) << "the row stays the playing one";
    TID3v2Fields fields;
    fields.title = title;
    QString error;
    ASSERT_TRUE(SaveID3Tags(file, std::nullopt, fields, &error)) << qPrintable(error);
    rig.player.RestoreFile(*released);
    ASSERT_TRUE(rig.player.MediaLoaded());
    // Reading the tags back after the restore shows that the save reached the file itself.
    EXPECT_EQ(ReadID3Tags(file).v2->title, title);
}

TEST(ReleasedFile, APausedFileComesBackPausedAtItsPlace)
{
    QTemporaryDir dir;
    TPlayerRig rig;
    const QString file = EightSecondMp3(dir);
    ASSERT_FALSE(file.isEmpty());
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded());
    rig.player.SeekTo(5000);
    // PlayRow has already started playback, so this toggle pauses. The state change is awaited for
    // up to 3000 ms before it is checked.
    rig.player.PlayPauseCommand();
    rig.Graph().WaitForState(3000);
    ASSERT_EQ(rig.Graph().State(), TGraphState::Paused);
    const qint64 before = rig.player.PositionMs();

    RewriteWhileReleased(rig, file, QStringLiteral("Paused"));
    rig.Graph().WaitForState(3000);
    EXPECT_EQ(rig.Graph().State(), TGraphState::Paused);
    EXPECT_FALSE(rig.view.controls.playShowsPause) << "the Play button offers Play";
    // The restored position is checked against both the seek target and the position read before
    // the release, each within 100 ms.
    EXPECT_NEAR(double(rig.player.PositionMs()), 5000.0, 100.0);
    EXPECT_NEAR(double(rig.player.PositionMs()), double(before), 100.0);
    std::printf("[ released file ] paused at %lld ms, back at %lld ms\n", static_cast<long long>(before),
                static_cast<long long>(rig.player.PositionMs()));
    // Play goes on from there.
    rig.player.PlayPauseCommand();
    rig.Graph().WaitForState(3000);
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
    EXPECT_GE(rig.player.PositionMs(), before - 100);
}

TEST(ReleasedFile, APlayingFilePlaysOnFromTheSamePlaceAndAStoppedOneStaysStopped)
{
    QTemporaryDir dir;
    TPlayerRig rig;
    const QString file = EightSecondMp3(dir);
    ASSERT_FALSE(file.isEmpty());
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded());
    rig.player.SeekTo(3000);
    rig.Graph().WaitForState(3000);
    // A position past 3200 ms shows that playback really moved on from the 3000 ms seek before the
    // release.
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 3200; }));
    const qint64 before = rig.player.PositionMs();

    RewriteWhileReleased(rig, file, QStringLiteral("Playing"));
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
    EXPECT_TRUE(rig.view.controls.playShowsPause);
    EXPECT_NEAR(double(rig.player.PositionMs()), double(before), 250.0);
    EXPECT_GT(rig.Graph().Volume(), 0) << "it is heard again";

    rig.player.Stop();
    rig.Graph().WaitForState(3000);
    RewriteWhileReleased(rig, file, QStringLiteral("Stopped"));
    rig.Graph().WaitForState(3000);
    EXPECT_EQ(rig.Graph().State(), TGraphState::Stopped);
    // A stopped file comes back at position 0 with the Stop control checked, and it is not
    // resumed.
    EXPECT_EQ(rig.player.PositionMs(), 0);
    EXPECT_TRUE(rig.view.controls.stopChecked);
}

TEST(ReleasedFile, AnotherFileIsNotReleased)
{
    QTemporaryDir dir;
    TPlayerRig rig;
    const QString file = EightSecondMp3(dir);
    ASSERT_FALSE(file.isEmpty());
    // No row has been played yet, so there is nothing to release and the call fails.
    EXPECT_FALSE(rig.player.ReleaseFile(file)) << "nothing open";
    rig.playlist.SetRows({file});
    rig.playlist.PlayRow(0);
    // A path other than the playing one is refused, and playback goes on untouched.
    EXPECT_FALSE(rig.player.ReleaseFile(dir.filePath("other.mp3")));
    EXPECT_TRUE(rig.player.MediaLoaded());
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
}

} // namespace
