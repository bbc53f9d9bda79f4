/*
 * Tests the bookmark window and the row helpers behind it: names built from a playback position
 * and a capture time, splitting rows into columns, the UTF-16 list files, and the window's
 * selecting, moving, dragging, deleting, renaming and opening of file and DVD bookmarks. Each test
 * points the data folder at a temporary home, writes "booklistf" (file rows) or "booklist" (DVD
 * rows) through WriteRows, and then builds a TBookForm that reads them. A TRecordingHost or
 * TDvdHost stands in for the player, so an opened bookmark is checked through what the host was
 * asked to open, seek to or restore. Tests that expect a message box arm a TDialogAnswer first and
 * then read its title and text.
 */
#include "engine/dvd_bookmark_state.h"
#include "platform/store/data_folder.h"
#include "platform/store/local_name.h"
#include "platform/ui/row_drag_view.h"
#include "support/dialog_answer.h"
#include "support/file_bytes.h"
#include "support/temp_env.h"
#include "windows/book_form.h"
#include "windows/bookmark_host.h"
#include "windows/bookmark_rows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Creates the data folder if needed and writes the rows as a bookmark list. An ASSERT inside a
// void helper only returns from the helper, so the failure is recorded but the calling test keeps
// running.
void WriteRows(const QString& name, const QStringList& rows)
{
    ASSERT_TRUE(EnsureDataFolder());
    QString error;
    // The writer's error text goes into the failure message, so a failed write says why.
    ASSERT_TRUE(WriteBookmarkFile(DataFilePath(name), rows, &error)) << error.toStdString();
}

// Creates any missing parent folders and an empty file, and returns the path so a call can be used
// inline.
QString MakeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    // The temporary QFile creates the file on open and closes it when it is destroyed at the end
    // of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}

// A player that plays one file, and notes what it is asked to open.
class TRecordingHost : public IBookmarkHost {
public:
    explicit TRecordingHost(QString playing) : fPlaying(std::move(playing)) {}
    // Loaded media with DVD mode off lets AddBookmark store a file bookmark, which the Latin-1
    // test reads back as row 0 of the file list.
    bool MediaLoaded() const override { return true; }
    bool DvdMode() const override { return false; }
    bool StreamPlaying() const override { return false; }
    // A fixed 5 s position; the Latin-1 test expects exactly this value as the seek after
    // reopening.
    qint64 PositionMs() const override { return 5000; }
    QString NowPlayingPath() const override { return fPlaying; }
    QStringList PlaylistPaths() const override { return {}; }
    void PlayPlaylistRow(int) override {}
    // Records the path instead of playing it, so a test can check which file a bookmark opened.
    void AppendAndPlay(const QString& path) override { opened << path; }
    void SeekTo(qint64 positionMs) override { seeks << positionMs; }
    QString CurrentDvdPath() const override { return {}; }
    void SetCurrentDvdPath(const QString&) override {}
    QString VolumeLabel(const QString&) const override { return {}; }
    bool OpenDvd(const QString&) override { return false; }
    std::optional<TDvdLocation> DvdLocation() const override { return std::nullopt; }
    // DVD state calls fail in this host, so they can only succeed in TDvdHost.
    HResult SaveDvdState(const QString&) override { return hr::E_FAIL; }
    HResult RestoreDvdState(const QString&) override { return hr::E_FAIL; }

    // Paths passed to AppendAndPlay, in call order.
    QStringList opened;
    // Positions passed to SeekTo, in call order.
    QList<qint64> seeks;

private:
    QString fPlaying;
};

} // namespace

TEST(BookmarkRows, NamesHoldThePositionThenTheDateAndTimeOfDay)
{
    // One fixed capture time, so every expected name shares the same date-and-time suffix.
    const QDateTime taken(QDate(2013, 3, 5), QTime(14, 7, 9));
    // The position is cut to whole seconds: 3723999 ms gives 3723 s = 1 h 2 min 3 s, so
    // "01:02:03". Negative positions show as zero, and hours above 99 widen the field: 360000000
    // ms = 100 h gives "100:00:00".
    const struct {
        qint64 positionMs;
        const char* name;
    } cases[] = {
        {3723000, "01:02:03-2013.03.05_14.07.09"},
        {3723999, "01:02:03-2013.03.05_14.07.09"},
        {5000, "00:00:05-2013.03.05_14.07.09"},
        {0, "00:00:00-2013.03.05_14.07.09"},
        {-40, "00:00:00-2013.03.05_14.07.09"},
        {360000000, "100:00:00-2013.03.05_14.07.09"},
    };
    // The position is streamed into each failure so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(BookmarkNameAt(c.positionMs, taken), QLatin1String(c.name)) << c.positionMs;
    // BookmarkName takes hours, minutes and seconds directly instead of a position in
    // milliseconds.
    EXPECT_EQ(BookmarkName(1, 2, 3, QDateTime(QDate(2026, 12, 31), QTime(0, 0, 1))), QStringLiteral("01:02:03-2026.12.31_00.00.01"));
    // The state file name is the bookmark name with each colon turned into '!'.
    EXPECT_EQ(DvdStateFileName(QStringLiteral("01:02:03-2013.03.05_14.07.09")), QStringLiteral("01!02!03-2013.03.05_14.07.09"));
}

TEST(BookmarkRows, OnlyAnEightCharacterTimeBeforeTheDashIsAPosition)
{
    // A position is read only when exactly eight characters of hh:mm:ss come before the dash or
    // the end: "01:02:03" gives 3600 + 120 + 3 = 3723. One-digit or three-digit hours, letters and
    // the empty string all give -1.
    const struct {
        const char* name;
        int seconds;
    } cases[] = {
        {"00:00:05-2013.03.05_14.07.09", 5}, {"01:02:03-2013.03.05_14.07.09", 3723}, {"01:02:03", 3723},
        {"1:02:03-2013.03.05_14.07.09", -1}, {"100:00:00-2013.03.05_14.07.09", -1}, {"ab:cd:ef-x", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(BookmarkSeconds(QString::fromUtf8(c.name)), c.seconds) << c.name;
}

TEST(BookmarkRows, ColumnsSplitAtTheFirstSemicolonAndADvdLabelAtTheLast)
{
    // A file row splits only at its first semicolon, so a semicolon inside the path stays in the
    // path. A row with no semicolon gets an empty path.
    EXPECT_EQ(SplitFileBookmark("00:00:05-x;/music/a;b.ogg"), (QStringList{"00:00:05-x", "/music/a;b.ogg"}));
    EXPECT_EQ(SplitFileBookmark("no columns"), (QStringList{"no columns", ""}));
    // A DVD row takes its name up to the first semicolon and its label after the last one;
    // everything in between, semicolons included, is the path. A missing label comes back as an
    // empty string.
    EXPECT_EQ(SplitDvdBookmark("n;/media/a;b;LABEL"), (QStringList{"n", "/media/a;b", "LABEL"}));
    EXPECT_EQ(SplitDvdBookmark("n;/media/dvd;"), (QStringList{"n", "/media/dvd", ""}));
    EXPECT_EQ(SplitDvdBookmark("n;/media/dvd"), (QStringList{"n", "/media/dvd", ""}));
}

TEST(BookmarkRows, ListFilesAreUtf16WithAMarkAndCrlfAndReadBack)
{
    // Points the data folder at a temporary place for the life of this test.
    TTempDataHome home;
    // A Cyrillic folder name checks that characters outside Latin-1 survive the UTF-16 file.
    const QStringList rows = {QStringLiteral("00:00:05-2013.03.05_14.07.09;/музыка/a.ogg"), QStringLiteral("01:00:00-2013.03.05_14.07.10;/b.ogg")};
    WriteRows(QStringLiteral("booklistf"), rows);
    const QByteArray bytes = ReadBytes(DataFilePath(QStringLiteral("booklistf")));
    ASSERT_GE(bytes.size(), 2);
    // The file starts with the FF FE byte order mark of UTF-16 little-endian.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    // CR LF encoded as 16-bit units appears once per row, so two rows give two matches, the last
    // row included.
    EXPECT_EQ(bytes.count(QByteArray("\r\0\n\0", 4)), 2);
    EXPECT_EQ(ReadBookmarkFile(DataFilePath(QStringLiteral("booklistf"))), rows);
    // A missing file gives an empty optional, which is not the same as a file with no rows.
    EXPECT_FALSE(ReadBookmarkFile(DataFilePath(QStringLiteral("absent"))).has_value());
}

TEST(BookmarkRows, TheRowOfTheVeryFileOpensBeforeOneOfTheSameName)
{
    const QStringList playlist = {"/a/x.ogg", "/b/x.ogg", "/b/y.ogg"};
    const struct {
        const char* path;
        int row;
    } cases[] = {
        {"/b/x.ogg", 1},  // the same name in another folder comes first, but is another file
        {"/a/x.ogg", 0},
        {"/c/x.ogg", 0},  // no row has the file: the first of its name
        {"/c/z.ogg", -1},
    };
    // BookmarkPlaylistRow prefers a row with the exact path, falls back to the first row with the
    // same file name, and gives -1 when no name matches. For "/c/x.ogg" no path matches, and the
    // first x.ogg is row 0.
    for (const auto& c : cases) EXPECT_EQ(BookmarkPlaylistRow(playlist, QString::fromUtf8(c.path)), c.row) << c.path;
}

TEST(BookForm, DeletingMovingAndDraggingFollowTheSelectionAndCloseStoresTheList)
{
    TTempDataHome home;
    WriteRows(QStringLiteral("booklistf"), {"00:00:01-d;/a", "00:00:02-d;/b", "00:00:03-d;/c"});
    TBookForm form;
    ASSERT_EQ(form.FileRows().size(), 3);
    // Play is disabled while no row is selected.
    EXPECT_FALSE(form.miFilePlay->isEnabled()) << "nothing selected";

    form.ListBoxFile->SelectRow(0);
    EXPECT_TRUE(form.miFilePlay->isEnabled());
    EXPECT_TRUE(form.miFileDelete->isEnabled());
    // Down swaps the selected row with the next one, and the selection moves with it to row 1.
    form.btDown->click();
    EXPECT_EQ(form.FileRows(), (QStringList{"00:00:02-d;/b", "00:00:01-d;/a", "00:00:03-d;/c"}));
    EXPECT_EQ(form.ListBoxFile->SelectedRow(), 1);
    form.btUp->click();
    // Up on row 0 does nothing, so two Ups return the list to its first order.
    form.btUp->click(); // the first row stays first
    EXPECT_EQ(form.FileRows(), (QStringList{"00:00:01-d;/a", "00:00:02-d;/b", "00:00:03-d;/c"}));
    EXPECT_EQ(form.ListBoxFile->SelectedRow(), 0);

    // Dragging the selected row over the next two moves it one place per row entered.
    form.resize(600, 400);
    form.show();
    QWidget* viewport = form.ListBoxFile->viewport();
    const auto rowCentre = [&](int row) { return form.ListBoxFile->visualRect(form.ListBoxFile->model()->index(row, 0)).center(); };
    // Press on row 0, then enter rows 0, 1 and 2 with the button held. Each new row entered moves
    // the dragged row one place, so "/a" ends last and selected at row 2.
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(0));
    for (int row : {0, 1, 2}) {
        // Each move carries LeftButton in its buttons argument so the view sees a drag in
        // progress. The first move stays on row 0, the start row, and moves nothing.
        QMouseEvent move(QEvent::MouseMove, rowCentre(row), viewport->mapToGlobal(rowCentre(row)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(form.FileRows(), (QStringList{"00:00:02-d;/b", "00:00:03-d;/c", "00:00:01-d;/a"}));
    EXPECT_EQ(form.ListBoxFile->SelectedRow(), 2);

    form.btDelete->click();
    // Deleting row 2 selects row 1, the row before it.
    EXPECT_EQ(form.ListBoxFile->SelectedRow(), 1) << "the row before the deleted one";
    form.ListBoxFile->SelectRow(0);
    // Deleting row 0 selects nothing, because no row comes before it; Delete in the menu is then
    // disabled.
    form.btDelete->click();
    EXPECT_EQ(form.ListBoxFile->SelectedRow(), -1) << "nothing after deleting the first";
    EXPECT_FALSE(form.miFileDelete->isEnabled());
    // File bookmark deletions stay in memory until the window closes, so the file still has three
    // rows.
    EXPECT_EQ(ReadBookmarkFile(DataFilePath("booklistf"))->size(), 3) << "a file bookmark's deletion is stored at close";
    form.ListBoxFile->SelectRow(0);
    form.btDelete->click();
    // Closing writes the emptied list. The file remains with no rows, and the DVD list, never
    // written in this test, is not created.
    form.close();
    EXPECT_EQ(ReadBookmarkFile(DataFilePath("booklistf")), QStringList()) << "the emptied list is stored empty";
    EXPECT_TRUE(QFileInfo::exists(DataFilePath("booklistf")));
    EXPECT_FALSE(QFileInfo::exists(DataFilePath("booklist"))) << "closing creates no list that did not exist";
}

TEST(BookForm, ChangesLeftOpenAtExitAreKept)
{
    TTempDataHome home;
    WriteRows(QStringLiteral("booklistf"), {"00:00:01-d;/a", "00:00:02-d;/b"});
    {
        TBookForm form;
        form.DeleteFileBookmark(0);
    }
    EXPECT_EQ(ReadBookmarkFile(DataFilePath("booklistf")), (QStringList{"00:00:02-d;/b"}));
}

TEST(BookForm, ABookmarkOfAFileThatIsGoneIsRemovedAndSaid)
{
    TTempDataHome home;
    QTemporaryDir media;
    // "kept" exists on disk and "gone" is never created, so opening row 1 finds no file.
    const QString kept = MakeFile(media.filePath("kept.ogg"));
    const QString gone = media.filePath("gone.ogg");
    WriteRows(QStringLiteral("booklistf"), {"00:00:01-d;" + kept, "00:00:02-d;" + gone});
    TBookForm form;
    // The answer is armed before the call, so the message box is answered and its title and text
    // are noted.
    TDialogAnswer answer;
    answer.Arm();
    // A missing file is reported with its path as the text. Its row is dropped, and the list is
    // rewritten at once, unlike a plain deletion, which waits for the window to close.
    form.OpenFileBookmark(1);
    EXPECT_EQ(answer.title, QStringLiteral("File not found"));
    EXPECT_EQ(answer.text, gone);
    EXPECT_EQ(form.FileRows(), (QStringList{"00:00:01-d;" + kept}));
    EXPECT_EQ(ReadBookmarkFile(DataFilePath("booklistf")), form.FileRows()) << "rewritten at once";
}

TEST(BookForm, DvdBookmarksAreRenamedAndDeletedWithTheirStateFile)
{
    TTempDataHome home;
    // Two DVD rows on one disc: the first has the label MOVIE and the second has none.
    WriteRows(QStringLiteral("booklist"), {"00:10:00-2013.03.05_14.07.09;/media/DVD;MOVIE", "00:20:00-2013.03.05_14.07.10;/media/DVD;"});
    // The first bookmark's state file name, with the colons of its name turned into '!'.
    const QString state = DataFilePath(QStringLiteral("00!10!00-2013.03.05_14.07.09"));
    // The state file exists so its removal with the bookmark can be checked.
    MakeFile(state);
    TBookForm form;
    ASSERT_EQ(form.DvdRows().size(), 2);
    // A new label loses its semicolons, "Part;two" becoming "Parttwo", so the row still splits
    // into three columns. An empty label clears it.
    form.RenameDvdBookmark(1, QStringLiteral("Part;two"));
    form.RenameDvdBookmark(0, QString());
    EXPECT_EQ(form.DvdRows(), (QStringList{"00:10:00-2013.03.05_14.07.09;/media/DVD;", "00:20:00-2013.03.05_14.07.10;/media/DVD;Parttwo"}));
    form.ListBoxDVD->SelectRow(0);
    // Rename is enabled only while a DVD row is selected.
    EXPECT_TRUE(form.mipRenameDVD->isEnabled());
    // Deleting a DVD bookmark removes its state file and rewrites the list at once.
    form.btDeleteDVD->click();
    EXPECT_FALSE(QFileInfo::exists(state));
    EXPECT_EQ(ReadBookmarkFile(DataFilePath("booklist")), (QStringList{"00:20:00-2013.03.05_14.07.10;/media/DVD;Parttwo"}))
        << "a DVD deletion is stored at once";
    // The deleted row was the selected one and nothing is selected after it, so Rename is
    // disabled.
    EXPECT_FALSE(form.mipRenameDVD->isEnabled());
}

// A file whose name is Latin-1 bytes: its bookmark is kept in the list and opens that very file
// after the window is made again.
TEST(BookForm, ABookmarkOfAFileNamedInBytesThatAreNotUtf8OpensThatFile)
{
    TTempDataHome home;
    QTemporaryDir media;
    // The path is built as raw bytes and the file is created with POSIX open, so no Qt conversion
    // of the name takes place.
    const QByteArray raw = QFile::encodeName(media.path()) + "/caf\xE9.ogg";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The QString a player would report for those bytes; LocalNameBytes must turn it back into the
    // same bytes.
    const QString playing = LocalNameFromBytes(raw);
    {
        TBookForm form;
        TRecordingHost host(playing);
        form.SetHost(&host);
        form.AddBookmark();
    }
    // A second window reads the stored list, with a host that is playing nothing.
    TBookForm form;
    TRecordingHost host(QString{});
    form.SetHost(&host);
    form.OpenFileBookmark(0);
    ASSERT_EQ(host.opened.size(), 1);
    // The opened path turns back into the original bytes, so the name survived the UTF-16 list
    // file.
    EXPECT_EQ(LocalNameBytes(host.opened[0]), raw);
    // The bookmark name holds whole seconds, 00:00:05, so the seek is 5 × 1000 = 5000 ms.
    EXPECT_EQ(host.seeks, QList<qint64>{5000});
    ::unlink(raw.constData());
}

namespace {

// A player with a DVD open in title 2 at 3 s: it saves and restores real state files and notes
// what it is asked to open.
class TDvdHost : public TRecordingHost {
public:
    TDvdHost() : TRecordingHost(QString()) {}
    // DVD mode starts off and only OpenDvd switches it on, the way a player does once a disc is
    // open.
    bool DvdMode() const override { return dvdMode; }
    QString CurrentDvdPath() const override { return current; }
    void SetCurrentDvdPath(const QString& path) override { current = path; }
    bool OpenDvd(const QString& path) override
    {
        openedDvds << path;
        dvdMode = true;
        return true;
    }
    // Reports the location the window uses as the bookmark position; the DVD test expects a name
    // starting "00:00:03-".
    std::optional<TDvdLocation> DvdLocation() const override { return TDvdLocation{2, 0, 0, 3}; }
    // Writes a real state file with fixed values (title 2, 3000 ms, audio 1) so the restart test
    // can compare them after loading.
    HResult SaveDvdState(const QString& stateFile) override
    {
        TDvdBookmarkState state;
        state.title = 2;
        state.timeMs = 3000;
        state.audio = 1;
        return SaveDvdStateFile(stateFile, state, nullptr) ? hr::S_OK : hr::E_FAIL;
    }
    // A file that fails to load is recorded as a default state, but S_OK is still returned.
    HResult RestoreDvdState(const QString& stateFile) override
    {
        // The damaged-state test expects this list to stay empty, so there the form must not call
        // RestoreDvdState at all.
        restored << LoadDvdStateFile(stateFile).value_or(TDvdBookmarkState{});
        return hr::S_OK;
    }

    bool dvdMode = false;
    QString current;
    QStringList openedDvds;
    QList<TDvdBookmarkState> restored;
};

} // namespace

TEST(BookmarkRows, StateFileNamesStayInTheDataFolder)
{
    // Colons become '!' and slashes become '_', so every result is a single name inside the data
    // folder: "../booklistf" gives ".._booklistf". A name that is only "." or "..", or is empty,
    // maps to the empty string.
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"00:10:00-2013.03.05_14.07.09", "00!10!00-2013.03.05_14.07.09"},
        {"../booklistf", ".._booklistf"},
        {"/etc/passwd", "_etc_passwd"},
        {"a/../../b", "a_.._.._b"},
        {"..", ""},
        {".", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DvdStateFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.file)) << c.name;
}

TEST(BookForm, ADvdBookmarkNamedOutsideTheDataFolderNeverTouchesAFileThere)
{
    TTempDataHome home;
    // "../victim" would name a file beside the data folder.
    const QString victim = MakeFile(home.Path() + QStringLiteral("/victim"));
    // The second row is named "..", whose state file name is empty.
    WriteRows(QStringLiteral("booklist"), {"../victim;/media/DVD;", "..;/media/DVD;"});
    TBookForm form;
    TDvdHost host;
    form.SetHost(&host);
    // "../victim" maps to ".._victim" inside the data folder, so deleting the bookmark leaves the
    // file beside the folder alone.
    form.DeleteDvdBookmark(0);
    EXPECT_TRUE(QFileInfo::exists(victim));
    TDialogAnswer answer;
    answer.Arm();
    // After the deletion, row 0 is the ".." bookmark. An empty state file name is reported as
    // "Bookmark not found", and no disc is opened.
    form.OpenDvdBookmark(0);
    EXPECT_EQ(answer.title, QStringLiteral("Bookmark not found"));
    EXPECT_TRUE(host.openedDvds.isEmpty());
    // DataFilePath of an empty name is the data folder itself, so an empty state file name must
    // not lead to removing it.
    EXPECT_TRUE(QFileInfo(DataFilePath(QString())).isDir()) << "the data folder stays";
}

TEST(BookForm, ADvdBookmarkIsSavedInItsStateFileAndOpensItsDiscThereAgain)
{
    TTempDataHome home;
    TDvdHost host;
    // The host already has a disc open in DVD mode, so AddBookmark stores a DVD bookmark and asks
    // the host to save its state.
    host.dvdMode = true;
    host.current = QStringLiteral("/media/DVD");
    {
        TBookForm form;
        form.SetHost(&host);
        form.AddBookmark();
        ASSERT_EQ(form.DvdRows().size(), 1);
        // The name column of the stored row.
        const QString name = SplitDvdBookmark(form.DvdRows()[0])[0];
        // The DVD location's 3 s becomes the "00:00:03" position of the name.
        EXPECT_TRUE(name.startsWith(u"00:00:03-")) << name.toStdString();
        // The state file is saved under the name given by DvdStateFileName.
        EXPECT_TRUE(QFileInfo::exists(DataFilePath(DvdStateFileName(name))));
    }
    // After a restart nothing is open: the bookmark opens its disc, then its state.
    TDvdHost later;
    // A fresh host has DVD mode off and no current path, as after a restart.
    TBookForm form;
    form.SetHost(&later);
    form.OpenDvdBookmark(0);
    // The disc path comes from the bookmark row. The restored values are those SaveDvdState wrote
    // in the first window.
    EXPECT_EQ(later.openedDvds, QStringList{"/media/DVD"});
    ASSERT_EQ(later.restored.size(), 1);
    EXPECT_EQ(later.restored[0].title, 2);
    EXPECT_EQ(later.restored[0].timeMs, 3000);
    EXPECT_EQ(later.restored[0].audio, 1);
}

TEST(BookForm, ADamagedDvdStateIsToldAndOpensNothing)
{
    TTempDataHome home;
    // One bookmark whose state file, under the matching name, is written next with bytes that are
    // not a state file.
    WriteRows(QStringLiteral("booklist"), {"00:00:03-2013.03.05_14.07.09;/media/DVD;"});
    QFile state(DataFilePath(QStringLiteral("00!00!03-2013.03.05_14.07.09")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("\xD0\xCF\x11\xE0 not a state of ours");
    state.close();
    TBookForm form;
    TDvdHost host;
    form.SetHost(&host);
    TDialogAnswer answer;
    answer.Arm();
    form.OpenDvdBookmark(0);
    // The failure is shown with a title, and the text says the state is damaged.
    EXPECT_EQ(answer.title, QStringLiteral("Cannot render the DVD"));
    EXPECT_TRUE(answer.text.contains(QStringLiteral("damaged"))) << answer.text.toStdString();
    // Nothing is opened or restored, so the state file is checked before the disc is opened.
    EXPECT_TRUE(host.openedDvds.isEmpty());
    EXPECT_TRUE(host.restored.isEmpty());
    // A damaged state does not remove the bookmark.
    EXPECT_EQ(form.DvdRows().size(), 1) << "the bookmark stays";
}
