/*
 * Tests WriteFileAtomically, the settings store that writes through it, and
 * RemoveStaleTemporaryFiles. A replace must keep the file's mode bits and leave only the target
 * behind. On a full tmpfs a write must fail with a reason, keep the old bytes and leave no
 * temporary. A settings write on that disk must reach the failure handler exactly once. Cleanup
 * must delete only files whose names look like the program's own unfinished saves.
 */
#include "platform/store/atomic_file.h"

#include "platform/store/data_folder.h"
#include "platform/store/settings_store.h"
#include "support/full_tmpfs.h"
#include "support/file_bytes.h"
#include "support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Files only, hidden ones included so dot-named leftovers such as .filler show up. The list is
// sorted so comparisons don't depend on directory order.
QStringList Entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

TEST(AtomicFile, ReplacesTheFileKeepsItsPermissionsAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list"));
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    EXPECT_EQ(ReadBytes(path), QByteArray("first"));
    // The mode is set after the first write, so the second write must carry it over to the
    // replacement. Masking st_mode with 07777 keeps the permission, setuid, setgid and sticky
    // bits.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "second, longer"));
    EXPECT_EQ(ReadBytes(path), QByteArray("second, longer"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only "list" remains, so the replace left no temporary file in the folder.
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("list")});
}

// The old file holds 50 rows written before the disk is filled. Every case must fail, give a
// non-empty reason, leave the old bytes untouched, and leave only the filler and the playlist in
// the folder.
TEST(AtomicFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    TFullTmpfs disk;
    // Needs permission to mount; otherwise the test is skipped, not failed.
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString path = disk.Path() + QStringLiteral("/playlist");
    QByteArray old;
    for (int row = 0; row < 50; ++row) old += "/music/song " + QByteArray::number(row) + ".mp3;00:03:00\r\n";
    ASSERT_TRUE(WriteBytes(path, old));
    ASSERT_TRUE(disk.Fill());
    // A small file fits the write buffer of a buffered writer and fails only when flushed; a large
    // one fails on the write itself.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"one row", QByteArray("/music/new.mp3;\r\n")},
        {"the same rows", old},
        {"a megabyte", QByteArray(1 << 20, 'x')},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(ReadBytes(path), old) << c.what;
        EXPECT_EQ(Entries(disk.Path()), (QStringList{QStringLiteral(".filler"), QStringLiteral("playlist")})) << c.what << ": a temporary stayed";
    }
}

// XDG_DATA_HOME points the settings file onto the tmpfs. RecPath is written while space remains,
// then the disk is filled. The VolumeLevel write must fail, and exactly one report must be
// collected across both writes.
TEST(AtomicFile, SettingsOnAFullDiskKeepTheirFileAndReportTheFailureOnce)
{
    TFullTmpfs disk;
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    TScopedEnv env("XDG_DATA_HOME", QFile::encodeName(disk.Path()));
    ASSERT_TRUE(WriteSetting(QStringLiteral("Global"), QStringLiteral("RecPath"), QStringLiteral("/home/user/Music/")));
    const QByteArray old = ReadBytes(SettingsFilePath());
    ASSERT_TRUE(disk.Fill());
    QStringList reported;
    SetSettingsWriteFailureHandler([&](const QString& d) { reported << d; });
    EXPECT_FALSE(WriteSetting(QStringLiteral("Global"), QStringLiteral("VolumeLevel"), QStringLiteral("30")));
    // Storing the value the file holds already needs no space.
    EXPECT_TRUE(WriteSetting(QStringLiteral("Global"), QStringLiteral("RecPath"), QStringLiteral("/home/user/Music/")));
    // An empty handler is installed so the lambda, which captures the local `reported`, is not
    // kept past this test.
    SetSettingsWriteFailureHandler({});
    EXPECT_EQ(reported.size(), 1) << reported.join(u'|').toStdString();
    EXPECT_EQ(ReadBytes(SettingsFilePath()), old);
    EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("RecPath")), QStringLiteral("/home/user/Music/"));
}

TEST(AtomicFile, OnlyTheProgramsOwnUnfinishedSavesAreRemoved)
{
    TTempDataHome home;
    ASSERT_TRUE(QDir().mkpath(home.DataFolder()));
    const QStringList removed = {QStringLiteral("Options.ini.Ab12Cd"), QStringLiteral("playlist.x9Y8z7"), QStringLiteral("urllist.AAAAAA"),
                                 QStringLiteral("tmp.cue.q1w2e3")};
    const QStringList kept = {QStringLiteral("Options.ini"),         QStringLiteral("playlist"),          QStringLiteral("Options.ini.bak"),
                              QStringLiteral("Options.ini.Ab12C"),   QStringLiteral("Options.ini.Ab12Cd7"), QStringLiteral("Options.ini.Ab-2Cd"),
                              QStringLiteral("notes.txt.Ab12Cd"),    QStringLiteral("myplaylist.Ab12Cd"), QStringLiteral("Options.ini.Ab12Cé")};
    // Every file gets the one byte "x"; only names decide what is removed.
    for (const QString& name : removed + kept) ASSERT_TRUE(WriteBytes(home.DataFolder() + u'/' + name, "x")) << name.toStdString();
    ASSERT_TRUE(QDir().mkpath(home.DataFolder() + QStringLiteral("/playlist.Folder")));
    RemoveStaleTemporaryFiles();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(Entries(home.DataFolder()), expected);
    EXPECT_TRUE(QFileInfo(home.DataFolder() + QStringLiteral("/playlist.Folder")).isDir());
}
