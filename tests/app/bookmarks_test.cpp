// Bookmarks with the real player: taken while a file plays, stored, and opened after a restart.
#include "app/batch_target.h"
#include "app/main_commands.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "engine/player.h"
#include "lists/playlist_form.h"
#include "platform/store/data_folder.h"
#include "platform/ui/row_drag_view.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "windows/book_form.h"
#include "windows/bookmark_rows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>


TEST(Bookmarks, ABookmarkTakenAtFiveSecondsOpensThereAfterARestart)
{
    TTempDataHome home;
    // A 440 Hz, 12 s Vorbis tone; an empty path means the fixture could not be made.
    const QString song = TMediaFixtures::Instance().Tone("bookmark_song.ogg", 440, 12.0, {"-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    {
        TRunningPlayer app;
        app.Open({song}, 0);
        ASSERT_TRUE(app.Player().MediaLoaded());
        // Seeking to 5200 ms must settle between 5000 and 6000 ms, so the stored time reads
        // 00:00:05.
        app.Player().SeekTo(5200);
        const qint64 at = app.SettledPositionMs();
        ASSERT_GE(at, 5000);
        ASSERT_LT(at, 6000);
        app.AddBookmark();
        const auto rows = ReadBookmarkFile(DataFilePath(QStringLiteral("booklistf")));
        ASSERT_TRUE(rows.has_value()) << "Add Bookmark writes the list at once";
        ASSERT_EQ(rows->size(), 1);
        // The row is the position as hh:mm:ss, a dash, a yyyy.mm.dd_hh.mm.ss stamp, a semicolon
        // and the song's path, escaped so characters in the temporary path are matched literally.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^00:00:05-\\d{4}\\.\\d\\d\\.\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d;") +
                                       QRegularExpression::escape(song) + u'$')
                        .match(rows->first())
                        .hasMatch())
            << rows->first().toStdString();
        // Closes the media before this first player goes out of scope.
        app.Player().CloseClearNotCenter();
    }
    // A second player on the same temporary data home reads back the stored list, standing for a
    // restart.
    TRunningPlayer app;
    TBookForm& bookmarks = app.EditBookmarks();
    ASSERT_EQ(bookmarks.FileRows().size(), 1);
    EXPECT_FALSE(app.Player().MediaLoaded());
    bookmarks.ListBoxFile->SelectRow(0);
    bookmarks.miFilePlay->trigger();
    ASSERT_TRUE(app.Player().MediaLoaded());
    const qint64 position = app.SettledPositionMs();
    RecordProperty("opened_at_ms", QString::number(position).toStdString());
    EXPECT_GE(position, 5000);
    // Opening at the bookmark must land in [5000, 5800) ms, near its stored second.
    EXPECT_LT(position, 5800);
    EXPECT_EQ(Window<TPlaylistForm>().PlayingIndex(), 0) << "the bookmark's file became a playlist row";
}

TEST(Bookmarks, OfTwoFilesWithOneNameTheBookmarkedOneOpens)
{
    TTempDataHome home;
    QTemporaryDir folders;
    // Two copies of one tone under the same file name x.ogg, in folders a and b.
    const QString first = folders.filePath("a/x.ogg"), second = folders.filePath("b/x.ogg");
    for (const QString& path : {first, second}) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::copy(TMediaFixtures::Instance().Tone("bookmark_same.ogg", 660, 6.0, {"-c:a", "libvorbis"}), path));
    }
    TRunningPlayer app;
    // Both files go into the playlist, playing from index 1, the copy in folder b.
    app.Open({first, second}, 1);
    ASSERT_TRUE(app.Player().MediaLoaded());
    app.Player().SeekTo(3100);
    // The result is discarded; the call only waits for the position to settle before the bookmark
    // is taken.
    app.SettledPositionMs();
    app.AddBookmark();
    TPlaylistForm& playlist = Window<TPlaylistForm>();
    // Playing row 0 first means that opening the bookmark has to move playback away from the other
    // copy.
    playlist.PlayRow(0);
    ASSERT_EQ(playlist.PlayingIndex(), 0);

    TBookForm& bookmarks = app.EditBookmarks();
    ASSERT_EQ(bookmarks.FileRows().size(), 1);
    // The row keeps the full path, so it ends with the b copy's path and not merely its name.
    ASSERT_TRUE(bookmarks.FileRows().first().endsWith(second));
    bookmarks.OpenFileBookmark(0);
    EXPECT_EQ(playlist.PlayingIndex(), 1) << "the row of the bookmarked file, not the first of its name";
    EXPECT_EQ(playlist.SelectedIndex(), 1);
    const qint64 position = app.SettledPositionMs();
    EXPECT_GE(position, 3000);
    EXPECT_LT(position, 3800);
}

TEST(Bookmarks, NothingIsAddedWhileNothingIsOpen)
{
    TTempDataHome home;
    TRunningPlayer app;
    app.AddBookmark();
    // With nothing open, Add Bookmark must not even create the list file.
    EXPECT_FALSE(QFileInfo::exists(DataFilePath(QStringLiteral("booklistf"))));
    EXPECT_TRUE(app.EditBookmarks().FileRows().isEmpty());
}
