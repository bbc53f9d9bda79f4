// What the windows take from the settings file at a start and leave in it: the defaults a first
// start writes, damaged values, a missing data folder and a hostile, huge settings file.
#include "app/control_panel.h"
#include "app/gauge_bar.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "app/picture_button.h"
#include "app/playback_controller.h"
#include "app/visualisation.h"
#include "engine/player.h"
#include "platform/store/ini_file.h"
#include "platform/store/settings_store.h"
#include "support/creation_defaults.h"
#include "support/temp_env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TIniFile SettingsFile()
{
    QFile file(SettingsFilePath());
    return TIniFile::FromBytes(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

void WriteSettingsBytes(const QByteArray& bytes)
{
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(StoredState, AFirstStartWritesEveryDefaultOfTheMainWindow)
{
    TTempDataHome home;
    {
        TOndarixApplication ondarix;
        ondarix.CreateWindows();
        EXPECT_EQ(ondarix.MainForm().Playback().Visualisation().Mode(), TVisualType::None);
    }
    const TIniFile ini = SettingsFile();
    ExpectCreationDefaults(ini);
}

TEST(StoredState, AnUnusableVolumeLevelTakesTheDefaultAndIsStoredSane)
{
    const struct {
        const char* stored;
        int level;
        TPicture picture;
    } cases[] = {
        {"-5", 60, TPicture::VolumeHigh},  {"99999", 60, TPicture::VolumeHigh}, {"abc", 60, TPicture::VolumeHigh},
        {"101", 60, TPicture::VolumeHigh}, {"0", 0, TPicture::Muted},           {"30", 30, TPicture::VolumeLow},
    };
    for (const auto& c : cases) {
        TTempDataHome home;
        WriteSetting(QStringLiteral("Global"), QStringLiteral("VolumeLevel"), QLatin1String(c.stored));
        {
            TOndarixMainForm form;
            EXPECT_EQ(form.ControlPanel().SoundLevel->Position(), c.level) << c.stored;
            EXPECT_EQ(form.ControlPanel().sbVolume->Picture(), c.picture) << c.stored;
            EXPECT_EQ(form.Playback().Player().VolumeLevel(), c.level) << c.stored;
            form.CloseSequence();
        }
        EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("VolumeLevel")), QString::number(c.level)) << c.stored;
    }
}

TEST(StoredState, WithoutADataFolderTheDefaultSkinIsStillApplied)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data home lies under a regular file, so no folder can be made there, not even by root.
    TScopedEnv env("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("file/data"))));
    {
        TOndarixMainForm form;
        form.show();
        EXPECT_EQ(form.SkinName(), QStringLiteral("WMP 2008"));
        EXPECT_EQ(form.ControlPanel().SoundLevel->Position(), 60);
    }
    qApp->setStyleSheet(QString());
}

TEST(StoredState, AHugeHostileSettingsFileStillStartsAndKeepsItsSections)
{
    TTempDataHome home;
    ASSERT_TRUE(QDir().mkpath(home.DataFolder()));
    // 10 MB of window sections and none of the main window's keys, so the start writes as well.
    QByteArray bytes("\xEF\xBB\xBF");
    int sections = 0;
    for (; bytes.size() < 10 * 1024 * 1024; ++sections)
        bytes += "[Window" + QByteArray::number(sections) + "]\r\nShow=0\r\nLeft=10\r\nTop=20\r\nRight=300\r\nBottom=400\r\n\r\n";
    WriteSettingsBytes(bytes);
    QElapsedTimer timer;
    timer.start();
    {
        TOndarixApplication ondarix;
        ondarix.CreateWindows();
        ondarix.MainForm().show();
        QApplication::processEvents();
        // A bound, not a speed target (bench_settings_store measures a read): a parse per read
        // that grows with the square of the sections never gets here.
        EXPECT_LT(timer.elapsed(), 20000);
    }
    const TIniFile ini = SettingsFile();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Window77777"), QStringLiteral("Right")), QStringLiteral("300"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QStringLiteral("RememberItems")), QStringLiteral("True"));
    EXPECT_GE(ini.Sections().size(), sections);
}
