/*
 * Tests the settings store on a temporary data home: a read creates the data folder, writes give
 * exact bytes in Options.ini, and lookups ignore case in section and key names. Reads go back to
 * the file, so a change made by another writer is seen. Two failures are covered: a data folder
 * that cannot exist, which stays silent, and a file that cannot be replaced, which reaches the
 * handler set with SetSettingsWriteFailureHandler. Each test clears that handler afterwards.
 * Further tests kill a writer process mid-write, convert a Latin-1 file at its first write, and
 * check that WriteMissingDefaults rewrites the file only when something is missing.
 */
#include "platform/store/settings_store.h"

#include "platform/store/data_folder.h"
#include "platform/store/options.h"
#include "support/temp_env.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The whole file, or empty when it cannot be opened, so a missing file and an empty one compare
// the same.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SettingsStore, CreatesFolderAndWritesTheFileFormat)
{
    TTempDataHome home;
    // A key never written reads empty.
    EXPECT_TRUE(ReadSetting(QStringLiteral("Global"), QStringLiteral("Skin")).isEmpty());
    EXPECT_TRUE(QFileInfo(home.DataFolder()).isDir()) << "a read creates the data folder";

    ASSERT_TRUE(WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("WMP 2008")));
    ASSERT_TRUE(WriteSetting(QStringLiteral("Language"), QStringLiteral("LangID"), QStringLiteral("1049")));
    // Exact bytes: a three-byte prefix, sections in the order written, CRLF line ends and an empty
    // line after each section.
    EXPECT_EQ(ReadAll(home.DataFolder() + QStringLiteral("/Options.ini")),
              QByteArray("\xEF\xBB\xBF[Global]\r\nSkin=WMP 2008\r\n\r\n[Language]\r\nLangID=1049\r\n\r\n"));
    // Section and key match whatever their case.
    EXPECT_EQ(ReadSetting(QStringLiteral("GLOBAL"), QStringLiteral("skin")), QStringLiteral("WMP 2008"));
}

TEST(SettingsStore, EmptyValueMeansNotSetAndNothingIsCached)
{
    TTempDataHome home;
    ASSERT_TRUE(WriteSetting(QStringLiteral("Global"), QStringLiteral("Boost"), QStringLiteral("1")));
    // Writing an empty value makes the key read as unset again.
    ASSERT_TRUE(WriteSetting(QStringLiteral("Global"), QStringLiteral("Boost"), QString()));
    EXPECT_TRUE(ReadSetting(QStringLiteral("Global"), QStringLiteral("Boost")).isEmpty());

    // Another writer changes the file between two reads: the second read sees it.
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lower-case names and LF line ends, in a file the store did not write.
    file.write("[global]\nboost=yes\n");
    file.close();
    EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("Boost")), QStringLiteral("yes"));
}

TEST(SettingsStore, DataFolderThatCannotBeCreatedReadsEmptyAndDropsWrites)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data home lies under a regular file, so no folder can be made there, not even by root.
    TScopedEnv env("XDG_DATA_HOME", dir.filePath(QStringLiteral("file/data")).toLocal8Bit());
    int reported = 0;
    // The handler only counts calls, and the count must stay at zero here.
    SetSettingsWriteFailureHandler([&](const QString&) { ++reported; });
    EXPECT_TRUE(ReadSetting(QStringLiteral("Global"), QStringLiteral("Skin")).isEmpty());
    EXPECT_FALSE(WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("Air")));
    EXPECT_EQ(reported, 0) << "without a data folder the program runs on defaults silently";
    // Cleared because the handler captures a local by reference that ends with this test.
    SetSettingsWriteFailureHandler({});
}

TEST(SettingsStore, FailedWriteIsReportedToTheCaller)
{
    TTempDataHome home;
    // A folder in the settings file's place cannot be replaced by a file, even by root.
    ASSERT_TRUE(QDir().mkpath(SettingsFilePath()));
    QString description;
    SetSettingsWriteFailureHandler([&](const QString& d) { description = d; });
    EXPECT_FALSE(WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("Toxic")));
    SetSettingsWriteFailureHandler({});
    // The description passed to the handler names the file that could not be written.
    EXPECT_TRUE(description.contains(QStringLiteral("Options.ini"))) << description.toStdString();
    // The failed write stored nothing.
    EXPECT_TRUE(ReadSetting(QStringLiteral("Global"), QStringLiteral("Skin")).isEmpty());
}

TEST(SettingsStore, WriterKilledMidWriteNeverLeavesABrokenFile)
{
    TTempDataHome home;
    // Each line of a whole file is the section header, a "Key<n>=<digits>-" line followed by 2000
    // x characters, or empty.
    const QRegularExpression line(QStringLiteral("^(\\[Global\\]|Key\\d+=\\d+-x{2000}|)$"));
    for (int round = 0; round < 8; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(SETTINGS_WRITER), {});
        ASSERT_TRUE(writer.waitForStarted());
        // The kill comes 60 to 259 ms after start, since bounded(200) gives 0 to 199.
        QThread::msleep(60 + QRandomGenerator::global()->bounded(200));
        writer.kill();
        writer.waitForFinished();

        const QByteArray bytes = ReadAll(SettingsFilePath());
        if (bytes.isEmpty()) continue; // killed before its first write completed
        // A file that exists is whole: each write either completed or left the earlier file.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Global]\r\n")) << "round " << round;
        ASSERT_TRUE(bytes.endsWith("\r\n\r\n")) << "round " << round;
        // mid(3) skips the three-byte prefix; splitting on CRLF makes the closing empty lines into
        // empty strings, which the pattern allows.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        for (const QString& l : lines) ASSERT_TRUE(line.match(l).hasMatch()) << "round " << round << ": " << l.left(40).toStdString();
    }
    // At least one round lasted long enough to finish a write, or the loop above checked nothing.
    EXPECT_FALSE(ReadSetting(QStringLiteral("Global"), QStringLiteral("Key0")).isEmpty()) << "the writer never completed a write";
    // What a killed save left behind goes at the next start.
    RemoveStaleTemporaryFiles();
    // Only Options.ini remains once the leftovers are removed.
    EXPECT_EQ(QDir(home.DataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Options.ini")});
}

TEST(SettingsStore, ADataHomeWithoutParentsGetsThemAndALatin1FileKeepsItsPathsAtTheFirstWrite)
{
    QTemporaryDir dir;
    // A new account: not even the data home exists.
    TScopedEnv env("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/new/.local/share"))));
    EXPECT_TRUE(ReadSetting(QStringLiteral("Global"), QStringLiteral("Skin")).isEmpty());
    ASSERT_TRUE(QFileInfo(DataFolderPath()).isDir());
    {
        QFile file(SettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Bytes that are not valid UTF-8, as a Latin-1 file would hold, written without the
        // prefix.
        file.write("[Global]\r\nRecPath=/home/Jos\xE9/M\xFA" "sica/\r\n");
    }
    // The first write through the store rewrites the whole file, including the existing RecPath
    // line.
    ASSERT_TRUE(WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("Air")));
    EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("RecPath")), QStringLiteral("/home/José/Música/"));
    // The rewritten line is stored as UTF-8.
    EXPECT_TRUE(ReadAll(SettingsFilePath()).contains(QStringLiteral("RecPath=/home/José/Música/\r\n").toUtf8()));
}

TEST(Options, UnsetKeysReadAsTheirDefaultsAndTheMainWindowsAreWrittenInOneGo)
{
    TTempDataHome home;
    // Every declared option with no stored value reads as its fallback.
    for (const TOption* option : DeclaredOptions())
        EXPECT_EQ(ReadOption(*option), QLatin1String(option->fallback)) << option->key;
    EXPECT_EQ(ReadOption(option::RememberItems), QStringLiteral("True"));
    EXPECT_EQ(ReadOption(option::Visual), QStringLiteral("None"));
    EXPECT_EQ(ReadOption(option::LAVVideoDecoder), QStringLiteral("1"));

    // A value the user chose stays; the rest get their defaults.
    ASSERT_TRUE(WriteOption(option::Visual, QStringLiteral("Wave")));
    // Stores fallbacks only for options marked MainWindowCreation that have no stored value.
    ASSERT_TRUE(WriteMissingDefaults(TDefaultWritten::MainWindowCreation));
    for (const TOption* option : DeclaredOptions()) {
        const QString stored = ReadSetting(QLatin1String(option->section), QLatin1String(option->key));
        if (option == &option::Visual) EXPECT_EQ(stored, QStringLiteral("Wave"));
        else if (option->written == TDefaultWritten::MainWindowCreation) EXPECT_EQ(stored, QLatin1String(option->fallback)) << option->key;
        else EXPECT_TRUE(stored.isEmpty()) << option->key << " is written by its own window";
    }
    // Nothing missing: the file is not rewritten (a rewrite replaces it by a new file).
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(SettingsFilePath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    // Nothing is left to write, so the call succeeds and leaves the file in place.
    EXPECT_TRUE(WriteMissingDefaults(TDefaultWritten::MainWindowCreation));
    EXPECT_EQ(inode(), before);
    ASSERT_TRUE(WriteOption(option::Boost, QStringLiteral("1")));
    // A real change does replace the file, which shows that the inode check can tell the two cases
    // apart.
    EXPECT_NE(inode(), before);
}
