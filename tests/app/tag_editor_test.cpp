/*
 * Drives the real application's windows through the tag editor. TTagEditorApp builds them over a
 * temporary data home, copies generated MP3 tones into a temporary folder so their tags can be
 * written, and starts a playlist at row 0. One test saves the title while the file is paused and
 * again while it plays, and checks that the graph keeps its state and position. The other checks
 * when the main command opens the editor, which file it shows, and that the playlist's command
 * opens the selected row.
 */
#include "app/batch_target.h"
#include "app/main_commands.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "engine/player.h"
#include "lists/playlist_commands.h"
#include "lists/playlist_form.h"
#include "platform/graph/media_graph.h"
#include "platform/tags/id3_tags.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "support/top_level.h"
#include "windows/mp3_tag_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using enum TCommandId;

struct TTagEditorApp {
    // Declared before the application, so it is built before it and destroyed after it.
    TTempDataHome home;
    TOndarixApplication ondarix;
    // Holds this test's copies, whose tags get written; the folder is removed when the fixture is
    // destroyed.
    QTemporaryDir media;

    TTagEditorApp()
    {
        ondarix.CreateWindows();
        ondarix.MainForm().show();
    }
    TPlayer& Player() { return ondarix.MainForm().Playback().Player(); }
    QAction* Action(TCommandId id) { return ondarix.MainForm().Commands().Action(id); }
    TMP3TagForm& Editor() { return *static_cast<TMP3TagForm*>(TopLevel("TMP3TagForm")); }
    TPlaylistForm& Playlist() { return *static_cast<TPlaylistForm*>(TopLevel("TPlaylistForm")); }
    // Files of this test's own, since their tags are written.
    QString Mp3(const QString& name, double seconds)
    {
        // The shared fixture is named by its length, so the copy keeps tag writes off it. An empty
        // path reports a failed encode or copy, which the tests assert against.
        const QString made = TMediaFixtures::Instance().Tone(QStringLiteral("editor-%1.mp3").arg(seconds), 440, seconds, {"-c:a", "libmp3lame"});
        const QString copy = media.filePath(name);
        return !made.isEmpty() && QFile::copy(made, copy) ? copy : QString();
    }
    void Open(const QStringList& files)
    {
        IBatchTarget& target = ondarix.MainForm().BatchTarget();
        target.ClearPlaylist();
        for (const QString& f : files) target.AppendPlaylistFile(f);
        target.PlayPlaylistRow(0);
    }
};

TEST(TagEditor, EditingThePausedFileLeavesItPausedAtItsPlaceAndThePlayingOnePlaysOn)
{
    TTagEditorApp app;
    const QString file = app.Mp3("paused.mp3", 8.0);
    ASSERT_FALSE(file.isEmpty());
    app.Open({file});
    ASSERT_TRUE(app.Player().MediaLoaded());
    app.Player().SeekTo(5000);
    app.Action(miaPlayPause)->trigger();
    app.Player().Graph().WaitForState(3000);
    ASSERT_EQ(app.Player().Graph().State(), TGraphState::Paused);
    // Clears the selection so that the check below shows the editor selecting the now-playing row
    // itself.
    app.Playlist().SelectRow(-1);

    app.Action(miaTagEditor)->trigger();
    TMP3TagForm& editor = app.Editor();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.edFileName->text(), file);
    EXPECT_EQ(app.Playlist().SelectedIndex(), 0) << "the now-playing row is selected first";
    editor.edTitle2->setText(QStringLiteral("Edited while paused"));
    // Checked so that the save writes the title into the v2 tag that is read back below.
    editor.chbTag2->setChecked(true);
    editor.bSave->click();
    EXPECT_EQ(ReadID3Tags(file).v2->title, "Edited while paused");
    ASSERT_TRUE(app.Player().MediaLoaded());
    app.Player().Graph().WaitForState(3000);
    EXPECT_EQ(app.Player().Graph().State(), TGraphState::Paused);
    // The save must leave the paused file where it was: within 100 ms of the 5000 ms seek.
    EXPECT_NEAR(double(app.Player().PositionMs()), 5000.0, 100.0);
    std::printf("[ tag editor ] paused at 5000 ms, after the save at %lld ms\n", static_cast<long long>(app.Player().PositionMs()));

    app.Action(miaPlayPause)->trigger();
    app.Player().Graph().WaitForState(3000);
    ASSERT_EQ(app.Player().Graph().State(), TGraphState::Running);
    const qint64 before = app.Player().PositionMs();
    editor.edTitle2->setText(QStringLiteral("Edited while playing"));
    editor.bSave->click();
    EXPECT_EQ(ReadID3Tags(file).v2->title, "Edited while playing");
    EXPECT_EQ(app.Player().Graph().State(), TGraphState::Running);
    // The graph keeps running, so the position may advance during the save; the 250 ms margin
    // allows for that.
    EXPECT_NEAR(double(app.Player().PositionMs()), double(before), 250.0);
    editor.close();
}

TEST(TagEditor, TheCommandWantsAnOpenFileWithoutVideoAndFileMetadataOpensTheSelectedRow)
{
    TTagEditorApp app;
    // Nothing is loaded yet, so the editor window may not exist at all or must stay hidden.
    app.Action(miaTagEditor)->trigger();
    const QWidget* editor = TopLevel("TMP3TagForm");
    EXPECT_TRUE(!editor || !editor->isVisible()) << "nothing open";

    const QString first = app.Mp3("first.mp3", 2.0);
    const QString second = app.Mp3("second.mp3", 2.0);
    app.Open({first, second});
    ASSERT_TRUE(app.Player().MediaLoaded());
    app.Playlist().SelectRow(1);
    // The playlist's own command takes the selected row, here the second file, not the playing
    // one.
    app.Playlist().Commands().mipTagEditor->trigger();
    ASSERT_TRUE(app.Editor().isVisible());
    EXPECT_EQ(app.Editor().edFileName->text(), second);
    app.Editor().close();

    // The command edits the now-playing file, not the selected one.
    app.Action(miaTagEditor)->trigger();
    ASSERT_TRUE(app.Editor().isVisible());
    EXPECT_EQ(app.Editor().edFileName->text(), first);
    // Opening from the main command also moves the selection to the now-playing row.
    EXPECT_EQ(app.Playlist().SelectedIndex(), 0);
    app.Editor().close();

    // A video shows no audio panel: the command does nothing, even for a kind with an editor.
    const QString video = TMediaFixtures::Instance().Make(
        QStringLiteral("video.m4a"), {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=2", "-f", "lavfi", "-i", "sine=d=2", "-c:v",
                                      "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-f", "mp4"});
    ASSERT_FALSE(video.isEmpty());
    app.Open({video});
    ASSERT_TRUE(app.Player().MediaLoaded());
    app.Action(miaTagEditor)->trigger();
    // The editor stays hidden after the earlier close, since the command does nothing for video.
    EXPECT_FALSE(app.Editor().isVisible());
}

} // namespace
