/*
 * Drives TPlaylistForm through its commands, mouse and key events, drag and drop, and persistence.
 * A TRecordingPlaylistHost serves as the player, so each test can read back what was played,
 * closed or enabled. Each test gets a temporary folder of five MP3 names, a temporary data home
 * for settings and the persisted list, and a form filled row by row. Tests compare row names, the
 * playing index, the bold row, the selection, settings and the decoded persisted file. Some checks
 * process events first, because some writes of the list happen later in the event loop.
 */
#include "lists/playlist_form.h"

#include "engine/file_tree.h"
#include "lists/list_file.h"
#include "lists/playlist_commands.h"
#include "lists/playlist_model.h"
#include "lists/playlist_view.h"
#include "lists/text_lines.h"
#include "list_test_files.h"
#include "platform/store/settings_store.h"
#include "recording_playlist_host.h"
#include "support/temp_env.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Name of the settings section holding the form's options and the remembered file.
const QString kGlobal = QStringLiteral("Global");

class PlaylistFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings and the persisted list live under this folder, so it must exist before any form
        // is made.
        ASSERT_TRUE(QDir().mkpath(data.DataFolder()));
        // Each form starts empty unless a test asks for the list to be remembered (on by default).
        WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("False"));
        MakeTree(dir.path(), {"t0.mp3", "t1.mp3", "t2.mp3", "t3.mp3", "t4.mp3"});
    }

    QString File(int n) const { return dir.path() + QStringLiteral("/t%1.mp3").arg(n); }
    QString PersistedList() const { return data.DataFolder() + QStringLiteral("/playlist"); }

    // The host is set before rows are appended, so the form can report to it from the start; by
    // default the rows are t0 to t4.
    std::unique_ptr<TPlaylistForm> MakeForm(int rows = 5)
    {
        auto form = std::make_unique<TPlaylistForm>();
        form->SetHost(&host);
        for (int n = 0; n < rows; ++n) form->AppendFile(File(n));
        return form;
    }

    static QStringList Names(const TPlaylistForm& form)
    {
        QStringList names;
        for (int row = 0; row < form.Model().Count(); ++row) names << form.Model().Item(row).FileName;
        return names;
    }

    // The bold name cell marks the now-playing row; tests compare these rows with the playing
    // index.
    static QList<int> BoldRows(const TPlaylistForm& form)
    {
        QList<int> rows;
        const TPlaylistModel& model = form.Model();
        for (int row = 0; row < model.Count(); ++row) {
            const QVariant font = model.index(row, TPlaylistModel::NameColumn).data(Qt::FontRole);
            if (font.isValid() && font.value<QFont>().bold()) rows << row;
        }
        return rows;
    }

    // dir holds the media files, data gives the form a temporary data folder, and host records
    // what the form asks of the player.
    QTemporaryDir dir;
    TTempDataHome data;
    TRecordingPlaylistHost host;
};

TEST_F(PlaylistFormTest, RemovingMovesTheNowPlayingIndexWithItsRow)
{
    struct Case {
        int selected;
        QStringList left;
        int playing;
        int selection;
    };
    // Row 2 of five is playing. Removing a row above it lowers the index by one, and a row below
    // leaves it unchanged. The selection moves to the row above the removed one, or to row 0 when
    // row 0 went.
    const Case cases[] = {
        {0, {"t1.mp3", "t2.mp3", "t3.mp3", "t4.mp3"}, 1, 0},
        {1, {"t0.mp3", "t2.mp3", "t3.mp3", "t4.mp3"}, 1, 0},
        {3, {"t0.mp3", "t1.mp3", "t2.mp3", "t4.mp3"}, 2, 2},
        {4, {"t0.mp3", "t1.mp3", "t2.mp3", "t3.mp3"}, 2, 3},
        // The now-playing row itself stays.
        {2, {"t0.mp3", "t1.mp3", "t2.mp3", "t3.mp3", "t4.mp3"}, 2, 2},
    };
    // With a medium loaded, row 2 counts as playing. Each case uses a new form, since removal
    // changes it.
    host.mediaLoaded = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        auto form = MakeForm();
        form->SetPlayingIndex(2);
        form->SelectRow(c.selected);
        form->Commands().mipRemove->trigger();
        EXPECT_EQ(Names(*form), c.left);
        EXPECT_EQ(form->PlayingIndex(), c.playing);
        EXPECT_EQ(BoldRows(*form), QList<int>{c.playing});
        EXPECT_EQ(form->Model().Item(c.playing).FileName, QStringLiteral("t2.mp3"));
        EXPECT_EQ(form->SelectedIndex(), c.selection);
    }
}

TEST_F(PlaylistFormTest, RemovingTheRememberedFileWithoutAMediumForgetsIt)
{
    auto form = MakeForm();
    // The remembered file is forgotten only when its own row is removed, and then the host is told
    // once.
    WriteSetting(kGlobal, QStringLiteral("RecentFile"), File(1));
    form->SelectRow(0);
    form->Commands().mipRemove->trigger();
    EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("RecentFile")), File(1));
    EXPECT_EQ(host.recentFileRemoved, 0);
    // With no medium loaded, the selection is cleared after removal, unlike the previous test.
    EXPECT_EQ(form->SelectedIndex(), -1);

    form->SelectRow(0); // t1 now
    form->Commands().mipRemove->trigger();
    EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("RecentFile")), QString());
    EXPECT_EQ(host.recentFileRemoved, 1);
    EXPECT_EQ(Names(*form), (QStringList{"t2.mp3", "t3.mp3", "t4.mp3"}));
}

TEST_F(PlaylistFormTest, RemoveAllExceptSelected)
{
    {
        SCOPED_TRACE("a file plays: only its own row may stay");
        host.mediaLoaded = true;
        auto form = MakeForm();
        form->SetPlayingIndex(2);
        form->SelectRow(3);
        // While a file plays, keeping another row alone is refused. Only the playing row can be
        // kept, and it then becomes row 0.
        form->Commands().mipLeave->trigger();
        EXPECT_EQ(form->Model().Count(), 5);
        form->SelectRow(2);
        form->Commands().mipLeave->trigger();
        EXPECT_EQ(Names(*form), QStringList{"t2.mp3"});
        EXPECT_EQ(form->PlayingIndex(), 0);
        EXPECT_EQ(form->SelectedIndex(), 0);
        // The host is shared with the loop below, which expects nothing loaded.
        host.mediaLoaded = false;
    }
    for (const int recent : {1, 3}) {
        SCOPED_TRACE(recent);
        WriteSetting(kGlobal, QStringLiteral("RecentFile"), File(recent));
        host.recentFileRemoved = 0;
        auto form = MakeForm();
        form->SelectRow(3);
        form->Commands().mipLeave->trigger();
        EXPECT_EQ(Names(*form), QStringList{"t3.mp3"});
        // Row 3 is kept, so the remembered file is forgotten only when it was among the removed
        // rows (t1).
        const bool forgotten = recent != 3;
        EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("RecentFile")), forgotten ? QString() : File(3));
        EXPECT_EQ(host.recentFileRemoved, forgotten ? 1 : 0);
    }
}

TEST_F(PlaylistFormTest, ClearEmptiesTheListAndItsFile)
{
    WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("True"));
    {
        SCOPED_TRACE("nothing open: the remembered file is forgotten");
        WriteSetting(kGlobal, QStringLiteral("RecentFile"), File(0));
        auto form = MakeForm();
        // Writes the five rows now, so the checks below can see the clear empty the file.
        form->SavePersistedList();
        ASSERT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 5);
        form->Commands().mipClear->trigger();
        EXPECT_EQ(form->Model().Count(), 0);
        EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("RecentFile")), QString());
        EXPECT_EQ(host.recentFileRemoved, 1);
        // Nothing was open, so the host is not asked to close anything.
        EXPECT_EQ(host.closed, 0);
        EXPECT_TRUE(DecodeTextLines(ReadBytes(PersistedList())).isEmpty());
    }
    {
        SCOPED_TRACE("a file plays: it is closed, the remembered file stays");
        WriteSetting(kGlobal, QStringLiteral("RecentFile"), File(0));
        // Host counters carry over from the block above, so closed going from 0 to 1 is this
        // clear's close.
        host.mediaLoaded = true;
        auto form = MakeForm();
        form->SetPlayingIndex(0);
        form->Commands().mipClear->trigger();
        EXPECT_EQ(form->Model().Count(), 0);
        EXPECT_EQ(form->PlayingIndex(), -1);
        EXPECT_EQ(host.closed, 1);
        // When a medium was open, clearing closes it and keeps the remembered file.
        EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("RecentFile")), File(0));
    }
}

TEST_F(PlaylistFormTest, ANewBatchPlaysBeforeTheEmptiedListIsWrittenAndAnyLaterWriteWins)
{
    WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("True"));
    auto form = MakeForm();
    form->SavePersistedList();
    ASSERT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 5);
    {
        SCOPED_TRACE("rows stored in the same turn are not emptied afterwards");
        // The emptied list is written later, from the event loop; rows added in the same turn must
        // prevail over it.
        form->ClearPlaylistFiles();
        form->AddFiles({File(2), File(3)});
        QCoreApplication::processEvents();
        // After events run, the file holds the two added rows and not the emptied list.
        EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 2);
    }
    {
        SCOPED_TRACE("a name opened as a new batch");
        form->ClearPlaylistFiles();
        form->AppendFile(File(1));
        // Playing the new row must not wait for the emptied list to reach the disk.
        form->PlayRow(0);
        EXPECT_EQ(host.played, QStringList{File(1)});
        EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 2) << "the disk is not waited for before the medium opens";
        QCoreApplication::processEvents();
        // The emptied list is written only once events run, and the appended row is not in it.
        EXPECT_TRUE(DecodeTextLines(ReadBytes(PersistedList())).isEmpty());
    }
}

// Sends synthetic mouse events to the view's viewport at a given row, as a drag gesture would.
class DragOnView {
public:
    explicit DragOnView(TPlaylistView& view) : fView(view) {}
    // Move events carry no button of their own but report the left button as held; the release
    // reports none held.
    void Press(int row) { Send(QEvent::MouseButtonPress, row, Qt::LeftButton, Qt::LeftButton); }
    void Over(int row) { Send(QEvent::MouseMove, row, Qt::NoButton, Qt::LeftButton); }
    void Release(int row) { Send(QEvent::MouseButtonRelease, row, Qt::LeftButton, Qt::NoButton); }

private:
    void Send(QEvent::Type type, int row, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // Row -1 is below all rows.
        const int y = row < 0 ? fView.viewport()->height() - 2 : fView.rowViewportPosition(row) + 8;
        // 20 px from the left and 8 px below the row's top lands inside that row. The global
        // position is mapped from the viewport.
        const QPointF at(20, y);
        QMouseEvent event(type, at, fView.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(fView.viewport(), &event);
    }
    TPlaylistView& fView;
};

TEST_F(PlaylistFormTest, DraggingMovesTheSelectedRowOnePlacePerRowEntered)
{
    host.mediaLoaded = true;
    auto form = MakeForm();
    // Shown at a fixed size so the rows have positions and row -1 falls below all five.
    form->resize(300, 400);
    form->show();
    form->SetPlayingIndex(2);
    form->SelectRow(2);
    DragOnView drag(form->View());

    // Entering the pressed row moves nothing; entering row 1 moves the dragged row up by one.
    drag.Press(2);
    drag.Over(2);
    drag.Over(1);
    EXPECT_EQ(Names(*form), (QStringList{"t0.mp3", "t2.mp3", "t1.mp3", "t3.mp3", "t4.mp3"}));
    // The playing index and the bold font follow the moved row. At row 1 of 5, both Previous and
    // Next are on.
    EXPECT_EQ(form->PlayingIndex(), 1);
    EXPECT_EQ(BoldRows(*form), QList<int>{1});
    EXPECT_EQ(form->SelectedIndex(), 1);
    EXPECT_EQ(host.previousNext, std::make_pair(true, true));

    drag.Over(0);
    EXPECT_EQ(form->Model().Item(0).FileName, QStringLiteral("t2.mp3"));
    EXPECT_EQ(BoldRows(*form), QList<int>{0});
    // At row 0, Previous turns off.
    EXPECT_EQ(host.previousNext, std::make_pair(false, true));

    drag.Over(-1); // beside the rows: refused, nothing moves
    drag.Over(3);  // far below: still one place
    EXPECT_EQ(Names(*form), (QStringList{"t0.mp3", "t2.mp3", "t1.mp3", "t3.mp3", "t4.mp3"}));
    EXPECT_EQ(BoldRows(*form), QList<int>{1});
    // After the release, moving over row 4 no longer drags.
    drag.Release(3);
    drag.Over(4);
    EXPECT_EQ(form->Model().Item(1).FileName, QStringLiteral("t2.mp3"));

    SCOPED_TRACE("moving another row past the now-playing one");
    // Dragging t0 down past the playing t2 moves t2 up to row 0, and the playing index follows it.
    form->SelectRow(0);
    drag.Press(0);
    drag.Over(0);
    drag.Over(1);
    EXPECT_EQ(Names(*form), (QStringList{"t2.mp3", "t0.mp3", "t1.mp3", "t3.mp3", "t4.mp3"}));
    EXPECT_EQ(BoldRows(*form), QList<int>{0});
    EXPECT_EQ(form->PlayingIndex(), 0);
}

TEST_F(PlaylistFormTest, AfterAMoveNextStaysOffWhileNothingPlays)
{
    // mediaLoaded is set but no playing index is, so nothing counts as playing.
    host.mediaLoaded = true;
    auto form = MakeForm();
    form->SelectRow(2);
    form->UpdatePreviousNext();
    EXPECT_EQ(host.previousNext, std::make_pair(false, true));
    form->MoveSelected(true);
    // The move's own Previous/Next update turns Next off, although the explicit update before it
    // left Next on.
    EXPECT_EQ(host.previousNext, std::make_pair(false, false));
}

TEST_F(PlaylistFormTest, PersistedListKeepsExistingFilesOnly)
{
    // The lines are a timed row, a missing file, a "(!)" marker, a missing path holding
    // semicolons, and a row with an empty duration.
    WriteBytes(PersistedList(), EncodeListFile({File(3) + ";00:03:10", dir.path() + "/gone.mp3;00:01:00", File(1) + ";(!)",
                                                 dir.path() + "/also;gone.mp3;", File(0) + ";"}));
    WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("True"));
    {
        auto form = MakeForm(0);
        // Loading keeps the existing files in file order and reads the marker as no duration.
        EXPECT_EQ(Names(*form), (QStringList{"t3.mp3", "t1.mp3", "t0.mp3"}));
        EXPECT_EQ(form->Model().Duration(0), QStringLiteral("00:03:10"));
        EXPECT_EQ(form->Model().Duration(1), QString());
        EXPECT_TRUE(form->Commands().mipRememberItems->isChecked());
        form->AppendFile(File(4));
        // never.mp3 does not exist. The list is written by the time the form is gone, and the
        // expected contents leave never.mp3 out.
        form->AppendFile(dir.path() + "/never.mp3");
    }
    EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())),
              (QStringList{File(3) + ";00:03:10", File(1) + ";", File(0) + ";", File(4) + ";"}));

    SCOPED_TRACE("switched off, the list is written empty and stays empty when switched on again");
    {
        auto form = MakeForm(0);
        // Triggering toggles the option off, which is stored in the settings; the file is found
        // empty once the form is gone.
        form->Commands().mipRememberItems->trigger();
        EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("RememberItems")), QStringLiteral("False"));
    }
    EXPECT_TRUE(DecodeTextLines(ReadBytes(PersistedList())).isEmpty());
    WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("True"));
    // Turning the option back on brings no rows back, because the file was emptied.
    EXPECT_EQ(MakeForm(0)->Model().Count(), 0);
}

TEST_F(PlaylistFormTest, ANewUsersListSurvivesAnExitAndADamagedSettingsFileCostsNothing)
{
    // No settings file at all, an empty one, and garbage: "Remember items" is on by default.
    const struct {
        const char* what;
        std::optional<QByteArray> settings;
    } cases[] = {
        {"no settings file", std::nullopt},
        {"empty settings file", QByteArray()},
        {"garbage", QByteArray("\x00\xFF\xFE[[[Global\r\n=RememberItems\n\x80\x81 RememberItems False\r\n]")},
    };
    for (const auto& c : cases) {
        // Removing the settings file also discards the False written by SetUp, so the default
        // applies.
        QFile::remove(SettingsFilePath());
        QFile::remove(PersistedList());
        if (c.settings) WriteBytes(SettingsFilePath(), *c.settings);
        {
            auto form = MakeForm(3);
            EXPECT_TRUE(form->Commands().mipRememberItems->isChecked()) << c.what;
        }
        // Leaving the scope destroys the form, which saves its three rows; a fresh empty form
        // reloads them in order.
        EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 3) << c.what;
        EXPECT_EQ(Names(*MakeForm(0)), (QStringList{"t0.mp3", "t1.mp3", "t2.mp3"})) << c.what;
    }
}

TEST_F(PlaylistFormTest, PathsWithSemicolonsSurviveARestart)
{
    MakeTree(dir.path(), {"a;b/c;d.mp3"});
    WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("True"));
    const QString path = dir.path() + QStringLiteral("/a;b/c;d.mp3");
    // The temporary form is destroyed at the end of this statement, saving the row that the next
    // form loads.
    MakeForm(0)->AppendFile(path);
    const auto form = MakeForm(0);
    ASSERT_EQ(form->Model().Count(), 1);
    EXPECT_EQ(form->Model().FullPath(0), path);
}

TEST_F(PlaylistFormTest, RefreshDropsMissingFilesAndForgetsTheNowPlayingRow)
{
    auto form = MakeForm(3);
    form->AppendFile(dir.path() + "/gone.mp3");
    // Row 0 is marked missing and row 1 has a duration; row 3 names a file that does not exist.
    form->SetDuration(0, QStringLiteral("(!)"));
    form->SetDuration(1, QStringLiteral("00:00:07"));
    form->SetPlayingIndex(1);
    form->SelectRow(2);
    // Refresh drops the missing row, clears the marker, keeps real durations, and forgets both the
    // playing row and the selection.
    form->Commands().mipRefresh->trigger();
    EXPECT_EQ(Names(*form), (QStringList{"t0.mp3", "t1.mp3", "t2.mp3"}));
    EXPECT_EQ(form->Model().Duration(0), QString());
    EXPECT_EQ(form->Model().Duration(1), QStringLiteral("00:00:07"));
    EXPECT_EQ(form->PlayingIndex(), -1);
    EXPECT_EQ(form->SelectedIndex(), -1);
    // Written although automatic saving is off.
    EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 3);
}

TEST_F(PlaylistFormTest, AddingFilesAndFolders)
{
    WriteSetting(kGlobal, QStringLiteral("RememberItems"), QStringLiteral("True"));
    MakeTree(dir.path(), {"VIDEO_TS.IFO"});
    auto form = MakeForm(0);
    // The IFO file is not added, and the other files keep the given order.
    form->AddFiles({File(2), dir.path() + "/VIDEO_TS.IFO", File(0)});
    EXPECT_EQ(Names(*form), (QStringList{"t2.mp3", "t0.mp3"}));
    EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("AddFilePath")), dir.path());
    // With RememberItems on, adding writes the list at once: two lines.
    EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 2);
    // Nothing plays, so the host is never sent a Previous/Next state.
    EXPECT_FALSE(host.previousNext.has_value());

    SCOPED_TRACE("a folder: its subfolders' files first, the list saved, Next enabled behind the playing row");
    MakeTree(dir.path(), {"folder/b.ogg", "folder/a.mp3", "folder/sub/c.wav", "folder/readme.txt"});
    host.mediaLoaded = true;
    form->SetPlayingIndex(1);
    // The subfolder's file comes first, then the folder's own files by name; readme.txt is
    // skipped.
    form->AddFolder(dir.path() + "/folder");
    EXPECT_EQ(Names(*form), (QStringList{"t2.mp3", "t0.mp3", "c.wav", "a.mp3", "b.ogg"}));
    EXPECT_EQ(ReadSetting(kGlobal, QStringLiteral("AddFolderPath")), dir.path() + "/folder");
    EXPECT_EQ(DecodeTextLines(ReadBytes(PersistedList())).size(), 5);
    // Row 1 of 5 is playing, with rows on both sides, so Previous and Next are on.
    EXPECT_EQ(host.previousNext, std::make_pair(true, true));
}

// An ".m3u8" list, chosen to add or to open, adds its entries, never itself as a row.
TEST_F(PlaylistFormTest, ChosenM3u8ListsAddTheirEntries)
{
    MakeTree(dir.path(), {"Ölçü.mp3"});
    const QString list = dir.path() + QStringLiteral("/şarkılar.m3u8");
    // The list holds one name relative to its own folder and one file URL.
    WriteBytes(list, (QStringLiteral("#EXTM3U\nÖlçü.mp3\n") + QUrl::fromLocalFile(File(3)).toString() + u'\n').toUtf8());
    auto form = MakeForm(0);
    form->AddFiles({File(1), list, File(0)});
    // The list's entries take its place among the chosen files.
    EXPECT_EQ(Names(*form), (QStringList{"t1.mp3", "Ölçü.mp3", "t3.mp3", "t0.mp3"}));
    form->OpenPlaylist(list);
    // Opening the list appends its entries after the existing rows.
    EXPECT_EQ(Names(*form), (QStringList{"t1.mp3", "Ölçü.mp3", "t3.mp3", "t0.mp3", "Ölçü.mp3", "t3.mp3"}));
}

TEST_F(PlaylistFormTest, DroppedNamesJoinTheListAndStationsTheCatalog)
{
    // mix.M3U holds a local file and a stream, and its extension is in capitals.
    WriteBytes(dir.path() + "/mix.M3U", (File(4) + "\nhttp://radio.example.org:8000/live\n").toUtf8());
    host.mediaLoaded = true;
    auto form = MakeForm(1);
    form->SetPlayingIndex(0);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(File(3)), QUrl::fromLocalFile(dir.path() + "/mix.M3U"), QUrl::fromLocalFile(File(1))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    // The drop is only delivered to a form that accepted the drag enter.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QApplication::processEvents();
    // After the playing row come the list's file, then the dropped files in name order, t1 before
    // t3.
    EXPECT_EQ(Names(*form), (QStringList{"t0.mp3", "t4.mp3", "t1.mp3", "t3.mp3"}));
    ASSERT_EQ(host.stations.size(), 1u);
    EXPECT_EQ(host.stations[0].first.size(), 1u);
    // The stream reaches the host as one group of one station with its flag set, and nothing gets
    // played.
    EXPECT_TRUE(host.stations[0].second);
    EXPECT_EQ(host.previousNext, std::make_pair(false, true));
    EXPECT_TRUE(host.played.isEmpty());
}

TEST_F(PlaylistFormTest, PlayingARowHandsItsFileToThePlayer)
{
    auto form = MakeForm();
    form->SelectRow(3);
    // mipOpen plays the selected row and makes it the playing row.
    form->Commands().mipOpen->trigger();
    EXPECT_EQ(host.played, QStringList{File(3)});
    EXPECT_EQ(form->PlayingIndex(), 3);
    EXPECT_TRUE(form->PlayNext());
    // At the last row PlayNext fails instead of wrapping around.
    EXPECT_FALSE(form->PlayNext());
    EXPECT_TRUE(form->PlayPrevious());
    EXPECT_EQ(host.played, (QStringList{File(3), File(4), File(3)}));
    // The selection follows the played row.
    EXPECT_EQ(form->SelectedIndex(), 3);

    // Replacing by a file leaves one row, already playing, so there is no previous row.
    form->ReplaceByFile(File(0));
    EXPECT_EQ(Names(*form), QStringList{"t0.mp3"});
    EXPECT_EQ(form->PlayingIndex(), 0);
    EXPECT_FALSE(form->PlayPrevious());
}

TEST_F(PlaylistFormTest, AMissingFileIsMarkedAndReported)
{
    auto form = MakeForm(2);
    form->AppendFile(dir.path() + "/gone.mp3");
    form->SelectRow(2);
    QString title, text;
    // The message box is modal and runs its own event loop. This zero-delay timer fires inside
    // that loop, records the box's texts and accepts it, so the trigger call returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->text();
            text = box->informativeText();
            box->accept();
        }
    });
    form->Commands().miFileLocation->trigger();
    EXPECT_EQ(title, QStringLiteral("File not found"));
    EXPECT_EQ(text, dir.path() + "/gone.mp3");
    // The missing file's row is also marked "(!)".
    EXPECT_EQ(form->Model().Duration(2), QStringLiteral("(!)"));
}

TEST_F(PlaylistFormTest, KeysReachTheCommandsFromTheList)
{
    auto form = MakeForm(3);
    form->show();
    form->activateWindow();
    // Keys reach the view only once the window is active and the view has focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(form->View().hasFocus());
    form->SelectRow(1);
    // Return plays the selected row, and Delete removes it.
    QTest::keyClick(&form->View(), Qt::Key_Return);
    EXPECT_EQ(host.played, QStringList{File(1)});
    form->SelectRow(0);
    QTest::keyClick(&form->View(), Qt::Key_Delete);
    EXPECT_EQ(Names(*form), (QStringList{"t1.mp3", "t2.mp3"}));
    // L hides the form.
    QTest::keyClick(&form->View(), Qt::Key_L);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
