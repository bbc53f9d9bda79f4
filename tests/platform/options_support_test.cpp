// What the options window stands on: the registry store and the splitter and decoder defaults,
// the process priority and the desktop's settings tools.
#include "platform/desktop/desktop_tools.h"
#include "platform/desktop/process_priority.h"
#include "platform/graph/lav_filter_defaults.h"
#include "platform/store/registry_store.h"
#include "support/temp_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(RegistryStore, KeysHoldValuesAndADeleteTakesTheWholeSubtree)
{
    // TTempDataHome points the data folder at a temporary place for this scope, so the registry
    // file lands there, as the last check confirms.
    TTempDataHome home;
    ASSERT_TRUE(WriteRegistryValue(QStringLiteral("Software\\LAV\\Video"), QStringLiteral("HWAccel"), 3));
    // A subkey of Video, to show that deleting Video also removes everything below it.
    ASSERT_TRUE(WriteRegistryValue(QStringLiteral("Software\\LAV\\Video\\Formats"), QStringLiteral("h264"), 0));
    // VideoExtra shares the text prefix of Video but is not beneath it, so the delete must match
    // whole path segments.
    ASSERT_TRUE(WriteRegistryValue(QStringLiteral("Software\\LAV\\VideoExtra"), QStringLiteral("keep"), 7));
    // The largest 32-bit value checks that values round-trip unsigned and whole.
    ASSERT_TRUE(WriteRegistryValue(QStringLiteral("Software\\LAV\\Audio"), QStringLiteral("keep"), 4294967295u));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("software\\lav\\video"), QStringLiteral("HWAccel")), 3u) << "paths ignore letter case";
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Software\\LAV\\Audio"), QStringLiteral("keep")), 4294967295u);
    // A value name that was never written reads back as no value.
    EXPECT_FALSE(ReadRegistryValue(QStringLiteral("Software\\LAV\\Audio"), QStringLiteral("none")));

    ASSERT_TRUE(DeleteRegistryKey(QStringLiteral("Software\\LAV\\Video")));
    EXPECT_FALSE(ReadRegistryValue(QStringLiteral("Software\\LAV\\Video"), QStringLiteral("HWAccel")));
    EXPECT_FALSE(ReadRegistryValue(QStringLiteral("Software\\LAV\\Video\\Formats"), QStringLiteral("h264")));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Software\\LAV\\VideoExtra"), QStringLiteral("keep")), 7u) << "a sibling with the same start stays";
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Software\\LAV\\Audio"), QStringLiteral("keep")), 4294967295u);
    EXPECT_TRUE(QFileInfo(RegistryFilePath()).path() == home.DataFolder());
}

TEST(RegistryStore, RestoringAFiltersDefaultsLeavesExactlyItsListedValues)
{
    // Each case lists the value names the filter's key and its Formats subkey must hold after a
    // restore, and the value every listed format gets.
    const struct {
        TLavFilter filter;
        QStringList own;     // values of the filter's key
        QStringList formats; // values of its "Formats" key
        quint32 value;
    } cases[] = {
        {TLavFilter::Splitter, {}, {"rawvideo"}, 0},
        {TLavFilter::VideoDecoder, {"DVDVideo"}, {"cinepak", "msrle", "qpeg", "rv12", "v210/v410"}, 1},
        {TLavFilter::AudioDecoder, {}, {"wma", "wmalossless", "wmapro"}, 1},
    };
    for (const auto& c : cases) {
        // A fresh data home for each case, so one filter's leftovers cannot leak into the next
        // case.
        TTempDataHome home;
        const QString key = LavFilterKey(c.filter);
        // A user value in the key, a format in Formats and an unrelated subkey: the restore must
        // clear all three and write only the listed defaults.
        ASSERT_TRUE(WriteRegistryValue(key, QStringLiteral("UserChoice"), 9));
        ASSERT_TRUE(WriteRegistryValue(key + QStringLiteral("\\Formats"), QStringLiteral("h264"), 0));
        ASSERT_TRUE(WriteRegistryValue(key + QStringLiteral("\\Other"), QStringLiteral("x"), 1));
        ASSERT_TRUE(RestoreLavFilterDefaults(c.filter));
        // QStringList comparison is ordered, so the expected names are written in the order the
        // store lists them.
        EXPECT_EQ(RegistryValueNames(key), c.own) << key.toStdString();
        EXPECT_EQ(RegistryValueNames(key + QStringLiteral("\\Formats")), c.formats) << key.toStdString();
        EXPECT_TRUE(RegistryValueNames(key + QStringLiteral("\\Other")).isEmpty());
        for (const QString& name : c.formats) EXPECT_EQ(ReadRegistryValue(key + QStringLiteral("\\Formats"), name), c.value) << name.toStdString();
        if (c.filter == TLavFilter::VideoDecoder) {
            EXPECT_EQ(ReadRegistryValue(key, QStringLiteral("DVDVideo")), 1u);
        }
    }
}

TEST(ProcessPriority, NormalIsAlwaysAllowedAndTheResultSaysWhatHappened)
{
    // Going back to normal priority must work without any privilege, so this is asserted.
    ASSERT_EQ(SetProcessPriorityAboveNormal(false), TPriorityResult::Set);
    EXPECT_EQ(ProcessNiceValue(), kNormalNice);
    // An unprivileged process may be refused the raise, so either outcome passes, but Refused is
    // the only failure accepted.
    const TPriorityResult raised = SetProcessPriorityAboveNormal(true);
    if (raised == TPriorityResult::Set) EXPECT_EQ(ProcessNiceValue(), kAboveNormalNice);
    else EXPECT_EQ(raised, TPriorityResult::Refused) << "a refusal, not another failure";
    // Restores normal priority so the test process does not go on with the raised one.
    EXPECT_EQ(SetProcessPriorityAboveNormal(false), TPriorityResult::Set);
    EXPECT_EQ(ProcessNiceValue(), kNormalNice);
}

TEST(DesktopTools, TheFirstInstalledToolStartsWithItsArgumentsAndNoneIsReported)
{
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("log"));
    // A script named like a desktop settings tool, in a temporary folder that becomes the whole
    // PATH.
    const QString script = bin.filePath(QStringLiteral("gnome-control-center"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes its path and arguments to a .tmp file and then renames it, so the log
        // appears complete in one step and the poll below never reads half a line.
        file.write(QStringLiteral("#!/bin/sh\necho \"$0 $*\" > '%1.tmp' && /bin/mv '%1.tmp' '%1'\n").arg(log).toUtf8());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    {
        TScopedEnv path("PATH", bin.path().toLocal8Bit());
        // StartDesktopTool returns the path of the tool it started; the other candidates are
        // missing from this PATH.
        EXPECT_EQ(StartDesktopTool(RecordingDeviceTools()), script) << "no pavucontrol here: the desktop's sound settings";
    }
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(log) && waited.elapsed() < 5000) QThread::msleep(20);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line is "$0 $*": the script's path, then its arguments, here the single argument sound.
    EXPECT_EQ(file.readAll().trimmed(), (script + QStringLiteral(" sound")).toUtf8());

    QTemporaryDir empty;
    TScopedEnv path("PATH", empty.path().toLocal8Bit());
    // With an empty PATH no candidate can be found, and the result says so.
    EXPECT_FALSE(StartDesktopTool(ProxySettingsTools()));
}
