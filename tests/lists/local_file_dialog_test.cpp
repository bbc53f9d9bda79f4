// Choosing files whose names are not UTF-8: Qt's dialog leaves them out, the list beneath it
// offers them and gives back their bytes.
#include "lists/local_file_dialog.h"

#include "platform/store/local_name.h"

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Uses the raw open call on a byte path so names that are not valid UTF-8 can be created; it
// returns false when open fails.
bool MakeFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Runs `act` on the next dialog once it shows.
void WhenShown(const std::function<void(QFileDialog&)>& act)
{
    // The zero-delay timer runs once an event loop turns, so it can be queued before the blocking
    // call that opens the dialog; it polls up to 200 times, 10 ms apart.
    QTimer::singleShot(0, [act] {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                act(*dialog);
                // A dialog the act failed to close would hang the test.
                QTimer::singleShot(5000, dialog, [dialog] {
                    ADD_FAILURE() << "the dialog stayed open";
                    dialog->reject();
                });
                return;
            }
            QTest::qWait(10);
        }
        ADD_FAILURE() << "no dialog showed";
    });
}

// Runs `act` on the dialog once it shows, then returns what ChooseLocalFiles gave.
QStringList Choose(const QString& folder, const QString& filter, const std::function<void(QFileDialog&)>& act)
{
    WhenShown(act);
    return ChooseLocalFiles(nullptr, QStringLiteral("Add Files"), folder, filter);
}

} // namespace

TEST(LocalFileDialog, NamesThatAreNotUtf8AreListedBeneathAndChosenAsTheirBytes)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // Three names carry bytes that are not UTF-8 and plain.ogg is readable; notes\xe9.txt falls
    // outside the media filter.
    for (const char* name : {"/caf\xe9.ogg", "/\xff\xfe.mp3", "/notes\xe9.txt", "/plain.ogg"}) ASSERT_TRUE(MakeFile(folder + name));
    const QString media = QStringLiteral("Media files (*.ogg *.mp3);;Text (*.txt)");

    QStringList shown;
    const QStringList chosen = Choose(dir.path(), media, [&](QFileDialog& dialog) {
        auto* others = dialog.findChild<QListWidget*>(QStringLiteral("lbUnreadableNames"));
        // A failed ASSERT only returns from this lambda and leaves the dialog open, which the
        // five-second check then closes.
        ASSERT_NE(others, nullptr);
        for (int i = 0; i < others->count(); ++i) shown << others->item(i)->text();
        // An unreadable byte is shown as the replacement character U+FFFD.
        const auto found = others->findItems(QStringLiteral("caf\uFFFD.ogg"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // Marked by the keyboard, not selected: Enter still takes it.
        others->setFocus();
        // NoUpdate makes the item current without selecting it, so Enter must act on the current
        // item.
        others->selectionModel()->setCurrentIndex(others->indexFromItem(found.first()), QItemSelectionModel::NoUpdate);
        QTest::keyClick(others, Qt::Key_Return);
    });
    shown.sort();
    // plain.ogg is absent because Qt's own list shows it, and the .txt name because the media
    // filter is active.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("caf\uFFFD.ogg"), QStringLiteral("\uFFFD\uFFFD.mp3")}))
        << "only the media names Qt cannot show";
    ASSERT_EQ(chosen.size(), 1);
    // LocalNameBytes must give back the name's bytes as they were created.
    EXPECT_EQ(LocalNameBytes(chosen.first()), folder + "/caf\xe9.ogg");

    // Another filter lists its own such names; a name Qt shows is chosen through Qt's own list.
    const QStringList text = Choose(dir.path(), media, [&](QFileDialog& dialog) {
        dialog.selectNameFilter(QStringLiteral("Text (*.txt)"));
        // selectNameFilter alone does not emit filterSelected, so the signal is emitted by hand as
        // a user's choice would.
        emit dialog.filterSelected(QStringLiteral("Text (*.txt)"));
        auto* others = dialog.findChild<QListWidget*>(QStringLiteral("lbUnreadableNames"));
        ASSERT_EQ(others->count(), 1);
        EXPECT_EQ(others->item(0)->text(), QStringLiteral("notes\uFFFD.txt"));
        dialog.selectNameFilter(QStringLiteral("Media files (*.ogg *.mp3)"));
        dialog.selectFile(QStringLiteral("plain.ogg"));
        // The result is the path from Qt's own list.
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(text, QStringList{dir.filePath(QStringLiteral("plain.ogg"))});

    // Cancel chooses nothing.
    EXPECT_TRUE(Choose(dir.path(), media, [](QFileDialog& dialog) { dialog.reject(); }).isEmpty());
    // Qt's removal of the folder cannot see these names.
    for (const char* name : {"/caf\xe9.ogg", "/\xff\xfe.mp3", "/notes\xe9.txt"}) ::unlink((folder + name).constData());
}

TEST(LocalFileDialog, AFolderWhoseNameIsNotUtf8IsChosenAsItsBytes)
{
    QTemporaryDir dir;
    const QByteArray parent = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((parent + "/M\xfasica").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((parent + "/Plain").constData(), 0755), 0);
    ASSERT_TRUE(MakeFile(parent + "/notes\xe9.mp3"));

    QStringList shown;
    WhenShown([&](QFileDialog& dialog) {
        auto* others = dialog.findChild<QListWidget*>(QStringLiteral("lbUnreadableNames"));
        ASSERT_NE(others, nullptr);
        for (int i = 0; i < others->count(); ++i) shown << others->item(i)->text();
        // With nothing listed the dialog is rejected, so the expectations below fail instead of
        // the test hanging.
        if (others->count() == 0) return dialog.reject();
        others->setFocus();
        others->setCurrentRow(0);
        QTest::keyClick(others, Qt::Key_Return);
    });
    const QString chosen = ChooseLocalFolder(nullptr, QStringLiteral("Open Folder"), dir.path());
    // Only subfolders are offered in folder mode, so the non-UTF-8 file is not listed.
    EXPECT_EQ(shown, QStringList{QStringLiteral("M\uFFFDsica")}) << "subfolders only: the file is no choice here";
    EXPECT_EQ(LocalNameBytes(chosen), parent + "/M\xfasica");

    // A folder Qt shows is chosen through its own list; Cancel chooses nothing.
    WhenShown([](QFileDialog& dialog) {
        dialog.selectFile(QStringLiteral("Plain"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    EXPECT_EQ(ChooseLocalFolder(nullptr, QStringLiteral("Open Folder"), dir.path()), dir.filePath(QStringLiteral("Plain")));
    WhenShown([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(ChooseLocalFolder(nullptr, QStringLiteral("Open Folder"), dir.path()).isEmpty());
    ::rmdir((parent + "/M\xfasica").constData());
    ::unlink((parent + "/notes\xe9.mp3").constData());
}

TEST(LocalFileDialog, AFolderWithoutSuchNamesShowsNoExtraList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(MakeFile(QFile::encodeName(dir.filePath(QStringLiteral("plain.ogg")))));
    Choose(dir.path(), QStringLiteral("Media files (*.ogg)"), [](QFileDialog& dialog) {
        auto* others = dialog.findChild<QListWidget*>(QStringLiteral("lbUnreadableNames"));
        ASSERT_NE(others, nullptr);
        // With no unreadable names, the extra list stays hidden.
        EXPECT_FALSE(others->isVisible());
        dialog.reject();
    });
}

TEST(LocalFileDialog, FilterPatternsAreTheWildcardsInTheLastParentheses)
{
    EXPECT_EQ(FilterPatterns(QStringLiteral("Media (*.mp3 *.ogg)")), (QStringList{"*.mp3", "*.ogg"}));
    // Only the last parenthesised group counts, so "(old)" is part of the label.
    EXPECT_EQ(FilterPatterns(QStringLiteral("Sound (old) (*.wav)")), QStringList{"*.wav"});
    // Text without parentheses is split on blanks into patterns.
    EXPECT_EQ(FilterPatterns(QStringLiteral("*.flac *.ape")), (QStringList{"*.flac", "*.ape"}));
    EXPECT_EQ(FilterPatterns(QStringLiteral("All files (*)")), QStringList{"*"});
}
