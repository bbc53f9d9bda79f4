/*
 * Tests the open commands that turn paths chosen in the file and folder dialogs into playlist
 * calls. A TRecordingBatchTarget records each call as a line of text ("append <path>", "play
 * <row>", "dvd <folder>", "clear", "refresh"), so each case compares that log with an expected
 * script. Each case also reads the folder stored under Global for the next dialog. Tests that read
 * settings first create a TTempDataHome.
 */
#include "app/open_commands.h"
#include "platform/store/settings_store.h"
#include "recording_batch_target.h"
#include "support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OpenCommands, ChosenFilesGoToThePlaylistOrPlayADvd)
{
    TTempDataHome home;
    // rowsBefore is the playlist length before opening. The row that plays is the first newly
    // added one, so with 3 rows already present the single appended file plays as row 3. An IFO
    // file inside a VIDEO_TS folder plays that folder as a DVD and nothing is appended, even if
    // other files were chosen too, and that folder is the one stored. A file named VIDEO_TS.ifo
    // outside such a folder is dropped: it is neither appended nor played as a DVD.
    const struct {
        QStringList files;
        int rowsBefore;
        QStringList expected;
        const char* folder;
    } cases[] = {
        {{"/m/a.mp3", "/m/b.mkv"}, 0, {"append /m/a.mp3", "append /m/b.mkv", "play 0"}, "/m"},
        {{"/m/a.mp3"}, 3, {"append /m/a.mp3", "play 3"}, "/m"}, // the first newly added row plays
        {{"/d/VIDEO_TS/VTS_01_0.IFO", "/m/a.mp3"}, 2, {"dvd /d/VIDEO_TS"}, "/d/VIDEO_TS"},
        {{"/m/a.mp3", "/d/VIDEO_TS.ifo", "/m/c.ogg"}, 0, {"append /m/a.mp3", "append /m/c.ogg", "play 0"}, "/m"},
    };
    for (const auto& c : cases) {
        // A fresh target for each case. The stored setting is not reset between cases, so each
        // case checks what its own call wrote.
        TRecordingBatchTarget target;
        target.count = c.rowsBefore;
        OpenChosenFiles(c.files, target);
        EXPECT_EQ(target.log, c.expected) << c.files.join(u' ').toStdString();
        EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("OpenFilePath")), QString::fromLatin1(c.folder));
    }
}

TEST(OpenCommands, TheFilterMatchesTheMediaPatternsIncludingThoseWithoutADot)
{
    // The filter has exactly two groups joined by ";;": the media patterns first, then every file.
    const QString filter = OpenDialogFilter();
    const QStringList groups = filter.split(QStringLiteral(";;"));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[1], QStringLiteral("All Files (*)"));
    const QRegularExpression group(QStringLiteral("^Media Files \\((.*)\\)$"));
    const auto match = group.match(groups[0]);
    ASSERT_TRUE(match.hasMatch());
    // The captured pattern list is split on single spaces; it has 123 entries, starting with *.avi
    // and ending with *.qt.
    const QStringList patterns = match.captured(1).split(u' ');
    EXPECT_EQ(patterns.first(), QStringLiteral("*.avi"));
    EXPECT_EQ(patterns.last(), QStringLiteral("*.qt"));
    EXPECT_EQ(patterns.size(), 123);
    // Each pattern is converted with Qt's wildcard conversion, which anchors it to the whole name.
    // Names such as clip3gpa and broadcastadt have no dot, so they can only match through patterns
    // that lack a dot before their suffix.
    const auto matches = [&](const QString& name) {
        for (const QString& p : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch()) return true;
        return false;
    };
    for (const char* name : {"movie.mkv", "song.opus", "ring.3ga", "clip3gpa", "broadcastadt", "x.dvr-ms", "a.mp+"})
        EXPECT_TRUE(matches(QString::fromLatin1(name))) << name;
    // Text files, images and playlists are not part of the media group.
    for (const char* name : {"notes.txt", "cover.jpg", "list.m3u"}) EXPECT_FALSE(matches(QString::fromLatin1(name))) << name;
}

// Opening a folder replaces the playlist with the media found under it. A folder with no media
// only clears and refreshes, and a cancelled dialog changes nothing.
TEST(OpenCommands, AChosenFolderReplacesThePlaylistWithItsMediaAndPlaysTheFirst)
{
    TTempDataHome home;
    QTemporaryDir dir;
    const QString r = dir.path();
    // Opening each QFile for writing creates an empty file; the temporary QFile closes it at once.
    // cover.jpg is there to show that non-media files are skipped.
    for (const char* name : {"b.mp3", "a.flac", "sub/c.ogg", "cover.jpg"}) {
        QDir().mkpath(QFileInfo(r + u'/' + QString::fromUtf8(name)).absolutePath());
        QFile(r + u'/' + QString::fromUtf8(name)).open(QIODevice::WriteOnly);
    }
    QDir().mkpath(r + "/empty");
    // For the root, files in subfolders come first and the folder's own files follow in name order
    // (a.flac before b.mp3). Play is 0 even though the target held 2 rows, because the playlist
    // was cleared first. The empty folder is still stored. The cancelled case expects the value
    // stored by the case before it, so the order of the cases matters.
    const struct {
        QString folder;
        QStringList expected;
        QString stored;
    } cases[] = {
        // Subfolders first, then the folder's own files.
        {r, {"clear", "append " + r + "/sub/c.ogg", "append " + r + "/a.flac", "append " + r + "/b.mp3", "play 0"}, r},
        {r + "/empty", {"clear", "refresh"}, r + "/empty"},
        {{}, {}, r + "/empty"}, // the dialog was cancelled
    };
    for (const auto& c : cases) {
        TRecordingBatchTarget target;
        target.count = 2;
        OpenChosenFolder(c.folder, target);
        EXPECT_EQ(target.log, c.expected) << c.folder.toStdString();
        EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("OpenFolderPath")), c.stored);
    }
}
