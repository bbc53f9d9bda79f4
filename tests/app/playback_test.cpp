/*
 * Drives the whole player through its windows with GoogleTest and QTest. Each playback test builds
 * a fresh TPlayerApp and opens generated media through the batch-target interface or the playlist
 * window. It then checks command states, control-panel pictures, the graph's position and volume,
 * overlays and stored settings. The playlist window is found among the application's top-level
 * widgets rather than through the fixture. Timed behaviour is watched by polling with QTest::qWait
 * under a deadline, so a slow machine stretches a test instead of failing it. Pure helpers for
 * window geometry, the aspect band and snapshot names are checked against tables of worked values
 * without any window.
 */
#include "app/batch_target.h"
#include "app/control_panel.h"
#include "app/gauge_bar.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/level_meters.h"
#include "app/peak_meter_bar.h"
#include "app/main_commands.h"
#include "app/ondarix_application.h"
#include "app/ondarix_main_form.h"
#include "app/picture_button.h"
#include "app/playback_controller.h"
#include "app/recent_files.h"
#include "app/snapshot.h"
#include "app/video_overlays.h"
#include "app/video_window_geometry.h"
#include "app/visual_box.h"
#include "app/visualisation.h"
#include "engine/player.h"
#include "lists/playlist_commands.h"
#include "lists/playlist_form.h"
#include "lists/playlist_view.h"
#include "lists/playlist_model.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"
#include "platform/store/settings_store.h"
#include "support/dialog_answer.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>
#include <QAccessible>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using enum TCommandId;

// The commands Close leaves disabled, whatever was open.
constexpr TCommandId kIdleDisabled[] = {miaPlayPause, miaStop, miaPrev, miaNext, miaAddBook, miaDecRate, miaIncRate, miaResetRate,
                                        miaJumpLeft, miaJumpRight, miaFullScreen, miaSnapshot, miaPanScan, miaScale, miaFrameMode,
                                        miaFileLocation, miaMediaInfo, miaColor};

// Test fixture owning one application with its windows created and the main form shown. home is
// declared before ondarix, so by C++ member order it is constructed first and destroyed last,
// around the application's whole lifetime.
struct TPlayerApp {
    TTempDataHome home;
    TOndarixApplication ondarix;
    TPlayerApp()
    {
        ondarix.CreateWindows();
        ondarix.MainForm().show();
    }
    TOndarixMainForm& Main() { return ondarix.MainForm(); }
    TControlPanel& Panel() { return Main().ControlPanel(); }
    // Every accessor returns a reference into ondarix, so it is valid only while this fixture
    // lives; Player is reached through the main form's playback controller.
    TPlayer& Player() { return Main().Playback().Player(); }
    // The tests trigger and inspect these QActions directly instead of clicking menus or buttons.
    QAction* Action(TCommandId id) { return Main().Commands().Action(id); }
    // Replaces the playlist with files in the given order and starts row 0. With an empty list the
    // playlist is still cleared and row 0 is still asked for.
    void Open(const QStringList& files)
    {
        IBatchTarget& target = Main().BatchTarget();
        target.ClearPlaylist();
        for (const QString& f : files) target.AppendPlaylistFile(f);
        target.PlayPlaylistRow(0);
    }
    // Checks what the tests call idle: every command in kIdleDisabled off, play and stop
    // unchecked, transport controls disabled, and the play button showing Play. Recording must
    // stay enabled, the layout compact, the time label and LED at zero, and no media loaded. after
    // labels each failure with the step that led here.
    void ExpectIdle(const char* after)
    {
        for (const TCommandId id : kIdleDisabled) EXPECT_FALSE(Action(id)->isEnabled()) << after << ": command " << int(id);
        EXPECT_FALSE(Action(miaPlayPause)->isChecked()) << after;
        EXPECT_FALSE(Action(miaStop)->isChecked()) << after;
        // Each element is cast to QWidget* so the braced list has a single element type for
        // std::initializer_list deduction, since the panel members have different widget classes.
        for (const QWidget* w : {static_cast<QWidget*>(Panel().TrackBar), static_cast<QWidget*>(Panel().sbPlay),
                                 static_cast<QWidget*>(Panel().sbStop), static_cast<QWidget*>(Panel().sbPrev),
                                 static_cast<QWidget*>(Panel().sbNext)})
            EXPECT_FALSE(w->isEnabled()) << after << ": " << w->objectName().toStdString();
        EXPECT_EQ(Panel().sbPlay->Picture(), TPicture::Play) << after;
        EXPECT_TRUE(Panel().sbRec->isEnabled()) << after << ": device recording stays possible";
        EXPECT_FALSE(Panel().FullLayout()) << after << ": compact layout";
        EXPECT_TRUE(Panel().lbTime->isVisibleTo(&Main())) << after;
        EXPECT_EQ(Panel().lbTime->text(), QStringLiteral("00:00:00")) << after;
        EXPECT_EQ(Panel().sPanel4->lbTimeCurrLed->Value(), 0) << after;
        EXPECT_FALSE(Player().MediaLoaded()) << after;
    }
};

// Scans the top-level widgets with qobject_cast and returns the first TPlaylistForm. If there is
// none, the runtime_error leaves the test body and GoogleTest reports the test as failed.
TPlaylistForm& Playlist()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TPlaylistForm*>(w)) return *form;
    throw std::runtime_error("no playlist window");
}

} // namespace

TEST(Playback, AnAudioFileShowsOnTheCommandsAndTheDisplayAndCloseReturnsAllToIdle)
{
    TPlayerApp app;
    // Idle is checked before anything opens, so the same expectations hold at start and again
    // after Close.
    app.ExpectIdle("start");
    // Two 3-second tones at different pitches. As the first of two rows, this file has no previous
    // row but has a next one.
    const QString first = TMediaFixtures::Instance().Tone("app_a.mp3", 440, 3.0, {"-c:a", "libmp3lame"});
    const QString second = TMediaFixtures::Instance().Tone("app_b.mp3", 660, 3.0, {"-c:a", "libmp3lame"});
    app.Open({first, second});
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_TRUE(app.Action(miaPlayPause)->isEnabled());
    EXPECT_TRUE(app.Action(miaPlayPause)->isChecked());
    EXPECT_EQ(app.Panel().sbPlay->Picture(), TPicture::Pause);
    EXPECT_TRUE(app.Panel().TrackBar->isEnabled());
    EXPECT_FALSE(app.Action(miaPrev)->isEnabled()) << "the first of two rows";
    EXPECT_TRUE(app.Action(miaNext)->isEnabled());
    EXPECT_TRUE(app.Panel().sbNext->isEnabled());
    EXPECT_FALSE(app.Action(miaSnapshot)->isEnabled()) << "no video";
    EXPECT_FALSE(app.Panel().sbRec->isEnabled());
    EXPECT_TRUE(app.Panel().FullLayout()) << "audio shows the information panel";
    EXPECT_FALSE(app.Panel().lbTime->isVisibleTo(&app.Main()));
    // The playlist shows the length as whole seconds, so the 3.0-second tone reads 00:00:03.
    EXPECT_EQ(Playlist().Model().Duration(0), QStringLiteral("00:00:03"));
    EXPECT_TRUE(app.Panel().sbAudioMixer->isEnabled()) << "our audio decoder offers its mixer page";
    EXPECT_TRUE(app.Panel().sbAudioMixer->toolTip().startsWith(u"Audio Decoder: ")) << app.Panel().sbAudioMixer->toolTip().toStdString();

    // The display timer moves the LED and the seek bar (the test sink starts late).
    QElapsedTimer waited;
    waited.start();
    while (app.Panel().sPanel4->lbTimeCurrLed->Value() < 1 && waited.elapsed() < 5000) QTest::qWait(50);
    EXPECT_GE(app.Panel().sPanel4->lbTimeCurrLed->Value(), 1);
    // The stop LED holds the medium's length, 3 for this tone, while the current LED counts up
    // from 0.
    EXPECT_EQ(app.Panel().sPanel4->lbTimeStopLed->Value(), 3);
    EXPECT_GT(app.Panel().TrackBar->Position(), 0);
    // The seek bar's range is its own width in pixels, so one position step is one pixel; the
    // mouse test below relies on the middle pixel meaning half the length.
    EXPECT_EQ(app.Panel().TrackBar->Maximum(), app.Panel().TrackBar->width());

    // The playback meter hears the tone on the default device.
    waited.restart();
    while (app.Panel().pbPeakMeter->Position() == 0 && waited.elapsed() < 5000) QTest::qWait(50);
    // The peak must pass 5, not just leave 0, so a stray low reading does not count as hearing the
    // tone.
    EXPECT_GT(app.Panel().pbPeakMeter->Position(), 5);

    // Volume keys step by 5 and reach the graph as level x 100.
    app.Player().SetVolumeLevel(50);
    app.Action(miaVolDown)->trigger();
    EXPECT_EQ(app.Panel().SoundLevel->Position(), 45);
    EXPECT_EQ(app.Player().Graph().Volume(), 4500);
    EXPECT_EQ(app.Panel().sbVolume->Picture(), TPicture::VolumeLow);
    // Mute drives the graph volume to 0 and shows the Muted picture.
    app.Action(miaVolMute)->trigger();
    EXPECT_EQ(app.Panel().sbVolume->Picture(), TPicture::Muted);
    EXPECT_EQ(app.Player().Graph().Volume(), 0);

    app.Action(miaStop)->trigger();
    // The 450 ms wait gives the display timer time to redraw the LED and seek bar at zero after
    // Stop.
    QTest::qWait(450);
    EXPECT_EQ(app.Panel().sPanel4->lbTimeCurrLed->Value(), 0) << "Stop returns the display to 00:00:00";
    EXPECT_EQ(app.Panel().TrackBar->Position(), 0);
    // Stop stays checked here; ExpectIdle later requires Close to clear it.
    EXPECT_TRUE(app.Action(miaStop)->isChecked());

    // Next moves to the last of the two rows, so Prev becomes enabled and Next disabled.
    app.Action(miaNext)->trigger();
    EXPECT_EQ(Playlist().PlayingIndex(), 1);
    EXPECT_TRUE(app.Action(miaPrev)->isEnabled());
    EXPECT_FALSE(app.Action(miaNext)->isEnabled());

    // Each played file goes to the front of the recent list: playing first and then second gives
    // second, first.
    EXPECT_EQ(app.Main().RecentFiles().Paths(), (QStringList{second, first})) << "newest first";

    // Close must undo everything above, including the mixer tooltip and both playlist marks, where
    // -1 means no row.
    app.Action(miaClose)->trigger();
    app.ExpectIdle("Close File");
    EXPECT_TRUE(app.Panel().sbAudioMixer->toolTip().isEmpty());
    EXPECT_EQ(Playlist().PlayingIndex(), -1);
    EXPECT_EQ(Playlist().SelectedIndex(), -1);
}

TEST(Playback, AMissingRowIsMarkedAndACorruptFileLeavesEverythingIdle)
{
    TPlayerApp app;
    const QString good = TMediaFixtures::Instance().Tone("app_good.mp3", 440, 3.0, {"-c:a", "libmp3lame"});
    const QString corrupt = TMediaFixtures::Instance().Path("app_corrupt.mkv");
    {
        // Writes 8192 identical bytes under a media extension. The inner scope closes the QFile so
        // the bytes are on disk before the row is played.
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x11'));
    }
    // This path is only built and never written, so its row points at nothing.
    const QString missing = TMediaFixtures::Instance().Path("app_gone.mp3");
    // Each case pairs a bad second row with the dialog title it raises and the duration text the
    // row gets: "(!)" for a missing file, and empty for one that exists but cannot render.
    const struct {
        QString file;
        QString title;
        QString duration;
    } cases[] = {{missing, QStringLiteral("File not found"), QStringLiteral("(!)")},
                 {corrupt, QStringLiteral("Cannot render the file"), QString()}};
    for (const auto& c : cases) {
        // The good first row plays before the bad one is tried, so each case checks that a failure
        // after a successful playback still returns everything to idle.
        app.Open({good, c.file});
        ASSERT_TRUE(app.Player().MediaLoaded());
        TDialogAnswer answer;
        // Arm comes before PlayRow because the dialog appears during PlayRow; its title and text
        // are read afterwards. Only the missing case checks the text, which is the file's path.
        answer.Arm();
        Playlist().PlayRow(1);
        EXPECT_EQ(answer.title, c.title);
        if (c.file == missing) {
            EXPECT_EQ(answer.text, missing);
        }
        EXPECT_EQ(Playlist().Model().Duration(1), c.duration);
        app.ExpectIdle(qPrintable(c.file));
    }
}

TEST(Playback, RepeatAndBoostCommandsSetTheirPicturesAndAreStored)
{
    TPlayerApp app;
    // Repeat steps the mode: the first trigger selects Repeat File and the second Repeat Playlist.
    // Disable and File can also be chosen directly.
    app.Action(miaRepeat)->trigger();
    EXPECT_TRUE(app.Action(miaRepFile)->isChecked());
    EXPECT_EQ(app.Panel().sbpRepeat->Picture(), TPicture::RepeatFile);
    app.Action(miaRepeat)->trigger();
    EXPECT_TRUE(app.Action(miaRepPlaylist)->isChecked());
    EXPECT_EQ(app.Main().Playback().RepeatMode(), TRepeatMode::Playlist);
    app.Action(miaRepDisable)->trigger();
    EXPECT_EQ(app.Panel().sbpRepeat->Picture(), TPicture::RepeatOff);
    app.Action(miaRepFile)->trigger();
    // The repeat button's tooltip names the chosen mode.
    EXPECT_EQ(app.Panel().sbpRepeat->toolTip(), QStringLiteral("Repeat File"));
    app.Action(miaBoost)->trigger();
    EXPECT_EQ(app.Panel().sbpBoost->Picture(), TPicture::BoostOn);

    // A new window reads both back.
    TOndarixMainForm again;
    EXPECT_TRUE(again.Commands().Action(miaRepFile)->isChecked());
    EXPECT_TRUE(again.Commands().Action(miaBoost)->isChecked());
}

TEST(Playback, TheVisualisationCyclesByClickOnlyAtTheNormalRateAndRateCommandsTurnItOff)
{
    TPlayerApp app;
    TVisualisation& visual = app.Main().Playback().Visualisation();
    TVisualBox& box = *app.Panel().sPanel4->pbVisual;
    visual.SetMode(TVisualType::Spectrum);
    // IncreaseRate moves the rate off normal, and a click is then ignored, so the mode stays
    // Spectrum.
    app.Player().IncreaseRate();
    emit box.clicked();
    EXPECT_EQ(visual.Mode(), TVisualType::Spectrum) << "rate 1.5";
    app.Player().ResetRate();
    // At the normal rate each click steps Spectrum, Waveform, None and back to Spectrum.
    emit box.clicked();
    EXPECT_EQ(visual.Mode(), TVisualType::Waveform);
    emit box.clicked();
    EXPECT_EQ(visual.Mode(), TVisualType::None);
    // With mode None the box has no frame and shows the name. With Spectrum a frame exists even
    // before any sound, holding the unlit bars.
    EXPECT_TRUE(box.Frame().isNull()) << "the name shows";
    emit box.clicked();
    EXPECT_EQ(visual.Mode(), TVisualType::Spectrum);
    EXPECT_FALSE(box.Frame().isNull()) << "the unlit bars show";

    // Any rate command turns it off, even one that changes nothing.
    app.Action(miaResetRate)->setEnabled(true);
    app.Action(miaResetRate)->trigger();
    EXPECT_EQ(visual.Mode(), TVisualType::None);
}

TEST(Playback, TheOnScreenTimeAndTheStatisticsTakeTurnsOverAVideo)
{
    TPlayerApp app;
    // A 3-second 320x240 test picture with a sine track, both made by lavfi inputs and encoded as
    // H.264 and AAC.
    const QString clip = TMediaFixtures::Instance().Make("app_clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=3", "-f",
                                                                          "lavfi", "-i", "sine=f=440:d=3", "-c:v", "libx264", "-preset",
                                                                          "ultrafast", "-c:a", "aac"});
    app.Open({clip});
    ASSERT_TRUE(app.Player().MediaLoaded());
    app.Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.Main()));
    TVideoOverlays& overlays = app.Main().Playback().Overlays();
    // The first time line carries the playlist position and file name; the second ends with the
    // total length, 00:00:03.
    app.Action(miaOSDTime)->trigger();
    EXPECT_TRUE(overlays.TimeShown());
    const QStringList time = overlays.TimeLines();
    EXPECT_EQ(time.value(0), QStringLiteral("1(1) app_clip.mp4"));
    EXPECT_TRUE(time.value(1).endsWith(u" / 00:00:03")) << time.value(1).toStdString();
    // Turning on statistics turns the time overlay off, so the two never show together here.
    app.Action(miaQuality)->trigger();
    EXPECT_TRUE(overlays.StatisticsShown());
    EXPECT_FALSE(overlays.TimeShown()) << "one at a time";
    // The 800 ms lets the renderer draw frames and gather the averages the statistics report.
    QTest::qWait(800);
    const QStringList statistics = overlays.StatisticsLines();
    // Exactly six lines in a fixed order are expected. On failure the joined text is printed, so a
    // wrong count shows what came instead.
    ASSERT_EQ(statistics.size(), 6) << statistics.join(u'|').toStdString();
    const QRegularExpression lines[] = {
        QRegularExpression(QStringLiteral("^Frame Rate: avg \\d+\\.\\d\\d$")),
        QRegularExpression(QStringLiteral("^Frames: drawn [1-9]\\d*, dropped \\d+$")),
        QRegularExpression(QStringLiteral("^Sync Offcet: avg (-?\\d+) ms, std dev (\\d+) ms$")),
        QRegularExpression(QStringLiteral("^Jitter: std dev frame time (\\d+) ms$")),
        QRegularExpression(QStringLiteral("^CPU Usage \\[Core \\d+, PID \\d+\\]: \\d+\\.\\d\\d%$")),
        QRegularExpression(QStringLiteral("^Active Decoder: LAV Video Decoder \\[.+\\]$")),  // ours, as the option is not set
    };
    // Each line is matched by index against its anchored pattern.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(lines[i].match(statistics[i]).hasMatch()) << statistics[i].toStdString();
    // Milliseconds, not another unit: a busy machine moves both by tens of milliseconds, a wrong
    // unit by thousands.
    EXPECT_LT(std::abs(lines[2].match(statistics[2]).captured(1).toInt()), 1000) << statistics[2].toStdString();
    EXPECT_LT(lines[3].match(statistics[3]).captured(1).toInt(), 1000) << statistics[3].toStdString();

    // Render is static and takes only the lines. It produces a 1920x1080 image that stays black
    // wherever there is no text.
    const QImage overlay = TVideoOverlays::Render(statistics);
    EXPECT_EQ(overlay.size(), QSize(1920, 1080));
    EXPECT_EQ(overlay.pixel(1900, 1070), qRgb(0, 0, 0)) << "black lets the video through";
    bool lit = false;
    // Searches x 30 to 399 and y 10 to 78 for any pixel exactly 0xFFCC00, the text colour, and
    // stops at the first hit.
    for (int x = 30; x < 400 && !lit; ++x)
        for (int y = 10; y < 79 && !lit; ++y) lit = overlay.pixel(x, y) == qRgb(0xFF, 0xCC, 0x00);
    EXPECT_TRUE(lit) << "the first line in the text colour";

    // Close also hides the statistics overlay.
    app.Action(miaClose)->trigger();
    EXPECT_FALSE(overlays.StatisticsShown());
}

TEST(Playback, TheSeekBarAndTheVolumeGaugeAnswerTheMouse)
{
    TPlayerApp app;
    // A 4-second tone, so the middle of the bar stands for about 2000 ms.
    app.Open({TMediaFixtures::Instance().Tone("app_seek.mp3", 440, 4.0, {"-c:a", "libmp3lame"})});
    ASSERT_TRUE(app.Player().MediaLoaded());
    TMediaGraph& graph = app.Player().Graph();
    TGaugeBar& bar = *app.Panel().TrackBar;
    // Audio: the bar follows the pointer while held; the sound moves when the button goes up.
    const QPoint middle(bar.width() / 2, bar.height() / 2);
    // Pressing moves the bar to the pressed pixel, width / 2, because the bar's maximum is its
    // width; the graph position has not moved yet.
    QTest::mousePress(&bar, Qt::LeftButton, {}, middle);
    EXPECT_EQ(bar.Position(), bar.width() / 2);
    EXPECT_LT(graph.PositionMs(), 1000) << "not yet";
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, middle);
    // WaitForState gives the seek up to 3000 ms to settle before the position is read. The 150 ms
    // tolerance absorbs playback between release and reading.
    graph.WaitForState(3000);
    EXPECT_NEAR(double(graph.PositionMs()), 2000.0, 150.0);

    TGaugeBar& gauge = *app.Panel().SoundLevel;
    // A click at three tenths of the gauge's width asks for a level near 30; ±2 allows for
    // rounding the pixel.
    QTest::mouseClick(&gauge, Qt::LeftButton, {}, QPoint(gauge.width() * 3 / 10, gauge.height() / 2));
    EXPECT_NEAR(double(app.Player().VolumeLevel()), 30.0, 2.0);
    // The graph volume is the level x 100 and the gauge shows the level itself, so all three agree
    // after a click.
    EXPECT_EQ(graph.Volume(), app.Player().VolumeLevel() * 100);
    EXPECT_EQ(gauge.Position(), app.Player().VolumeLevel());
}

TEST(Playback, TheFirstPlayResumesTheRememberedFileAndSaysWhenItIsGone)
{
    TPlayerApp app;
    const QString remembered = TMediaFixtures::Instance().Tone("app_resume.mp3", 440, 3.0, {"-c:a", "libmp3lame"});
    const QString other = TMediaFixtures::Instance().Tone("app_other.mp3", 660, 3.0, {"-c:a", "libmp3lame"});
    // Both files are appended without playing, so nothing is open when PrepareResume runs.
    Playlist().AppendFile(other);
    Playlist().AppendFile(remembered);
    // RecentFile names the second row. PrepareResume selects that row, index 1, and enables Play
    // with its Play picture while nothing is loaded.
    WriteSetting("Global", "RecentFile", remembered);
    app.Main().PrepareResume();
    EXPECT_EQ(Playlist().SelectedIndex(), 1);
    EXPECT_TRUE(app.Action(miaPlayPause)->isEnabled()) << "Play may resume before anything is open";
    EXPECT_EQ(app.Panel().sbPlay->Picture(), TPicture::Play);
    // Play then opens the selected row, so the remembered file is the one playing.
    app.Action(miaPlayPause)->trigger();
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_EQ(Playlist().PlayingIndex(), 1);

    // The remembered file has left the playlist since: Play says so and gives up.
    app.Action(miaClose)->trigger();
    // Resume is switched back on, and the setting points at a path that was never created and is
    // not in the playlist.
    app.Player().SetResume(true);
    WriteSetting("Global", "RecentFile", TMediaFixtures::Instance().Path("app_elsewhere.mp3"));
    TDialogAnswer answer;
    answer.Arm();
    // Play raises File not found, leaves Play disabled, loads nothing and clears the resume flag.
    app.Action(miaPlayPause)->trigger();
    EXPECT_EQ(answer.title, QStringLiteral("File not found"));
    EXPECT_FALSE(app.Action(miaPlayPause)->isEnabled());
    EXPECT_FALSE(app.Player().MediaLoaded());
    EXPECT_FALSE(app.Player().Resume());
}

TEST(Playback, AudioAfterAVideoGetsTheFullLayoutBackAtItsRememberedSize)
{
    TPlayerApp app;
    const QString song = TMediaFixtures::Instance().Tone("app_layout.mp3", 440, 3.0, {"-c:a", "libmp3lame"});
    const QString clip = TMediaFixtures::Instance().Make("app_layout.mp4", {"-f", "lavfi", "-i", "testsrc=size=480x270:rate=25:d=3",
                                                                           "-c:v", "libx264", "-preset", "ultrafast"});
    app.Open({song, clip});
    ASSERT_TRUE(app.Player().MediaLoaded());
    // The size is set while audio plays under the full layout, and it must come back after the
    // video.
    app.Main().resize(600, 330);
    const QSize audioSize = app.Main().size();

    Playlist().PlayRow(1);
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_FALSE(app.Panel().FullLayout());
    // Video sizes the window to the 480x270 picture plus the compact panel's 54 pixels: 480 x 324.
    EXPECT_EQ(app.Main().size(), QSize(480, 270 + 54)) << "the picture's size and the compact panel";
    EXPECT_TRUE(app.Action(miaSnapshot)->isEnabled());

    Playlist().PlayRow(0);
    EXPECT_TRUE(app.Panel().FullLayout());
    // Back on audio, the full layout returns at the size saved before the video.
    EXPECT_EQ(app.Main().size(), audioSize);
    EXPECT_FALSE(app.Action(miaSnapshot)->isEnabled());
}

TEST(Playback, OpenFolderAsksForAFolderFromTheStoredOneAndPlaysItsMedia)
{
    TPlayerApp app;
    // One WAV tone is copied twice into a fresh folder, once at its top and once in a subfolder,
    // so the scan order can be checked.
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("folder_tone.wav"), 440, 3);
    ASSERT_FALSE(tone.isEmpty());
    QTemporaryDir start, album;
    ASSERT_TRUE(QDir(album.path()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"b.wav", "sub/a.wav"}) ASSERT_TRUE(QFile::copy(tone, album.filePath(QString::fromLatin1(name))));
    // OpenFolderPath decides where the dialog opens. start is an empty folder different from
    // album, so the two can be told apart.
    WriteSetting("Global", "OpenFolderPath", start.path());

    QString shownFirst;
    // The single-shot timer fires once the dialog's modal loop runs inside trigger. It records the
    // shown folder, switches to album and accepts. If no file dialog is active it does nothing,
    // and the checks below fail.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shownFirst = dialog->directory().absolutePath();
        dialog->setDirectory(album.path());
        static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
    });
    app.Action(miaOpenFolder)->trigger();
    EXPECT_EQ(shownFirst, start.path());
    // Accepting stores the chosen folder back as OpenFolderPath.
    EXPECT_EQ(ReadSetting("Global", "OpenFolderPath"), album.path());
    const TPlaylistModel& rows = Playlist().Model();
    ASSERT_EQ(rows.Count(), 2);
    // Files in subfolders come before the folder's own files, so sub/a.wav is row 0, b.wav is row
    // 1, and row 0 then plays.
    EXPECT_EQ(rows.FullPath(0), album.filePath(QStringLiteral("sub/a.wav"))) << "subfolders first";
    EXPECT_EQ(rows.FullPath(1), album.filePath(QStringLiteral("b.wav")));
    EXPECT_TRUE(app.Player().MediaLoaded());
    EXPECT_EQ(Playlist().PlayingIndex(), 0);
}

TEST(LevelMeters, WithoutASoundServerNoMeterRunsAndTheBarsStayAtZero)
{
    // PULSE_SERVER names a socket that does not exist for the scope of this test, so no sound
    // server can be reached.
    TScopedEnv server("PULSE_SERVER", "unix:/nonexistent/ondarix-test-socket");
    TPeakMeterBar playback;
    TPeakMeterBar recording;
    // The playback bar starts at 40 so that the timer tick's reset to 0 can be seen.
    playback.SetPosition(40);
    TLevelMeters meters(playback, recording);
    EXPECT_FALSE(meters.Running());
    // A timer tick with no meter running still leaves both bars at 0.
    meters.PeakTimerTimer();
    EXPECT_EQ(playback.Position(), 0);
    EXPECT_EQ(recording.Position(), 0);
}

TEST(VideoWindowGeometry, TheWindowTakesThePictureSizeAtItsAspectAndStaysOnTheWorkArea)
{
    const struct {
        QSize native;
        QSize aspect;
        int panel;
        QSize client;
    } sizes[] = {
        {{720, 576}, {16, 9}, 54, {1024, 630}},
        {{720, 576}, {16, 9}, 0, {1024, 576}},
        {{720, 576}, {4, 3}, 54, {768, 630}},
        {{320, 240}, {}, 54, {320, 294}},
    };
    // Height is the native 576 plus the panel, and width follows the aspect: 576 x 16 / 9 = 1024
    // and 576 x 4 / 3 = 768. Without an aspect the native 320x240 is kept: 240 + 54 = 294.
    for (const auto& s : sizes) EXPECT_EQ(VideoClientSize(s.native, s.aspect, s.panel), s.client) << s.native.width() << "x" << s.aspect.width();

    // (1280 - 1024) / 2 = 128 and (800 - 630) / 2 = 85. For 1025x631 the halves 127.5 and 84.5
    // come out as 128 and 85.
    EXPECT_EQ(CentredTopLeft({0, 0, 1280, 800}, {1024, 630}), QPoint(128, 85));
    EXPECT_EQ(CentredTopLeft({0, 0, 1280, 800}, {1025, 631}), QPoint(128, 85)) << "odd halves round towards the top left";

    // The work area spans the full width from y 30 down to 800.
    const QRect work(0, 30, 1280, 770);
    const struct {
        QRect window;
        QRect fitted;
    } fits[] = {
        {{100, 100, 400, 300}, {100, 100, 400, 300}},
        {{-50, 10, 400, 300}, {0, 30, 400, 300}},
        {{1000, 600, 400, 300}, {880, 500, 400, 300}},
        {{0, 0, 1400, 300}, work},
    };
    // A window inside the work area is kept, and one off the left or top edge moves to 0, 30. One
    // past the right or bottom moves back to 1280 - 400 = 880 and 800 - 300 = 500. One wider than
    // the area becomes the whole area.
    for (const auto& f : fits) EXPECT_EQ(FitToWorkArea(f.window, work), f.fitted);

    // The window manager's frame (title bar 20, borders 1 and 3) counts in the centring and the fit.
    const QMargins frame(1, 20, 1, 3);
    const QRect screen(0, 0, 1280, 800);
    const struct {
        QSize client;
        QRect placed;
    } framed[] = {
        {{1024, 630}, {128, 94, 1024, 630}},
        {{1024, 740}, {128, 50, 1024, 740}},  // the title bar pushed down into the work area
        {{1920, 1134}, work.marginsRemoved(frame)},
    };
    // The outer window is the client plus the frame: 1024x630 becomes 1026x653, centred at x 127
    // and y 74 (73.5 rounded up as above), which puts the client at 128, 94. For 1024x740 the
    // outer top would be 19, above the work area, so it moves to 30 and the client to 50. A client
    // larger than the work area fills it less the frame.
    for (const auto& f : framed) EXPECT_EQ(VideoWindowClient(f.client, frame, screen, work), f.placed) << f.client.height();
}

TEST(VideoWindowGeometry, OnlyA704PixelFourByThreePictureGetsTheAspectBand)
{
    // t = (1 - 0.738272) / 2.1 ≈ 0.124633, which the last line checks. The band keeps the full
    // width and the middle 1 - 2t ≈ 0.750734 of the height.
    const double t = (1.0 - 299.0 / 405.0) / 2.1;
    const QRectF band(0.0, t, 1.0, 1.0 - 2.0 * t);
    const QRectF whole(0, 0, 1, 1);
    const struct {
        QSize native;
        QSize aspect;
        bool apply;
        QRectF output;
        bool adjusted;
    } cases[] = {
        {{704, 576}, {4, 3}, true, band, true},
        {{704, 480}, {4, 3}, true, band, true},
        {{704, 576}, {4, 3}, false, whole, false},  // taken back
        {{720, 576}, {4, 3}, true, whole, false},
        {{704, 576}, {16, 9}, true, whole, false},
        {{704, 576}, {8, 6}, true, band, true},     // the same shape, not reduced
        {{704, 576}, {}, true, whole, false},       // no aspect known yet
        {{}, {}, true, whole, false},
    };
    // In this table the band goes to 704-wide pictures of 4:3 shape with apply set, at 576 or 480
    // lines; 8:6 counts as that shape. 720 wide, 16:9, no aspect, an empty size or apply false
    // give the whole rect and adjusted false.
    for (const auto& c : cases) {
        const TAspectAdjustment adjustment = AspectAdjustment(c.native, c.aspect, c.apply);
        EXPECT_EQ(adjustment.output, c.output) << c.native.width() << "x" << c.native.height() << " " << c.aspect.width() << ":" << c.aspect.height();
        EXPECT_EQ(adjustment.adjusted, c.adjusted) << c.native.width() << " " << c.apply;
    }
    EXPECT_NEAR(t, 0.124633, 1e-6);
}

// A white picture 704 pixels wide at 4:3 is drawn in the corrected band as soon as it plays; Adjust
// Aspect Ratio takes the band back and gives it again. 720 pixels never get it.
TEST(Playback, A704PixelFourByThreeVideoIsDrawnInTheAspectBandAndTheCommandTogglesIt)
{
    TPlayerApp app;
    const auto make = [](const char* name, int width) {
        // Each clip is a white picture of the given width by 576 lines, marked 4:3 by setdar and
        // 20 seconds long, so it is still playing while it is probed.
        return TMediaFixtures::Instance().Make(QString::fromLatin1(name), {"-f", "lavfi", "-i", QStringLiteral("color=c=white:size=%1x576:rate=25:d=20").arg(width),
                                                                      "-vf", "setdar=4/3", "-c:v", "mpeg2video", "-b:v", "2M"});
    };
    const QString narrow = make("aspect_704.mpg", 704);
    const QString wide = make("aspect_720.mpg", 720);
    ASSERT_FALSE(narrow.isEmpty());
    ASSERT_FALSE(wide.isEmpty());
    TVideoWindow& video = app.Main().Playback().VideoWindow();
    QAction* adjust = app.Action(miaAdjustAspectRatio);
    const double t = (1.0 - 299.0 / 405.0) / 2.1;
    const QRectF band(0.0, t, 1.0, 1.0 - 2.0 * t);
    // Whether the row a sixteenth of the picture area below its top is lit: inside the band it is not.
    const auto topRowLit = [&] {
        QElapsedTimer waited;
        waited.start();
        while (video.FramesDrawn() == 0 && waited.elapsed() < 10000) QTest::qWait(50);
        QTest::qWait(300);
        const QImage shown = video.grab().toImage();
        const QRectF picture = video.PictureRect();
        // Rebuilds the whole picture area from where the output rect is drawn. With output top t
        // and height h, the area starts picture.height x t / h above the drawn rect and is
        // picture.height / h tall. Without the band t = 0 and h = 1, so the area equals
        // PictureRect.
        const QRectF area(picture.left(), picture.top() - picture.height() * video.OutputRect().top() / video.OutputRect().height(),
                          picture.width(), picture.height() / video.OutputRect().height());
        // The probe sits a sixteenth, 0.0625, of the area down. The band starts at t ≈ 0.1246, so
        // with the band the probe falls on black.
        const QPoint probe(int(area.center().x()), int(area.top() + area.height() / 16));
        return qGray(shown.pixel(probe)) > 128;
    };

    app.Open({narrow});
    ASSERT_TRUE(app.Player().MediaLoaded());
    // The renderer reports 704x576, the size that receives the band in AspectAdjustment.
    EXPECT_EQ(app.Player().Graph().VideoRenderer().NativeSize(), QSize(704, 576));
    // The band is applied on load, and the command's check mark follows it.
    EXPECT_EQ(video.OutputRect(), band);
    EXPECT_TRUE(adjust->isChecked());
    EXPECT_FALSE(topRowLit()) << "the band leaves the top of the area black";
    // Each trigger toggles the band and the mark together.
    adjust->trigger();
    EXPECT_EQ(video.OutputRect(), QRectF(0, 0, 1, 1));
    EXPECT_FALSE(adjust->isChecked());
    EXPECT_TRUE(topRowLit()) << "taken back, the picture fills its area";
    adjust->trigger();
    EXPECT_EQ(video.OutputRect(), band);
    EXPECT_TRUE(adjust->isChecked());

    // Opening another medium drops the band and clears the mark. For 720 pixels the command can
    // set neither.
    app.Open({wide});
    ASSERT_TRUE(app.Player().MediaLoaded());
    EXPECT_EQ(video.OutputRect(), QRectF(0, 0, 1, 1)) << "the next medium starts without the band";
    EXPECT_FALSE(adjust->isChecked());
    adjust->trigger();
    EXPECT_EQ(video.OutputRect(), QRectF(0, 0, 1, 1)) << "720 pixels are never corrected";
    EXPECT_FALSE(adjust->isChecked());
    EXPECT_TRUE(topRowLit());

    // Without video the command changes nothing, its mark included.
    app.Open({TMediaFixtures::Instance().Tone("aspect_tone.wav", 440, 5)});
    ASSERT_TRUE(app.Player().MediaLoaded());
    adjust->trigger();
    EXPECT_FALSE(adjust->isChecked());
}

TEST(Snapshot, NamesFollowTheCaptionTheTimeAndTheChosenFormat)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    // Format "0" gives .bmp, "1" .jpg, "2" .png, and any other value .bmp. A caption gives
    // caption_image_ before the time, while an empty caption gives Image_. The time is written as
    // year.month.day_hour.minute.second after the path, which is used unchanged.
    EXPECT_EQ(SnapshotFileName("/p/", "Movie", when, "0"), QStringLiteral("/p/Movie_image_2024.03.05_07.08.09.bmp"));
    EXPECT_EQ(SnapshotFileName("/p/", "", when, "1"), QStringLiteral("/p/Image_2024.03.05_07.08.09.jpg"));
    EXPECT_EQ(SnapshotFileName("/p/", "", when, "2"), QStringLiteral("/p/Image_2024.03.05_07.08.09.png"));
    EXPECT_EQ(SnapshotFileName("/p/", "", when, "9"), QStringLiteral("/p/Image_2024.03.05_07.08.09.bmp"));
}

TEST(Playback, ThePlaylistPopupOffersFileInformationWhileTheMainWindowDoes)
{
    TPlayerApp app;
    TPlaylistForm& playlist = Playlist();
    QMenu& popup = *playlist.Commands().Popup();
    // Visibility goes true, false, true, so the popup item must follow a change in each direction
    // rather than keep its first state.
    for (const bool offered : {true, false, true}) {
        app.Action(miaMediaInfo)->setVisible(offered);
        popup.popup(QPoint(10, 10));
        // processEvents lets the popup finish showing before its item is read; hide closes it for
        // the next round.
        QApplication::processEvents();
        EXPECT_EQ(playlist.Commands().mipMediaInfo->isVisible(), offered) << "main window's File Information visible: " << offered;
        popup.hide();
    }
}

// What a screen reader is told about the main window's controls.
TEST(Playback, EveryControlHasAnAccessibleNameAndTheGaugesTheirValues)
{
    TPlayerApp app;
    int buttons = 0;
    // Every QAbstractButton under the main form must have an accessible name. The failure message
    // gives its class, object name and parent so the button can be found.
    for (QAbstractButton* button : app.Main().findChildren<QAbstractButton*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << button->metaObject()->className() << " " << button->objectName().toStdString() << " in "
            << (button->parentWidget() ? button->parentWidget()->objectName().toStdString() : std::string());
        ++buttons;
    }
    // At least 10 buttons must be seen, so an empty search cannot pass.
    EXPECT_GE(buttons, 10);
    QAccessibleInterface* play = QAccessible::queryAccessibleInterface(app.Panel().sbPlay);
    EXPECT_EQ(play->text(QAccessible::Name), app.Panel().sbPlay->toolTip()) << "the button's hint";
    // A hint that changes renames its button.
    app.Action(miaRepFile)->trigger();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(app.Panel().sbpRepeat)->text(QAccessible::Name), QStringLiteral("Repeat File"));

    for (TGaugeBar* gauge : {app.Panel().TrackBar, app.Panel().SoundLevel}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(gauge);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Slider) << gauge->objectName().toStdString();
        QAccessibleValueInterface* value = accessible->valueInterface();
        ASSERT_NE(value, nullptr) << gauge->objectName().toStdString();
        // Maximum 200 and position 37 must show through the value interface, with the minimum at
        // 0, for both the seek bar and the volume gauge.
        gauge->SetMaximum(200);
        gauge->SetPosition(37);
        EXPECT_EQ(value->currentValue().toInt(), 37);
        EXPECT_EQ(value->maximumValue().toInt(), 200);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
    }
}

// The playlist window wears the skin the main window applies, its list included.
TEST(Playback, ThePlaylistWindowFollowsTheSkin)
{
    TPlayerApp app;
    TPlaylistForm& playlist = Playlist();
    // The window is resized and shown so that its list viewport has a pixel at 150, 150 to grab.
    playlist.resize(300, 200);
    playlist.show();
    const auto blank = [&] {
        // processEvents lets the new skin reach the list view before the viewport is grabbed.
        QApplication::processEvents();
        return playlist.View().viewport()->grab().toImage().pixelColor(150, 150);
    };
    ASSERT_TRUE(app.Main().ApplySkin(QStringLiteral("Cold")));
    // Cold paints the empty list black, and Subway paints it grey at 228.
    EXPECT_EQ(blank(), QColor(0, 0, 0)) << "the list's own colour in this skin";
    ASSERT_TRUE(app.Main().ApplySkin(QStringLiteral("Subway")));
    EXPECT_EQ(blank(), QColor(228, 228, 228));
}
