// The record button's states and files, on the control panel of an offscreen window and the
// test sound server.
#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/picture_button.h"
#include "app/record_controller.h"
#include "app/record_file_names.h"
#include "platform/graph/error_description.h"
#include "platform/store/settings_store.h"
#include "platform/texts/language_manager.h"
#include "platform/texts/named_texts.h"
#include "source/station_fixtures.h"
#include "support/icy_test_server.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

// Members are built in declaration order: the data home exists before the constructor body writes
// the setting, and the panel exists before the controller that takes it.
struct TRecordRig {
    TTempDataHome home;
    QTemporaryDir folder;
    QWidget window;
    TControlPanel* panel = new TControlPanel(&window);
    TRecordController* controller = new TRecordController(window, *panel);

    // The device recording folder is a fresh temporary folder, given with a trailing slash like
    // the folder passed to MakeRecordFileNames below.
    TRecordRig() { WriteSetting(QStringLiteral("Global"), QStringLiteral("RecPath"), folder.path() + u'/'); }
    TPictureButton& Button() const { return *panel->sbRec; }
    // Lists only plain files, so a count checks exactly what a recording created.
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files); }
};

// Answers the message boxes that open while it lives, keeping the title and text of each.
class TDialogWatcher {
public:
    // A timer is polled because a message box runs its own modal loop; the timer still fires
    // inside that loop, so the box can be read and accepted without blocking the test.
    TDialogWatcher()
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            // qobject_cast yields null when no modal widget is active or it is another kind of
            // dialog, and then nothing is recorded or closed.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->text() + u'|' + box->informativeText();
                box->accept();
            }
        });
        fTimer.start(20);
    }
    QStringList seen;

private:
    // Owned by the watcher, so polling stops when the watcher goes out of scope.
    QTimer fTimer;
};

} // namespace

TEST(RecordFileNames, CarryTheStartsDateAndTimeAndTheFormatsExtension)
{
    // 14:05:09 on 3 March 2013 must appear as 2013.03.03_14.05.09; with 4 the names end in .mp3,
    // with 0 in .wav.
    const QDateTime start(QDate(2013, 3, 3), QTime(14, 5, 9));
    const TRecordFileNames mp3 = MakeRecordFileNames(QStringLiteral("/music/"), start, 4);
    EXPECT_EQ(mp3.out, QStringLiteral("/music/AudioOut_2013.03.03_14.05.09.mp3"));
    EXPECT_EQ(mp3.in, QStringLiteral("/music/AudioIn_2013.03.03_14.05.09.mp3"));
    EXPECT_EQ(MakeRecordFileNames(QStringLiteral("/music/"), start, 0).out, QStringLiteral("/music/AudioOut_2013.03.03_14.05.09.wav"));
}

TEST(RecordController, TheButtonBlinksAndCountsWhileRecordingAndStopGivesTheIdleDisplayBack)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TRecordRig rig;
    rig.Button().click();
    ASSERT_TRUE(rig.Button().isChecked());
    // The click checks the button at once, but the tooltip is polled for up to 5 s because it may
    // change only later.
    QTRY_COMPARE_WITH_TIMEOUT(rig.Button().toolTip(), QStringLiteral("Stop Recording"), 5000);
    // A language change while recording keeps the stop hint, in the new language.
    ASSERT_TRUE(TLanguageManager::Instance().SwitchLanguage(kLangRussian));
    rig.panel->Retranslate();
    EXPECT_EQ(rig.Button().toolTip(), NamedText("SStopRecord"));
    // Guards against a Russian text that equals the English one, which would make the previous
    // check prove nothing.
    EXPECT_NE(rig.Button().toolTip(), QStringLiteral("Stop Recording"));
    ASSERT_TRUE(TLanguageManager::Instance().SwitchLanguage(kLangEnglish));
    rig.panel->Retranslate();
    // The picture alternates every 500 ms: watched every 20 ms for 2.2 s, it changes between two
    // pictures at about that period (a loaded machine delays a timer, never hastens it much).
    QElapsedTimer watched;
    watched.start();
    QList<qint64> changes;
    QList<TPicture> seen{rig.Button().Picture()};
    // last starts at the current picture; each time the picture differs from it, the time of the
    // change is kept and a new picture is added to seen.
    for (TPicture last = rig.Button().Picture(); watched.elapsed() < 2200; QTest::qWait(20)) {
        if (rig.Button().Picture() == last) continue;
        last = rig.Button().Picture();
        if (!seen.contains(last)) seen << last;
        changes << watched.elapsed();
    }
    EXPECT_EQ(seen.size(), 2);
    // Three changes give two intervals; at a 500 ms period about four changes fall in 2.2 s.
    ASSERT_GE(changes.size(), 3);
    // Each interval must lie between 350 and 650 ms.
    for (qsizetype i = 1; i < changes.size(); ++i) EXPECT_NEAR(changes[i] - changes[i - 1], 500, 150) << "change " << i;
    // While recording, lbTime is blank and the elapsed time shows in lbTimeStop and the LED.
    EXPECT_TRUE(rig.panel->lbTime->text().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel->lbTimeStop->text(), QStringLiteral("00:00:02"), 2000);
    EXPECT_EQ(rig.panel->sPanel4->lbTimeStopLed->Value(), 2);

    rig.Button().click();
    EXPECT_FALSE(rig.Button().isChecked());
    EXPECT_EQ(rig.Button().toolTip(), QStringLiteral("Start Recording"));
    EXPECT_EQ(rig.Button().Picture(), TPicture::Record);
    EXPECT_EQ(rig.panel->lbTime->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(rig.panel->lbTimeStop->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(rig.panel->sPanel4->lbTimeStopLed->Value(), 0);
    EXPECT_FALSE(rig.controller->Recording());
    const QStringList files = rig.Files();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(u"AudioOut_") && files[0].endsWith(u".wav")) << files[0].toStdString();
    // The blink timer has stopped with the recording.
    QTest::qWait(600);
    EXPECT_EQ(rig.Button().Picture(), TPicture::Record);
}

TEST(RecordController, AFailedCaptureReportsOnceAndReleasesTheButton)
{
    // Points the PulseAudio client at a socket that does not exist, so every capture fails to
    // start.
    const TScopedEnv server("PULSE_SERVER", "unix:/nonexistent/native");
    for (const char* mode : {"Rec", "Dub"}) {
        SCOPED_TRACE(mode);
        TRecordRig rig;
        WriteSetting(QStringLiteral("Global"), QStringLiteral("Dub"), QString::fromLatin1(qstrcmp(mode, "Dub") == 0 ? "True" : "False"));
        TDialogWatcher dialogs;
        rig.Button().click();
        // After the button is released, another 300 ms passes so that a second, late report would
        // also be counted.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.Button().isChecked(), 5000);
        QTest::qWait(300);
        // Reports are joined with newlines, so two reports make two lines and fail the comparison.
        EXPECT_EQ(dialogs.seen.join(u'\n').toStdString(), "Recording is not possible|Check sound devices or folder for recording.")
            << "one report, also when both captures of a synchronous recording fail";
        EXPECT_EQ(rig.Button().toolTip(), QStringLiteral("Start Recording"));
        EXPECT_EQ(rig.Button().Picture(), TPicture::Record);
        EXPECT_FALSE(rig.controller->Recording());
        EXPECT_TRUE(rig.Files().isEmpty());
    }
}

TEST(RecordController, StoppingWithoutARecordingLeavesTheDisplayAlone)
{
    TRecordRig rig;
    rig.panel->lbTime->setText(QStringLiteral("00:01:02"));
    // With no recording running, StopRecording must not reset the time labels or touch the button.
    rig.controller->StopRecording();
    EXPECT_EQ(rig.panel->lbTime->text(), QStringLiteral("00:01:02"));
    EXPECT_FALSE(rig.Button().isChecked());
}

// While a station plays the button records the station: into a folder named after it under the
// stream recordings' folder, the "R" mark shown and the picture blinking while it records. A
// folder that cannot be made is reported and the button released.
TEST(RecordController, AStationIsRecordedIntoItsFolderWithTheMarkShownAndAFolderThatCannotBeMadeIsReported)
{
    TIcyTestServer server(station_fixtures::Mp3Body());
    auto source = station_fixtures::ShortBufferSource();
    ASSERT_EQ(source->Load(server.Url()), hr::S_OK);
    station_fixtures::TPinPuller puller(*source);
    TRecordRig rig;
    // The controller records the station because this source is handed back to it.
    rig.controller->SetStreamSource([&]() -> IQxBassSource* { return source.get(); });
    QTemporaryDir stations;
    // Station recordings go to their own folder, apart from the device folder in the rig.
    WriteSetting(QStringLiteral("Global"), QStringLiteral("RecInetPath"), stations.path() + u'/');

    rig.Button().click();
    ASSERT_TRUE(rig.Button().isChecked());
    const QString file = stations.filePath(QStringLiteral("Radio One/Artist - First.mp3"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(rig.panel->sPanel4->lbRec->isHidden()) << "the mark shows while the station records";
    EXPECT_EQ(rig.Button().toolTip(), NamedText("SStopRecord"));
    // The picture is sampled every 100 ms for 1.2 s.
    std::set<int> pictures;
    for (int i = 0; i < 12; ++i) {
        pictures.insert(int(rig.Button().Picture()));
        QTest::qWait(100);
    }
    EXPECT_EQ(pictures.size(), 2u) << "the picture blinks";
    EXPECT_TRUE(rig.Files().isEmpty()) << "no device recording";
    rig.Button().click();
    // Set to -1 first, so a call that left it unset would not compare equal to false.
    TQxBool writing = -1;
    ASSERT_EQ(source->GetIsWriting(&writing), hr::S_OK);
    EXPECT_EQ(writing, QxBool(false));
    EXPECT_TRUE(rig.panel->sPanel4->lbRec->isHidden());
    EXPECT_EQ(rig.Button().Picture(), TPicture::Record);
    // More than 16000 bytes shows that station data, not only a tag, reached the file.
    EXPECT_GT(QFileInfo(file).size(), 16000) << "the station's bytes after the tag";

    // A file holds the station's folder name.
    QTemporaryDir taken;
    // A plain file under the new root takes the name the station folder needs, so that folder
    // cannot be created.
    ASSERT_TRUE(QFile(taken.filePath(QStringLiteral("Radio One"))).open(QIODevice::WriteOnly));
    WriteSetting(QStringLiteral("Global"), QStringLiteral("RecInetPath"), taken.path() + u'/');
    {
        TDialogWatcher dialogs;
        rig.Button().click();
        QTest::qWait(300);
        // Exactly one report, its informative text being the description of VFW_E_NOT_FOUND.
        EXPECT_EQ(dialogs.seen, QStringList{NamedText("SRecordNotPossible") + u'|' + ErrorDescription(hr::VFW_E_NOT_FOUND)});
    }
    EXPECT_FALSE(rig.Button().isChecked()) << "the button is released";
    EXPECT_TRUE(rig.panel->sPanel4->lbRec->isHidden());
    // The failed start must not leave the source writing.
    ASSERT_EQ(source->GetIsWriting(&writing), hr::S_OK);
    EXPECT_EQ(writing, QxBool(false));
}
