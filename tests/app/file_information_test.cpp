// File Information from the main window and the playlist, on the real player.
#include "lists/playlist_commands.h"
#include "lists/playlist_form.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "windows/prop_form.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

TEST(FileInformation, TheMainWindowDescribesThePlayingFileAndThePlaylistTheSelectedOne)
{
    TTempDataHome home;
    // Two tones of the same pitch: the one that plays is a 5 s Vorbis file and the other is a 1 s
    // FLAC file, so their names tell them apart in the report.
    const QString playing = TMediaFixtures::Instance().Tone("info_playing.ogg", 440, 5, {"-c:a", "libvorbis"});
    const QString other = TMediaFixtures::Instance().Tone("info_other.flac", 440, 1, {"-c:a", "flac"});
    TRunningPlayer app;
    // Index 0 starts the first name, so `playing` is the current medium and `other` only waits in
    // the playlist.
    app.Open({playing, other}, 0);
    ASSERT_TRUE(app.Player().MediaLoaded());
    TPropForm& info = Window<TPropForm>();
    app.ondarix.MainForm().Commands().Action(TCommandId::miaMediaInfo)->trigger();
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(info.sMemo1->toPlainText().contains(playing)) << info.sMemo1->toPlainText().left(300).toStdString();
    // The proposed save name is the medium's file name followed by ".FileInfo.txt".
    EXPECT_EQ(info.ProposedSaveName(), QStringLiteral("info_playing.ogg.FileInfo.txt"));
    info.close();

    TPlaylistForm& playlist = Window<TPlaylistForm>();
    // Row 1 holds `other`: the playlist's command must describe the selected row, not the playing
    // one.
    playlist.SelectRow(1);
    playlist.Commands().mipMediaInfo->trigger();
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(info.sMemo1->toPlainText().contains(other));
    info.close();
}
