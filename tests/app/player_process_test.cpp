// The real program under a virtual display and the test sound server: what a user would hear
// and see, measured from outside.
#include "engine/equalizer_bands.h"
#include "lists/list_file.h"
#include "lists/playlist_file.h"
#include "player_process.h"
#include "platform/store/data_folder.h"
#include "platform/store/ini_file.h"
#include "platform/store/local_name.h"
#include "platform/store/settings_store.h"
#include "support/accessibility_bus.h"
#include "support/creation_defaults.h"
#include "support/dvd_fixture.h"
#include "support/full_tmpfs.h"
#include "support/icy_test_server.h"
#include "support/fake_dock.h"
#include "support/fake_file_manager.h"
#include "support/low_latency_sink.h"
#include "support/media_fixtures.h"
#include "support/mp3_frames.h"
#include "support/periodic_noise.h"
#include "support/private_bus.h"
#include "support/sink_monitor.h"
#include "support/sound_measure.h"
#include "support/spawned_tool.h"
#include "support/temp_env.h"
#include "support/virtual_display.h"
#include "support/virtual_microphone.h"
#include "support/wait_until.h"
#include "windows/bookmark_rows.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QVariant DockProperty(const QVariantList& update, const char* name)
{
    return qdbus_cast<QVariantMap>(update.value(1)).value(QString::fromLatin1(name));
}

// The resident memory of a running process, in kB; -1 when it cannot be read.
long ResidentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const auto match = QRegularExpression(QStringLiteral("VmRSS:\\s*(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

qint64 Brightness(const QImage& image, const QRect& area)
{
    qint64 sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += qGray(image.pixel(x, y));
    return sum;
}

} // namespace

TEST_F(PlayerProcess, AnAudioFileIsHeardItsDisplayAndTaskbarMoveAndStopReturnsToTheStart)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    // A 440-Hz tone whose loudness swells and fades twice a second, so the bars move.
    const QString song = TMediaFixtures::Instance().Make(
        "process_song.mp3", {"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)*(0.55+0.45*sin(2*PI*2*t)):s=44100:d=10", "-c:a", "libmp3lame"});
    ASSERT_FALSE(song.isEmpty());
    WriteSetting("Global", "Visual", "Spectrum");
    // The player's session bus is the test's own, where a dock listens.
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    const TScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    TSinkMonitor monitor;
    monitor.Start();
    StartPlayer({song});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    // The control panel is the bottom 154 pixels; the spectrum, LEDs and seek bar sit in it.
    const QPoint panel = window.rect.bottomLeft() - QPoint(0, 153);
    const QRect spectrum(panel + QPoint(8, 24), QSize(273, 64));
    const QRect led(panel + QPoint(362, 32), QSize(82, 22));
    const QRect seekBar(panel + QPoint(3, 105), QSize(362, 10));

    QTest::qWait(3500);
    const QImage first = Screen();
    QTest::qWait(150);
    const QImage next = Screen();
    QTest::qWait(1500);
    const QImage later = Screen();
    const auto heard = monitor.Stop(2.0);
    EXPECT_GT(heard.rms, 0.05);
    EXPECT_NEAR(heard.frequency, 440.0, 40.0);
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first.copy(spectrum), next.copy(spectrum)) << "the spectrum moves from frame to frame";
    EXPECT_NE(first.copy(led), later.copy(led)) << "the current-time LED counts";
    EXPECT_GT(Brightness(later, seekBar), Brightness(first, seekBar)) << "the seek bar fills";
    // A sound file makes no OpenGL context: Mesa's driver (with libLLVM, some 50 MiB) stays unloaded.
    EXPECT_EQ(MappedGlDrivers().join(' ').toStdString(), "");
    // The taskbar button shows the same progress: about half of the 10 s after 5 s.
    ASSERT_FALSE(dock.updates.isEmpty());
    EXPECT_TRUE(DockProperty(dock.updates.last(), "progress-visible").toBool());
    EXPECT_NEAR(DockProperty(dock.updates.last(), "progress").toDouble(), 0.5, 0.2);

    Key(window, "ctrl+BackSpace");
    QTest::qWait(600);
    const QImage stopped = Screen();
    EXPECT_LT(Brightness(stopped, seekBar), Brightness(first, seekBar)) << "Stop empties the seek bar";
    QTest::qWait(600);
    EXPECT_EQ(stopped.copy(led), Screen().copy(led)) << "the time stands still at the start";
    EXPECT_TRUE(DockProperty(dock.updates.last(), "progress-visible").toBool()) << "stopped, not closed";
    EXPECT_EQ(DockProperty(dock.updates.last(), "progress").toDouble(), 0.0);

    Key(window, "ctrl+c");
    QTest::qWait(600);
    EXPECT_FALSE(DockProperty(dock.updates.last(), "progress-visible").toBool()) << "Close File hides the progress";
}

// The taskbar button asks for attention while a file that cannot be played waits on its message
// in a window the user is not in, and answering it ends the request; it counts the playlist's
// rows, and names a later start enqueues raise the count.
TEST_F(PlayerProcess, TheTaskbarButtonAsksForAttentionWhileAFailureWaitsAndCountsThePlaylist)
{
    const QString corrupt = TMediaFixtures::Instance().Path("process_corrupt.mkv");
    {
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, '\x11'));
    }
    const QString first = TMediaFixtures::Instance().Tone("process_count_1.wav", 440, 3);
    const QString second = TMediaFixtures::Instance().Tone("process_count_2.wav", 660, 3);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    const TScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    StartPlayer({corrupt});
    const auto last = [&](const char* name) { return dock.updates.isEmpty() ? QVariant() : DockProperty(dock.updates.last(), name); };
    const auto waitFor = [&](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 30000) QTest::qWait(50);
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return last("urgent").toBool(); })) << "no request for attention; updates heard: " << dock.updates.size();
    EXPECT_EQ(last("count").toLongLong(), 1);
    EXPECT_TRUE(last("count-visible").toBool());

    // The smallest window of that name is the message.
    const QString box = MessageWindow({});
    ASSERT_FALSE(box.isEmpty());
    Key(TGeometry{box, {}}, "Return");
    EXPECT_TRUE(waitFor([&] { return !last("urgent").toBool(); })) << "answering the message ends the request";

    QProcess later;
    later.setProcessEnvironment(Environment());
    later.start(QStringLiteral(ONDARIX_EXE), {"--enqueue", first, second});
    EXPECT_TRUE(later.waitForFinished(30000));
    EXPECT_TRUE(waitFor([&] { return last("count").toLongLong() == 3; })) << "count " << last("count").toLongLong();
    EXPECT_FALSE(last("urgent").toBool());
}

// A screen reader on the desktop's accessibility bus reads every control of the window by name and
// the two gauges with their values.
TEST_F(PlayerProcess, AScreenReaderReadsTheNamedControlsAndTheGaugeValues)
{
    if (QStandardPaths::findExecutable(QStringLiteral("/usr/libexec/at-spi-bus-launcher")).isEmpty())
        GTEST_SKIP() << "the accessibility bus is not installed";
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString song = TMediaFixtures::Instance().Make("process_a11y.ogg", {"-f", "lavfi", "-i", "sine=f=440:d=20", "-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    WriteSetting("Global", "VolumeLevel", "37");
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    const QDBusConnection session = bus.Connect(QStringLiteral("reader"));
    const TAccessibilityBus reader(session);
    ASSERT_TRUE(reader.Valid());
    // What a screen reader does when it starts: tell the desktop one is listening.
    QDBusMessage enable = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("ScreenReaderEnabled"), QVariant::fromValue(QDBusVariant(true))});
    ASSERT_EQ(session.call(enable, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    const TScopedEnv sessionBus("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    StartPlayer({song});
    ASSERT_FALSE(Window().rect.isEmpty());

    QList<TAccessibleObject> objects;
    const auto named = [&](const QString& name) {
        return std::any_of(objects.begin(), objects.end(), [&](const TAccessibleObject& o) { return o.name == name; });
    };
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(500);
        objects = reader.Objects();
    } while (!named(QStringLiteral("Play/Pause")) && waited.elapsed() < 15000);
    QTest::qWait(1500);
    objects = reader.Objects();

    int controls = 0;
    QMap<QString, double> gauges;
    for (const TAccessibleObject& object : objects) {
        if (!QStringList{"push button", "toggle button", "check box", "slider"}.contains(object.role)) continue;
        ++controls;
        EXPECT_FALSE(object.name.isEmpty()) << "a " << object.role.toStdString() << " without a name";
        if (object.role == QLatin1String("slider") && object.hasValue) gauges.insert(object.name, object.value);
    }
    EXPECT_GE(controls, 12);
    for (const char* name : {"Play/Pause", "Stop", "Previous", "Next", "Playlist", "Equalizer", "Start Recording"})
        EXPECT_TRUE(named(QString::fromLatin1(name))) << "no control named " << name;
    EXPECT_EQ(gauges.value(QStringLiteral("Volume"), -1), 37.0) << "the volume gauge tells the stored level";
    EXPECT_GT(gauges.value(QStringLiteral("Position"), -1), 0.0) << "the seek bar tells the position of the playing file";
}

TEST_F(PlayerProcess, FileLocationShowsThePlayingFileInTheFileManager)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString song = TMediaFixtures::Instance().Make("process_location song.ogg", {"-f", "lavfi", "-i", "sine=f=440:d=10", "-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeFileManager files(bus.Connect(QStringLiteral("files")));
    ASSERT_TRUE(files.Registered());
    const TScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    StartPlayer({song});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(1500);
    Key(window, "ctrl+f");
    ASSERT_TRUE(files.Called()) << "Ctrl+F reached no file manager";
    EXPECT_EQ(files.shown, (QList<QStringList>{{QUrl::fromLocalFile(song).toString()}}));
}

// A real drag and drop between two X clients: a drag source window at the top left, the mouse
// moved by xdotool from it onto the player.
TEST_F(PlayerProcess, AFileDroppedOnTheWindowPlays)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString song = TMediaFixtures::Instance().Make("process_drop.ogg", {"-f", "lavfi", "-i", "sine=f=880:d=20", "-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    // A name in Latin-1 bytes, as a file manager sends it: percent escapes of bytes that are not UTF-8.
    const QString latin1 = TMediaFixtures::Instance().Tone(QStringLiteral("process_drop_660.ogg"), 660, 20, {"-c:a", "libvorbis"});
    ASSERT_FALSE(latin1.isEmpty());
    QTemporaryDir folder;
    const QByteArray raw = QFile::encodeName(folder.path()) + "/chanson fran\xE7" "aise.ogg";
    ASSERT_EQ(::link(QFile::encodeName(latin1).constData(), raw.constData()), 0) << strerror(errno);
    const std::unique_ptr<void, std::function<void(void*)>> removeRawName(&folder, [&](void*) { ::unlink(raw.constData()); });

    StartPlayer({});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    const struct {
        QString dragged;
        double frequency;
    } drops[] = {{song, 880.0}, {QString::fromLatin1(FileUrlOfLocalName(LocalNameFromBytes(raw)).toEncoded()), 660.0}};
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.dragged.toStdString());
        TSinkMonitor monitor;
        monitor.Start();
        EXPECT_EQ(Drag({drop.dragged}, window), "copy") << "the player takes the drop";
        // From after the drag, which takes about 1.5 s.
        const auto heard = monitor.Stop(2.5);
        EXPECT_GT(heard.rms, 0.05) << "the dropped file plays";
        EXPECT_NEAR(heard.frequency, drop.frequency, 60.0);
    }
}

TEST_F(PlayerProcess, AHandedOverIfoOpensTheDiscMenuAndAClickOnItsButtonPlaysThatTitle)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString disc = TDvdFixture::Instance().VideoTs();
    ASSERT_FALSE(disc.isEmpty());
    StartPlayer({disc + QStringLiteral("/VIDEO_TS.IFO")});
    TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QElapsedTimer waited;
    waited.start();
    while (Run("xdotool", {"getwindowname", window.window}).trimmed() != "DVD" && waited.elapsed() < 10000) QTest::qWait(100);
    EXPECT_EQ(Run("xdotool", {"getwindowname", window.window}).trimmed(), "DVD");
    window = SettledWindow(window);
    // The menu's picture (720x576 at 4:3) fills the window above the compact control panel,
    // centred; the second button covers its pixels 40..160 x 160..200.
    const int pictureHeight = window.rect.height() - 54;
    const int pictureWidth = pictureHeight * 4 / 3;
    const QPoint target(window.rect.left() + (window.rect.width() - pictureWidth) / 2 + 100 * pictureWidth / 720,
                        window.rect.top() + 180 * pictureHeight / 576);
    {
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(1200);
        EXPECT_LT(monitor.Stop(0.5).rms, 0.01) << "the disc menu is silent";
    }
    // One click on the button plays its title; on a loaded machine the tone may take a while.
    Run("xdotool", {"mousemove", QString::number(target.x()), QString::number(target.y()), "click", "1"});
    TSinkMonitor::TMeasure heard;
    WaitUntil(
        [&] {
            TSinkMonitor monitor;
            monitor.Start();
            QTest::qWait(700);
            heard = monitor.StopLast(0.5);
            return heard.rms > 0.02;
        },
        15000, 0);
    EXPECT_GT(heard.rms, 0.02) << "the button's title plays";
    EXPECT_NEAR(heard.frequency, 440.0, 30.0);
}

TEST_F(PlayerProcess, UnderAWindowManagerAFullHdVideoKeepsItsTitleBarOnScreenAndCloseFileRestoresTheDesignedSize)
{
    if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
    const QString video = TMediaFixtures::Instance().Make(
        "process_1080p.mp4", {"-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=25:d=6", "-f", "lavfi", "-i", "sine=f=440:d=6", "-c:v",
                              "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    ASSERT_FALSE(video.isEmpty());
    const QRect screen(0, 0, 1280, 800);
    StartPlayer({video});
    TGeometry window = WindowWhen([](const QRect& r) { return r.width() >= 1000; }, 10000);
    // The player fits the window to the work area once the frame is known: judge where it settles.
    window = SettledWindow(window);
    const QMargins frame = FrameExtents(window.window);
    ASSERT_GT(frame.top(), 0) << "the window manager frames the window";
    const QRect framed = window.rect.marginsAdded(frame);
    EXPECT_TRUE(screen.contains(framed)) << "frame " << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
    EXPECT_EQ(framed.size(), screen.size()) << "a picture larger than the screen takes all of it";

    Key(window, "ctrl+c");
    window = WindowWhen([](const QRect& r) { return r.width() == 462; }, 5000);
    window = SettledWindow(window);
    EXPECT_EQ(window.rect.size(), QSize(462, 314)) << "the designed client area";
    const QRect closed = window.rect.marginsAdded(FrameExtents(window.window));
    EXPECT_LE((closed.center() - screen.center()).manhattanLength(), 2) << "centred with its frame";
}

TEST_F(PlayerProcess, APalWidescreenVideoTakesItsSizeAndASnapshotIsSaved)
{
    const QString video = TMediaFixtures::Instance().Make(
        "process_pal.mp4", {"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:d=6", "-f", "lavfi", "-i", "sine=f=440:d=6", "-vf",
                            "setdar=16/9", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"});
    ASSERT_FALSE(video.isEmpty());
    QTemporaryDir snapshots;
    WriteSetting("Global", "SaveImagePath", snapshots.path() + "/");
    WriteSetting("Global", "ImageFileType", "2");
    StartPlayer({video});
    TGeometry window = WindowWhen([](const QRect& r) { return r.width() == 1024; }, 10000);
    QElapsedTimer waited;
    // 576 rows at 16:9 are 1024 wide; the compact control panel adds 54.
    EXPECT_EQ(window.rect.size(), QSize(1024, 576 + 54));

    Key(window, "F5");
    QStringList names;
    waited.start();
    while (names.isEmpty() && waited.elapsed() < 5000) {
        QTest::qWait(100);
        names = QDir(snapshots.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    }
    ASSERT_EQ(names.size(), 1);
    // The window caption, or "Image" without one, then the date and the time.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(.+_image_|Image_)\\d{4}\\.\\d\\d\\.\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.png$"))
                    .match(names[0])
                    .hasMatch())
        << names[0].toStdString();
    EXPECT_EQ(QImage(snapshots.filePath(names[0])).size(), QSize(720, 576)) << "the frame as decoded";
}

// A white 4:3 picture 704 pixels wide is drawn in the aspect band as it starts: black rows above
// and below it, an eighth of the video area each. The same picture 720 pixels wide fills the area.
TEST_F(PlayerProcess, A704PixelFourByThreePictureIsDrawnInItsAspectBandAnd720PixelsFillTheArea)
{
    const struct {
        int width;
        bool band;
    } cases[] = {{704, true}, {720, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const QString video = TMediaFixtures::Instance().Make(QStringLiteral("process_aspect_%1.mpg").arg(c.width),
                                                              {"-f", "lavfi", "-i", QStringLiteral("color=c=white:size=%1x576:rate=25:d=30").arg(c.width),
                                                               "-vf", "setdar=4/3", "-c:v", "mpeg2video", "-b:v", "2M"});
        ASSERT_FALSE(video.isEmpty());
        StartPlayer({video});
        // 576 rows at 4:3 are 768 wide; the compact control panel adds 54.
        const TGeometry window = WindowWhen([](const QRect& r) { return r.size() == QSize(768, 576 + 54); }, 20000);
        QElapsedTimer waited;
        ASSERT_EQ(window.rect.size(), QSize(768, 576 + 54));
        const QRect area(window.rect.topLeft(), QSize(768, 576));
        const int column = area.center().x();
        // The picture is drawn once the middle of the area is white.
        QImage shot;
        waited.start();
        do {
            QTest::qWait(200);
            shot = Screen();
        } while ((shot.isNull() || qGray(shot.pixel(area.center())) < 200) && waited.elapsed() < 20000);
        ASSERT_GE(qGray(shot.pixel(area.center())), 200) << "no picture";
        const auto darkRows = [&](int from, int step) {
            int rows = 0;
            for (int y = from; rows < area.height() / 2 && qGray(shot.pixel(column, y)) < 64; y += step) ++rows;
            return rows;
        };
        const int expected = c.band ? int(std::lround(576 * (1.0 - 299.0 / 405.0) / 2.1)) : 0;
        EXPECT_NEAR(darkRows(area.top(), 1), expected, 2) << "rows above the picture";
        EXPECT_NEAR(darkRows(area.bottom(), -1), expected, 2) << "rows below the picture";
        ASSERT_TRUE(StopPlayer());
    }
}

// A video without sound is heard with the audio file of its name beside it; a video with its own
// sound ignores the file beside it.
TEST_F(PlayerProcess, AVideoWithoutSoundIsHeardWithTheAudioFileBesideItAndOneWithSoundIgnoresIt)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    WriteSetting("Global", "VolumeLevel", "100");
    QTemporaryDir folder;
    const auto copy = [&](const QString& from, const char* name) { return !from.isEmpty() && QFile::copy(from, folder.filePath(QString::fromLatin1(name))); };
    const QString silent = TMediaFixtures::Instance().Make("process_silent.mkv", {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=12", "-c:v", "mpeg4"});
    const QString sounding = TMediaFixtures::Instance().Make("process_sounding.mkv", {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=12", "-f", "lavfi",
                                                                                      "-i", "sine=f=440:d=12:sample_rate=44100", "-c:v", "mpeg4", "-c:a", "aac"});
    const QString ac3 = TMediaFixtures::Instance().Tone("process_companion.ac3", 660, 12, {"-c:a", "ac3"});
    ASSERT_TRUE(copy(silent, "Clip.mkv") && copy(ac3, "Clip.ac3") && copy(sounding, "Sound.mkv") && copy(ac3, "Sound.ac3"));
    // The taskbar progress tells from outside how far the player got.
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    const TScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    const struct {
        const char* name;
        double frequency;
    } cases[] = {{"Clip.mkv", 660}, {"Sound.mkv", 440}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dock.updates.clear();
        TSinkMonitor monitor;
        monitor.Start();
        StartPlayer({folder.filePath(QString::fromLatin1(c.name))});
        QElapsedTimer waited;
        waited.start();
        // A quarter of the 12 s played.
        while ((dock.updates.isEmpty() || DockProperty(dock.updates.last(), "progress").toDouble() < 0.25) && waited.elapsed() < 30000) QTest::qWait(50);
        ASSERT_FALSE(dock.updates.isEmpty());
        ASSERT_GE(DockProperty(dock.updates.last(), "progress").toDouble(), 0.25) << "the video did not play on";
        const TSinkMonitor::TMeasure heard = monitor.StopLast(1.0);
        EXPECT_GT(heard.rms, 0.05);
        EXPECT_NEAR(heard.frequency, c.frequency, 30);
        ASSERT_TRUE(StopPlayer());
    }
}

// With external subtitles on, Movie.srt beside Movie.mkv is drawn in the picture on the screen;
// a movie.srt (another name by its case) beside a Movie.mkv is not.
TEST_F(PlayerProcess, TheSubtitleFileOfExactlyTheMoviesNameIsDrawnInThePicture)
{
    WriteSetting("Global", "ExtSubtitles", "1");
    const QString black = TMediaFixtures::Instance().Make("process_black.mkv", {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=20", "-c:v", "mpeg4"});
    ASSERT_FALSE(black.isEmpty());
    QByteArray cues;
    for (int cue = 0; cue < 4; ++cue)
        cues += QStringLiteral("%1\n00:00:%2,000 --> 00:00:%3,000\nWWWWWWWWWWWWWWWWWW\n\n").arg(cue + 1).arg(cue * 5, 2, 10, QLatin1Char('0')).arg(cue * 5 + 5, 2, 10, QLatin1Char('0')).toLatin1();
    const struct {
        const char* subtitle;
        bool drawn;
    } cases[] = {{"Movie.srt", true}, {"movie.srt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle);
        QTemporaryDir folder;
        const QString movie = folder.filePath(QStringLiteral("Movie.mkv"));
        ASSERT_TRUE(QFile::copy(black, movie));
        QFile srt(folder.filePath(QString::fromLatin1(c.subtitle)));
        ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
        srt.write(cues);
        srt.close();
        StartPlayer({movie});
        // 240 rows and the compact control panel's 54; the window keeps its designed width.
        const TGeometry window = WindowWhen([](const QRect& r) { return r.height() == 240 + 54; }, 20000);
        QElapsedTimer waited;
        ASSERT_EQ(window.rect.height(), 240 + 54);
        const QRect lowerThird(window.rect.topLeft() + QPoint(0, 160), QSize(window.rect.width(), 80));
        // The bright pixels in the video's lower third, the most seen over 3 s.
        int brightest = 0;
        waited.start();
        while (waited.elapsed() < 3000 && brightest < 100) {
            const QImage shot = Screen();
            int bright = 0;
            for (int y = lowerThird.top(); y <= lowerThird.bottom(); ++y)
                for (int x = lowerThird.left(); x <= lowerThird.right(); ++x) bright += qGray(shot.pixel(x, y)) > 160;
            brightest = std::max(brightest, bright);
            QTest::qWait(200);
        }
        if (c.drawn) EXPECT_GE(brightest, 100) << "the subtitle's letters brighten the lower third";
        else EXPECT_LT(brightest, 20) << "nothing is drawn over the black picture";
        ASSERT_TRUE(StopPlayer());
    }
}

TEST_F(PlayerProcess, TheFirstFileIsHeardAtTheStoredVolumeFromItsFirstSample)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString loud = TMediaFixtures::Instance().Make(
        "process_loud.mp3", {"-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*440*t):s=44100:d=1.5", "-c:a", "libmp3lame"});
    ASSERT_FALSE(loud.isEmpty());
    WriteSetting("Global", "VolumeLevel", "10");
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(300);
    StartPlayer({loud});
    QTest::qWait(4000);
    const auto heard = monitor.Stop();
    // A tenth of the file's 0.4: never louder, from the first sample on.
    EXPECT_LT(heard.peak, 0.05);
    EXPECT_GT(heard.peak, 0.03) << "heard at the stored level";
}

TEST_F(PlayerProcess, MemoryStaysBoundedWhileAPlaylistOfShortAudioAndVideoFilesRepeats)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed memory back on purpose";
#endif
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TMediaFixtures& media = TMediaFixtures::Instance();
    QStringList rows;
    for (int i = 0; i < 3; ++i) {
        rows << media.Tone(QStringLiteral("repeat_%1.mp3").arg(i), 300 + 100 * i, 1.0, {"-c:a", "libmp3lame"});
        rows << media.Make(QStringLiteral("repeat_%1.mp4").arg(i),
                           {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=480x270:rate=25:d=1"), "-f", "lavfi", "-i",
                            QStringLiteral("sine=f=%1:d=1").arg(350 + 100 * i), "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest"});
    }
    ASSERT_FALSE(rows.contains(QString()));
    const QString list = media.Path(QStringLiteral("repeat.m3u"));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rows.join(u'\n').toUtf8() + '\n');
    }
    WriteSetting("Global", "Repeat", "RPlaylist");
    StartPlayer({list});
    const qint64 pid = fPlayer->processId();
    // Two passes through the six files fill what stays (plug-ins, decoders, the window's buffers).
    QTest::qWait(15000);
    const long warm = ResidentKb(pid);
    ASSERT_GT(warm, 0) << "the player ended";
    QTest::qWait(30000);
    const long after = ResidentKb(pid);
    ASSERT_GT(after, 0) << "the player ended";
    // About twenty more files: a graph kept per file costs megabytes each.
    EXPECT_LT(after - warm, 20 * 1024) << "from " << warm << " kB to " << after << " kB";
    RecordProperty("rss_growth_kb", QString::number(after - warm).toStdString());
}

namespace {

// Existing files listed in the data folder's playlist, as the player wrote them before.
QStringList WritePlaylist(const QString& dataFolder, const QString& mediaFolder, int rows)
{
    QStringList lines, paths;
    for (int n = 0; n < rows; ++n) {
        const QString path = mediaFolder + QStringLiteral("/song %1.mp3").arg(n);
        QFile(path).open(QIODevice::WriteOnly);
        paths << path;
        lines << path + QStringLiteral(";00:03:00");
    }
    QDir().mkpath(dataFolder);
    QFile file(dataFolder + QStringLiteral("/playlist"));
    if (file.open(QIODevice::WriteOnly)) file.write(EncodeListFile(lines));
    return paths;
}

TIniFile ReadSettingsFile(const QString& dataFolder)
{
    QFile file(dataFolder + QStringLiteral("/Options.ini"));
    return TIniFile::FromBytes(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

} // namespace

// Names whose bytes are Latin-1, not UTF-8, as old disks hold them: a folder on the command line,
// the playlist and the resumed file after a restart, and a name handed over by a second start.
TEST_F(PlayerProcess, FileNamesThatAreNotUtf8PlayAndSurviveTheStoredPlaylistAndTheHandOver)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    QTemporaryDir media;
    const QByteArray root = QFile::encodeName(media.path());
    const QByteArray folder = root + "/d\xE9mo";
    const QByteArray first = folder + "/caf\xE9.ogg", second = folder + "/na\xEFve.ogg", handed = root + "/\xFC" "ber.ogg";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // QTemporaryDir cannot remove what Qt cannot name.
    const std::unique_ptr<void, std::function<void(void*)>> removeRawNames(&media, [&](void*) {
        for (const QByteArray& name : {first, second, handed}) ::unlink(name.constData());
        ::rmdir(folder.constData());
    });
    for (const auto& [name, frequency] : {std::pair{first, 440}, std::pair{second, 880}, std::pair{handed, 660}}) {
        const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("process_raw_%1.ogg").arg(frequency), frequency, 20, {"-c:a", "libvorbis"});
        ASSERT_FALSE(tone.isEmpty());
        ASSERT_EQ(::link(QFile::encodeName(tone).constData(), name.constData()), 0) << strerror(errno);
    }
    const auto heard = [](double seconds) {
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(int(seconds * 1000));
        return monitor.Stop(1.0);
    };
    const auto storedPlaylist = [&] {
        QList<QByteArray> rows;
        for (const TMediaEntry& row : LoadPlaylistFile(fHome.DataFolder() + QStringLiteral("/playlist"))) rows << LocalNameBytes(row.FileName);
        return rows;
    };

    StartPlayerWithRawName(folder);
    ASSERT_FALSE(Window().rect.isEmpty());
    EXPECT_NEAR(heard(3.0).frequency, 440.0, 40.0) << "the folder's first file plays";
    ASSERT_TRUE(StopPlayer());
    EXPECT_EQ(storedPlaylist(), (QList<QByteArray>{first, second}));

    StartPlayer({});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(1000);
    Key(window, "space");
    EXPECT_NEAR(heard(3.0).frequency, 440.0, 40.0) << "Space resumes the last file";

    QProcess secondStart;
    secondStart.setProcessEnvironment(Environment());
    secondStart.start(QStringLiteral("/bin/sh"), RawArgument(handed));
    ASSERT_TRUE(secondStart.waitForFinished(20000));
    EXPECT_EQ(secondStart.exitCode(), 0);
    EXPECT_NEAR(heard(3.0).frequency, 660.0, 40.0) << "the handed-over name plays";
    ASSERT_TRUE(StopPlayer());
    EXPECT_EQ(storedPlaylist(), (QList<QByteArray>{handed}));
}

TEST_F(PlayerProcess, AFirstStartOnANewAccountLeavesEveryCreationDefault)
{
    // Not even ~/.local/share exists yet.
    const QString dataHome = fHome.Path() + QStringLiteral("/new-account/.local/share");
    const TScopedEnv env("XDG_DATA_HOME", QFile::encodeName(dataHome));
    StartPlayer({});
    ASSERT_FALSE(Window().rect.isEmpty());
    EXPECT_TRUE(StopPlayer());
    const TIniFile ini = ReadSettingsFile(dataHome + QStringLiteral("/Ondarix"));
    ExpectCreationDefaults(ini);
}

TEST_F(PlayerProcess, OptionsOpenedByItsKeyAndClosedByEscapeLeaveEveryKeyOfBothWindows)
{
    StartPlayer({});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    Key(window, "o");
    const QString options =
        QString::fromLatin1(Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Options$"})).section(u'\n', 0, 0).trimmed();
    ASSERT_FALSE(options.isEmpty()) << "O shows the options window";
    Run("xdotool", {"mousemove", "--window", options, "40", "40", "click", "1"});
    Run("xdotool", {"key", "--window", options, "Escape"});
    QTest::qWait(500);
    EXPECT_TRUE(Run("xdotool", {"search", "--onlyvisible", "--name", "^Options$"}).trimmed().isEmpty()) << "Escape closes it";
    ASSERT_TRUE(StopPlayer());
    const TIniFile ini = ReadSettingsFile(fHome.DataFolder());
    ExpectCreationDefaults(ini);
    ExpectOptionsDefaults(ini);
}

TEST_F(PlayerProcess, ADamagedSettingsFileStillStartsKeepsThePlaylistAndStoresSaneValues)
{
    const struct {
        const char* what;
        QByteArray settings;
        const char* volume;       // stored after the exit
        const char* recordPath;   // stored after the exit, empty for none
    } cases[] = {
        {"garbage", QByteArray("\x00\x01\xFF\xFE\xFD[[Global\r\nVolumeLevel\n=60\n]]\x80\x81", 20), "60", ""},
        {"empty", QByteArray(), "60", ""},
        {"latin-1 without a mark", "[Global]\r\nVolumeLevel=40\r\nRecPath=<media>/Jos\xE9/M\xFA" "sica/\r\n", "40", "<media>/José/Música/"},
        {"volume -5", "[Global]\r\nVolumeLevel=-5\r\n", "60", ""},
        {"volume 99999", "[Global]\r\nVolumeLevel=99999\r\n", "60", ""},
        {"volume abc", "[Global]\r\nVolumeLevel=abc\r\n", "60", ""},
    };
    QTemporaryDir media;
    // The options window keeps a recording folder that exists and puts the music folder in
    // place of none.
    ASSERT_TRUE(QDir().mkpath(media.path() + QStringLiteral("/José/Música")));
    const QString musicFolder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + u'/';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDataHome home;
        WritePlaylist(home.DataFolder(), media.path(), 3);
        QFile file(home.DataFolder() + QStringLiteral("/Options.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(c.settings).replace("<media>", media.path().toLatin1()));
        file.close();
        StartPlayer({});
        ASSERT_FALSE(Window().rect.isEmpty());
        EXPECT_TRUE(StopPlayer());
        EXPECT_EQ(LoadPlaylistFile(home.DataFolder() + QStringLiteral("/playlist")).size(), 3u);
        const TIniFile ini = ReadSettingsFile(home.DataFolder());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QStringLiteral("VolumeLevel")), QLatin1String(c.volume));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QStringLiteral("RememberItems")), QStringLiteral("True"));
        const QString recordPath = QString::fromUtf8(c.recordPath).replace(QStringLiteral("<media>"), media.path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Global"), QStringLiteral("RecPath")), recordPath.isEmpty() ? musicFolder : recordPath);
    }
}

TEST_F(PlayerProcess, AFullDataFolderKeepsThePlaylistAtExit)
{
    TFullTmpfs disk("8m");
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const TScopedEnv env("XDG_DATA_HOME", QFile::encodeName(disk.Path()));
    const QString dataFolder = disk.Path() + QStringLiteral("/Ondarix");
    QTemporaryDir media;
    WritePlaylist(dataFolder, media.path(), 50);
    WriteSetting(QStringLiteral("Global"), QStringLiteral("RememberItems"), QStringLiteral("True"));
    // A first run while there is room stores every setting; then the disk fills up.
    StartPlayer({});
    ASSERT_FALSE(Window().rect.isEmpty());
    ASSERT_TRUE(StopPlayer());
    ASSERT_EQ(LoadPlaylistFile(dataFolder + QStringLiteral("/playlist")).size(), 50u);
    ASSERT_TRUE(disk.Fill());

    StartPlayer({}, QProcess::SeparateChannels);
    ASSERT_FALSE(Window().rect.isEmpty());
    QByteArray log;
    StopPlayer(&log);
    EXPECT_EQ(LoadPlaylistFile(dataFolder + QStringLiteral("/playlist")).size(), 50u);
    EXPECT_TRUE(log.contains("The playlist could not be saved")) << "the save was tried and its failure logged:\n" << log.toStdString();
    // The presets file was made by the first run's equalizer window, the station list with its
    // defaults by the catalog, while there was room.
    EXPECT_EQ(QDir(dataFolder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("EQ.xml"), QStringLiteral("Options.ini"), QStringLiteral("playlist"), QStringLiteral("urllist")}));
}

TEST_F(PlayerProcess, UnfinishedSavesOfAKilledPlayerAreRemovedAtTheNextStart)
{
    const QString folder = fHome.DataFolder();
    QDir().mkpath(folder);
    const QStringList left = {QStringLiteral("Options.ini.Xy12Ab"), QStringLiteral("playlist.Q1w2E3")};
    const QStringList others = {QStringLiteral("notes.Xy12Ab"), QStringLiteral("Options.ini.keep")};
    for (const QString& name : left + others) QFile(folder + u'/' + name).open(QIODevice::WriteOnly);
    StartPlayer({});
    ASSERT_FALSE(Window().rect.isEmpty());
    for (const QString& name : left) EXPECT_FALSE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
    for (const QString& name : others) EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
}

// Pink noise through the equalizer window: "Rock" chosen in its list and the box checked shape
// what the sound server plays as the sliders say; unchecking makes it flat again.
TEST_F(PlayerProcess, RockFromTheEqualizerWindowShapesTheSpectrumAndUncheckingMakesItFlat)
{
    using namespace periodic_noise;
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString noise = TMediaFixtures::Instance().Path("process_pink.wav");
    {
        QFile file(noise);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PinkWav(44100 * 30 / kPeriod, 0.25)); // 30 s
    }
    StartPlayer({noise});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    const auto record = [](int ms) {
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(ms);
        return ReadWav(monitor.StopRecording());
    };
    QTest::qWait(1000);
    const TRecording flat = record(3500);

    Key(window, "e");
    const QString eq = QString::fromLatin1(Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Equalizer$"})).section(u'\n', 0, 0);
    ASSERT_FALSE(eq.isEmpty()) << "E shows the equalizer window";
    // The preset list opens; typing picks "Rock" (after "Reggae"), Return chooses it.
    Run("xdotool", {"mousemove", "--window", eq, "210", "20", "click", "1"});
    QTest::qWait(400);
    Run("xdotool", {"type", "--delay", "60", "Rock"});
    Run("xdotool", {"key", "Return"});
    QTest::qWait(300);
    EXPECT_EQ(ReadSetting("Global", "EQ"), QStringLiteral("Rock"));
    Run("xdotool", {"mousemove", "--window", eq, "20", "20", "click", "1"});
    QTest::qWait(300);
    EXPECT_EQ(ReadSetting("Global", "EQEnabled"), QStringLiteral("1"));
    // What the sound server holds already was played before.
    QTest::qWait(1000);
    const TRecording rock = record(3500);

    Run("xdotool", {"mousemove", "--window", eq, "20", "20", "click", "1"});
    QTest::qWait(1300);
    const TRecording flatAgain = record(3500);
    EXPECT_EQ(ReadSetting("Global", "EQEnabled"), QStringLiteral("0"));

    ASSERT_GT(flat.samples.size(), std::size_t(flat.rate * 3)) << "nothing recorded";
    const auto before = LinePowers(flat, 0.4);
    const auto shaped = LinePowers(rock, 0.4);
    const auto after = LinePowers(flatAgain, 0.4);
    // Each band is measured over the middle third of its bins (bin k of 2048 is k x 44100 / 2048
    // Hz): the equalizer's kernel is 513 taps, so a band's edges take after its neighbours.
    const int rockPositions[kEqualizerBandCount] = {-40, -30, 30, 40, 20, -20, -40, -40, -40, -40};
    QStringList measured;
    for (int band = 0; band < kEqualizerBandCount; ++band) {
        const double first = kEqualizerBandBins[band].first * 44100.0 / 2048;
        const double last = (kEqualizerBandBins[band].last + 1) * 44100.0 / 2048;
        const double low = first + (last - first) / 3;
        const double high = last - (last - first) / 3;
        const double change = BandLevelDb(shaped, rock.rate, low, high) - BandLevelDb(before, flat.rate, low, high);
        const double back = BandLevelDb(after, flatAgain.rate, low, high) - BandLevelDb(before, flat.rate, low, high);
        const double slider = -rockPositions[band] * 12 / 20 * 0.2; // Amp x 0.2 dB
        measured << QStringLiteral("%1 Hz: %2 dB (slider %3), off %4").arg(std::lround((low + high) / 2)).arg(change, 0, 'f', 2).arg(slider).arg(back, 0, 'f', 3);
        if (band >= 3) EXPECT_NEAR(change, slider, 1.0) << "band " << band;
        else EXPECT_GT(change * slider, 0.0) << "band " << band << " follows in direction: " << change;
        EXPECT_NEAR(back, 0.0, 0.2) << "band " << band;
    }
    std::printf("equalizer Rock, measured per band:\n  %s\n", qPrintable(measured.join(QStringLiteral("\n  "))));
}

// The stored preset and switch reach the first medium of a start: "Full Treble" lowers a 110-Hz
// tone (band "170") by 6 dB until the box is unchecked.
TEST_F(PlayerProcess, TheStoredEqualizerShapesTheFirstMediumOfAStart)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("process_110.wav"), 110, 15.0);
    ASSERT_FALSE(tone.isEmpty());
    WriteSetting("Global", "EQ", "Full Treble");
    WriteSetting("Global", "EQEnabled", "1");
    TSinkMonitor lowered;
    lowered.Start();
    StartPlayer({tone});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(3500);
    const double on = lowered.StopLast(1.5).rms;

    Key(window, "e");
    const QString eq = QString::fromLatin1(Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Equalizer$"})).section(u'\n', 0, 0);
    ASSERT_FALSE(eq.isEmpty());
    Run("xdotool", {"mousemove", "--window", eq, "20", "20", "click", "1"});
    QTest::qWait(1000);
    TSinkMonitor flat;
    flat.Start();
    QTest::qWait(2500);
    const double off = flat.Stop(0.3).rms;
    ASSERT_GT(off, 0.01);
    std::printf("stored Full Treble, 110 Hz: x%.3f of the level with the box unchecked\n", on / off);
    // Measured through the sink, the equalizer's gain stays within 1 dB of its setting (about -5.6 dB here).
    EXPECT_NEAR(20 * std::log10(on / off), -6.0, 1.0) << on << " against " << off;
    EXPECT_EQ(ReadSetting("Global", "EQ"), QStringLiteral("Full Treble"));
    EXPECT_EQ(ReadSetting("Global", "EQEnabled"), QStringLiteral("0"));
}

namespace {

// xdotool's arguments for a click on the record button, which sits in the transport row 20
// pixels above the bottom of the idle window.
QStringList RecordClick(const TGeometry& window)
{
    return {"mousemove", "--window", window.window, "286", QString::number(window.rect.height() - 20), "click", "1"};
}

QStringList RecordedFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A finished WAV recording: its header counts exactly what it holds.
void ExpectFinishedWav(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray header = file.read(44);
    ASSERT_EQ(header.size(), 44);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 4), quint32(file.size() - 8)) << path.toStdString();
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 40), quint32(file.size() - 44)) << path.toStdString();
}

// The options a device recording reads: mode, format and folder.
void SetRecordOptions(const char* mode, int format, const QString& folder)
{
    for (const char* key : {"Rec", "Dub", "RecOnly"})
        WriteSetting(QStringLiteral("Global"), QLatin1String(key), qstrcmp(key, mode) == 0 ? QStringLiteral("True") : QStringLiteral("False"));
    WriteSetting(QStringLiteral("Global"), QStringLiteral("RecFileType"), QString::number(format));
    WriteSetting(QStringLiteral("Global"), QStringLiteral("RecPath"), folder + u'/');
}

// The sine of ffmpeg's lavfi source has an amplitude of 1/8: an RMS of -21.1 dB.
const double kToneRmsDb = 20.0 * std::log10(0.125 / std::sqrt(2.0));

} // namespace

TEST_F(PlayerProcess, WhatIsHeardIsRecordedAtThePlayedLevelForTheTimeTheButtonWasDown)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("process_record440.wav"), 440, 12.0);
    ASSERT_FALSE(tone.isEmpty());
    QTemporaryDir folder;
    SetRecordOptions("Rec", 0, folder.path());
    const TLowLatencySink sink;
    ASSERT_TRUE(sink.Valid());
    TSpawnedTool player;
    ASSERT_TRUE(player.Start(QStringLiteral("paplay"), {tone}));
    StartPlayer({}, QProcess::SeparateChannels);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(500);

    Run("xdotool", RecordClick(window));
    QElapsedTimer down;
    down.start();
    QTest::qWait(4000);
    Run("xdotool", RecordClick(window));
    const qint64 downMs = down.elapsed();
    QTest::qWait(500);
    const QStringList files = RecordedFiles(folder.path());
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AudioOut_\\d{4}\\.\\d\\d\\.\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.wav$")).match(files[0]).hasMatch())
        << files[0].toStdString();
    const QString path = folder.filePath(files[0]);
    ExpectFinishedWav(path);
    const TSoundMeasure heard = TSoundMeasure::Of(path);
    EXPECT_NEAR(heard.frequency, 440.0, 10.0);
    EXPECT_NEAR(heard.RmsDb(), kToneRmsDb, 1.0);
    std::printf("recorded %.0f ms while the button was down %lld ms; level %.2f dB (played %.2f dB)\n", heard.seconds * 1000.0,
                static_cast<long long>(downMs), heard.RmsDb(), kToneRmsDb);
    // The sound server may start a new capture stream a tenth of a second late on a loaded machine.
    EXPECT_NEAR(heard.seconds * 1000.0, double(downMs), 200.0) << "recorded for as long as the button was down";
    QByteArray log;
    EXPECT_TRUE(StopPlayer(&log));
    EXPECT_FALSE(log.contains("lost")) << log.toStdString();
}

TEST_F(PlayerProcess, EachRecordingModeRecordsItsDevicesIntoFilesWithOneTimeStamp)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TVirtualMicrophone microphone;
    ASSERT_TRUE(microphone.Valid());
    // What is heard plays 440 Hz, the microphone hears 1 kHz.
    const QString heardTone = TMediaFixtures::Instance().Tone(QStringLiteral("process_record440.wav"), 440, 12.0);
    const QString micTone = TMediaFixtures::Instance().Tone(QStringLiteral("process_record1000.wav"), 1000, 60.0);
    ASSERT_FALSE(heardTone.isEmpty() || micTone.isEmpty());
    const TLowLatencySink sink;
    const TLowLatencySink micSink(QStringLiteral("test_mic"));
    ASSERT_TRUE(sink.Valid() && micSink.Valid());
    TSpawnedTool mic;
    ASSERT_TRUE(mic.Start(QStringLiteral("paplay"), {"--device=test_mic", micTone}));
    const struct {
        const char* mode;
        QStringList prefixes;
    } cases[] = {
        {"Rec", {"AudioOut_"}},
        {"RecOnly", {"AudioIn_"}},
        {"Dub", {"AudioIn_", "AudioOut_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir folder;
        SetRecordOptions(c.mode, 0, folder.path());
        TSpawnedTool heard;
        ASSERT_TRUE(heard.Start(QStringLiteral("paplay"), {heardTone}));
        StartPlayer({}, QProcess::SeparateChannels);
        const TGeometry window = Window();
        ASSERT_FALSE(window.rect.isEmpty());
        QTest::qWait(500);
        Run("xdotool", RecordClick(window));
        QTest::qWait(2500);
        QByteArray log;
        // Closing the program ends the recording and finishes its files.
        EXPECT_TRUE(StopPlayer(&log));
        const QStringList files = RecordedFiles(folder.path());
        ASSERT_EQ(files.size(), c.prefixes.size()) << files.join(u' ').toStdString();
        for (int i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(files[i].startsWith(c.prefixes[i])) << files[i].toStdString();
            EXPECT_EQ(files[i].section(u'_', 1), files[0].section(u'_', 1)) << "one time stamp";
            const QString path = folder.filePath(files[i]);
            ExpectFinishedWav(path);
            const TSoundMeasure measure = TSoundMeasure::Of(path);
            EXPECT_NEAR(measure.frequency, files[i].startsWith(u"AudioOut_") ? 440.0 : 1000.0, 20.0) << files[i].toStdString();
            EXPECT_NEAR(measure.RmsDb(), kToneRmsDb, 1.0) << files[i].toStdString();
            EXPECT_GT(measure.seconds, 2.0);
        }
        if (c.prefixes.size() == 2) {
            const auto skew = QRegularExpression(QStringLiteral("both captures began ([0-9.]+) ms apart")).match(QString::fromUtf8(log));
            ASSERT_TRUE(skew.hasMatch()) << log.toStdString();
            std::printf("synchronous recording: captures began %s ms apart\n", qPrintable(skew.captured(1)));
            EXPECT_LT(skew.captured(1).toDouble(), 10.0);
        }
    }
}

TEST_F(PlayerProcess, Mp3RecordingsCarryTheChosenRateInEveryFrameAndDecodeToTheTone)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("process_record440.wav"), 440, 12.0);
    ASSERT_FALSE(tone.isEmpty());
    const TLowLatencySink sink;
    ASSERT_TRUE(sink.Valid());
    const struct {
        int format;
        int kbps;
    } cases[] = {{4, 128}, {8, 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kbps);
        QTemporaryDir folder;
        SetRecordOptions("Rec", c.format, folder.path());
        TSpawnedTool player;
        ASSERT_TRUE(player.Start(QStringLiteral("paplay"), {tone}));
        StartPlayer({});
        const TGeometry window = Window();
        ASSERT_FALSE(window.rect.isEmpty());
        QTest::qWait(500);
        Run("xdotool", RecordClick(window));
        QTest::qWait(2500);
        Run("xdotool", RecordClick(window));
        QTest::qWait(500);
        const QStringList files = RecordedFiles(folder.path());
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files[0].startsWith(u"AudioOut_") && files[0].endsWith(u".mp3")) << files[0].toStdString();
        QFile file(folder.filePath(files[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const TMp3Frames parsed = ParseMp3Frames(file.readAll());
        EXPECT_EQ(parsed.unparsed, 0);
        ASSERT_GT(parsed.frames.size(), 70u) << "about two seconds of 26-ms frames";
        for (const TMp3Frame& f : parsed.frames) ASSERT_EQ(f.bitRateKbps, c.kbps);
        const TSoundMeasure heard = TSoundMeasure::OfDecoded(file.fileName(), 0.1);
        EXPECT_NEAR(heard.frequency, 440.0, 10.0);
        EXPECT_NEAR(heard.RmsDb(), kToneRmsDb, 1.0);
        EXPECT_TRUE(StopPlayer());
    }
}

TEST_F(PlayerProcess, AKilledPlayerLeavesAWavRecordingThatReadsUpToItsLastSecond)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString tone = TMediaFixtures::Instance().Tone(QStringLiteral("process_record440.wav"), 440, 12.0);
    ASSERT_FALSE(tone.isEmpty());
    QTemporaryDir folder;
    SetRecordOptions("Rec", 0, folder.path());
    const TLowLatencySink sink;
    ASSERT_TRUE(sink.Valid());
    TSpawnedTool player;
    ASSERT_TRUE(player.Start(QStringLiteral("paplay"), {tone}));
    StartPlayer({});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(500);
    Run("xdotool", RecordClick(window));
    QTest::qWait(3000);
    fPlayer->kill();
    ASSERT_TRUE(fPlayer->waitForFinished(5000));
    fPlayer.reset();

    const QStringList files = RecordedFiles(folder.path());
    ASSERT_EQ(files.size(), 1);
    const QString path = folder.filePath(files[0]);
    const TSoundMeasure bySox = TSoundMeasure::Of(path);
    EXPECT_GE(bySox.seconds, 2.0);
    EXPECT_NEAR(bySox.frequency, 440.0, 10.0);
    EXPECT_GE(TSoundMeasure::OfDecoded(path).seconds, 2.0) << "ffmpeg reads it too";
    QByteArray errors;
    EXPECT_TRUE(TSpawnedTool::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "null", "-"}, 30000, &errors));
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

TEST_F(PlayerProcess, RecordingWithoutASoundServerReportsItAndReleasesTheButton)
{
    QTemporaryDir folder;
    SetRecordOptions("Rec", 0, folder.path());
    const TScopedEnv server("PULSE_SERVER", "unix:/nonexistent/native");
    StartPlayer({}, QProcess::SeparateChannels);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(500);
    Run("xdotool", RecordClick(window));
    QTest::qWait(1000);
    // The report is open; it is answered, and a second press tries again: the button was up.
    Run("xdotool", {"key", "Return"});
    QTest::qWait(500);
    Run("xdotool", RecordClick(window));
    QTest::qWait(1000);
    ASSERT_EQ(fPlayer->state(), QProcess::Running) << "the player keeps running";
    QByteArray log;
    EXPECT_TRUE(StopPlayer(&log));
    EXPECT_EQ(log.count("cannot record the sound device"), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("closed by the ending program: Recording is not possible Check sound devices or folder for recording."))
        << log.toStdString();
    EXPECT_TRUE(RecordedFiles(folder.path()).isEmpty());
}

TEST_F(PlayerProcess, CloseFileAndANewMediumEndTheRecordingWithAFinishedFile)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    const QString song = TMediaFixtures::Instance().Tone(QStringLiteral("process_record_song.ogg"), 440, 5.0, {"-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    for (const char* how : {"Close File", "a new medium"}) {
        SCOPED_TRACE(how);
        QTemporaryDir folder;
        SetRecordOptions("Rec", 0, folder.path());
        StartPlayer({});
        const TGeometry window = Window();
        ASSERT_FALSE(window.rect.isEmpty());
        QTest::qWait(500);
        Run("xdotool", RecordClick(window));
        QTest::qWait(1500);
        if (qstrcmp(how, "Close File") == 0) Key(window, "ctrl+c");
        else ASSERT_EQ(QProcess::execute(QStringLiteral(ONDARIX_EXE), {song}), 0) << "handed to the running player";
        QTest::qWait(1000);
        const QStringList files = RecordedFiles(folder.path());
        ASSERT_EQ(files.size(), 1);
        const QString path = folder.filePath(files[0]);
        ExpectFinishedWav(path);
        const qint64 size = QFileInfo(path).size();
        QTest::qWait(1000);
        EXPECT_EQ(QFileInfo(path).size(), size) << "the recording ended";
        EXPECT_TRUE(StopPlayer());
    }
}

TEST_F(PlayerProcess, AFullDiskEndsTheRecordingWithAReportAndAValidFile)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TFullTmpfs disk("1m");
    if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    SetRecordOptions("Rec", 0, disk.Path());
    StartPlayer({}, QProcess::SeparateChannels);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(500);
    // A megabyte holds about six seconds of 44100-Hz stereo.
    Run("xdotool", RecordClick(window));
    QTest::qWait(9000);
    const QStringList files = RecordedFiles(disk.Path());
    ASSERT_EQ(files.size(), 1);
    const QString path = disk.Path() + u'/' + files[0];
    ExpectFinishedWav(path);
    EXPECT_GT(TSoundMeasure::Of(path).seconds, 4.0);
    QByteArray log;
    EXPECT_TRUE(StopPlayer(&log));
    EXPECT_TRUE(log.contains("closed by the ending program: Recording is not possible The disk is full.")) << log.toStdString();
}

// ---- internet radio --------------------------------------------------------------------------

namespace {

QByteArray StationBody(const char* name, int frequency, const QStringList& codec)
{
    const QString file = TMediaFixtures::Instance().Make(
        QString::fromLatin1(name), QStringList{"-f", "lavfi", "-i", QStringLiteral("sine=f=%1:d=60:sample_rate=44100").arg(frequency), "-ac", "2"} + codec);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the player logged so far, read while it runs (started with SeparateChannels).
class TPlayerLog {
public:
    explicit TPlayerLog(QProcess& player) : fPlayer(player) {}
    // Waits until the log holds `text`; the milliseconds it took, or -1.
    qint64 WaitFor(const QByteArray& text, int ms = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!Read().contains(text)) {
            if (waited.elapsed() > ms) return -1;
            QTest::qWait(10);
        }
        return waited.elapsed();
    }
    const QByteArray& Read()
    {
        fText += fPlayer.readAllStandardError();
        return fText;
    }

private:
    QProcess& fPlayer;
    QByteArray fText;
};

} // namespace

// The player as a person meets it: under a window manager that moves the focus between the
// main window, its dialogs and its messages, heard at the test sound server at full level.
class ManagedPlayerProcess : public PlayerProcess {
protected:
    void SetUp() override
    {
        PlayerProcess::SetUp();
        if (IsSkipped()) return;
        if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
        if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
        WriteSetting("Global", "VolumeLevel", "100");
    }

    QString VisibleWindow(const char* name) const
    {
        return QString::fromLatin1(Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", QString::fromLatin1(name)})).section(u'\n', 0, 0);
    }

    // A key to a window the window manager has made the active one, as a click would.
    void KeyTo(const QString& window, const char* key) const
    {
        Run("xdotool", {"windowactivate", "--sync", window});
        QTest::qWait(200);
        Run("xdotool", {"key", QString::fromLatin1(key)});
    }

};

class RadioProcess : public ManagedPlayerProcess {
protected:
    // Types an address into the Open URL window (Ctrl+U) and opens it.
    void OpenUrl(const TGeometry& main, const QString& address) const
    {
        KeyTo(main.window, "ctrl+u");
        const QString dialog = VisibleWindow("^Open URL$");
        ASSERT_FALSE(dialog.isEmpty());
        KeyTo(dialog, "ctrl+a");
        Run("xdotool", {"key", "BackSpace"});
        Run("xdotool", {"type", "--delay", "5", address});
        Run("xdotool", {"key", "Return"});
    }

    // Answers the message over the main window.
    void AnswerMessage(const TGeometry& main, const char* key) const
    {
        const QString box = MessageWindow(main);
        if (box.isEmpty()) {
            ADD_FAILURE() << "no message to answer";
            return;
        }
        KeyTo(box, key);
    }
};

TEST_F(RadioProcess, AStationFromTheOpenUrlWindowIsHeardItsTitleFollowsAndStopClosesIt)
{
    TIcyTestServer server(StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    OpenUrl(window, server.Url());
    ASSERT_GE(log.WaitFor("format: mp3, 44100 Hz, stereo, 128 kb/s"), 0) << log.Read().toStdString();
    ASSERT_GE(log.WaitFor("title: Artist - First"), 0);
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(2500);
    server.SetTitle("Artist - Second");
    QElapsedTimer sent;
    sent.start();
    while (!server.TitleSent() && sent.elapsed() < 2000) QTest::qWait(2);
    sent.restart();
    const qint64 followed = log.WaitFor("title: Artist - Second", 3000) >= 0 ? sent.elapsed() : -1;
    RecordProperty("title_follow_ms", QString::number(followed).toStdString());
    EXPECT_GE(followed, 0);
    // Measured from the server's send: the block may wait in the socket while the player's
    // buffer is full (about a second with this server's two-second burst).
    EXPECT_LT(followed, 1500) << "the marquee follows a new title as it arrives";
    const auto heard = monitor.Stop(0.5);
    EXPECT_GT(heard.rms, 0.05) << "the station is heard";
    EXPECT_NEAR(heard.frequency, 440.0, 40.0);
    EXPECT_EQ(server.Connections(), 1);

    // Stop closes a stream: the sink falls silent.
    TSinkMonitor after;
    Key(window, "ctrl+BackSpace");
    QTest::qWait(500);
    after.Start();
    QTest::qWait(1500);
    EXPECT_LT(after.Stop().rms, 0.01) << "nothing plays after Stop";
}

TEST_F(RadioProcess, AnOggStationChosenFromTheCatalogIsHeard)
{
    TIcyTestServer server(StationBody("radio_660.ogg", 660, {"-c:a", "libvorbis", "-b:a", "128k"}));
    server.SetMode(TIcyTestServer::TMode::OggHttp);
    QDir().mkpath(fHome.DataFolder());
    QFile list(fHome.DataFolder() + QStringLiteral("/urllist"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(EncodeListFile({QStringLiteral("Folk Radio;") + server.Url(), QStringLiteral("Other;http://127.0.0.1:9/none")}));
    list.close();
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    Key(window, "ctrl+r");
    const QString catalog = VisibleWindow("^Internet Radio Catalog$");
    ASSERT_FALSE(catalog.isEmpty());
    // The first row is selected and the list has the focus: Enter opens it.
    Run("xdotool", {"mousemove", "--window", catalog, "30", "10", "click", "1"});
    QTest::qWait(200);
    Run("xdotool", {"key", "--window", catalog, "Return"});
    ASSERT_GE(log.WaitFor("format: ogg, 44100 Hz, stereo"), 0) << log.Read().toStdString();
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(3000);
    const auto heard = monitor.Stop(0.5);
    EXPECT_GT(heard.rms, 0.05);
    EXPECT_NEAR(heard.frequency, 660.0, 50.0);
}

TEST_F(RadioProcess, FailuresShowTheirCodeTextWithoutSchemeDoesNothingAndTheNextOpeningPlays)
{
    TIcyTestServer server(StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    WriteSetting("Global", "TimeOut", "2000");
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());

    const int closedPort = [] {
        TIcyTestServer gone(QByteArray{});
        return gone.Port();
    }();
    OpenUrl(window, QStringLiteral("http://127.0.0.1:%1/live").arg(closedPort));
    EXPECT_GE(log.WaitFor("no connection 0x00000020", 5000), 0) << log.Read().toStdString();
    AnswerMessage(window, "Return");

    server.SetMode(TIcyTestServer::TMode::NeverAnswer);
    OpenUrl(window, server.Url());
    const qint64 timedOut = log.WaitFor("time-out 0x00000028", 8000);
    RecordProperty("timeout_ms", QString::number(timedOut).toStdString());
    EXPECT_GE(timedOut, 0) << log.Read().toStdString();
    EXPECT_LT(timedOut, 2000 + 2000) << "within the time-out and a margin";
    AnswerMessage(window, "Return");

    const int before = server.Connections();
    OpenUrl(window, QStringLiteral("127.0.0.1:%1/live").arg(server.Port()));
    QTest::qWait(1000);
    EXPECT_EQ(server.Connections(), before) << "text without a scheme opens nothing";

    server.SetMode(TIcyTestServer::TMode::Stream);
    OpenUrl(window, server.Url());
    ASSERT_GE(log.WaitFor("title: Artist - First"), 0) << log.Read().toStdString();
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(2500);
    EXPECT_GT(monitor.Stop(0.5).rms, 0.05) << "a later opening plays";
}

TEST_F(RadioProcess, AFileHandedOverWhileAStationConnectsPlaysAndTheClosedStreamOffersToReconnect)
{
    TIcyTestServer server(StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    server.SetMode(TIcyTestServer::TMode::DelayedStream);
    // Long enough for the hand-over below to come first also on a loaded machine: a station that
    // answers starts playing at once.
    server.SetAnswerDelay(5000);
    const QString song = TMediaFixtures::Instance().Tone(QStringLiteral("radio_wins.ogg"), 880, 8, {"-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    // The station from the command line; the file from a second start while it connects. The
    // station answers before the checks: its late worker must reach nothing.
    StartPlayer({server.Url()}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(500);
    Run(QStringLiteral(ONDARIX_EXE), {song});
    QTest::qWait(4000);
    const auto heard = monitor.Stop(1.0);
    EXPECT_GT(heard.rms, 0.05);
    EXPECT_NEAR(heard.frequency, 880.0, 60.0) << "the file plays, not the station";
    EXPECT_GE(server.Connections(), 1);
    EXPECT_FALSE(log.Read().contains("format:")) << "the late station reached nothing";
    EXPECT_FALSE(log.Read().contains("title:"));

    // The server ends the stream: Yes to the offer reconnects and the station is heard again.
    Key(window, "ctrl+c");
    server.SetMode(TIcyTestServer::TMode::CloseMidStream);
    OpenUrl(window, server.Url());
    ASSERT_GE(log.WaitFor("the server closed the stream", 15000), 0) << log.Read().toStdString();
    server.SetMode(TIcyTestServer::TMode::Stream);
    const qsizetype titles = log.Read().count("title: Artist - First");
    AnswerMessage(window, "Return");
    ASSERT_GE(log.WaitFor(QByteArray(), 0), 0);
    QElapsedTimer reconnecting;
    reconnecting.start();
    while (log.Read().count("title: Artist - First") == titles && reconnecting.elapsed() < 10000) QTest::qWait(20);
    TSinkMonitor again;
    again.Start();
    QTest::qWait(3000);
    EXPECT_GT(again.Stop(0.5).rms, 0.05) << "Yes reconnects and sound resumes";
    EXPECT_GE(server.Connections(), 3);
}

// A bookmark survives the player: taken with P while a file plays, it opens after a restart at
// the second it names. Each second of the file is a tone of its own (300 Hz + 100 Hz per second),
// so what the sink hears first says where playing began.
TEST_F(ManagedPlayerProcess, ABookmarkTakenWhilePlayingOpensAtItsSecondAfterARestart)
{
    const QString song = TMediaFixtures::Instance().Make(
        "seconds_in_tones.ogg", {"-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*(300+100*floor(t))*t):d=12:s=44100", "-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    StartPlayer({song});
    TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    QTest::qWait(5000);
    KeyTo(window.window, "p");
    const QString list = DataFilePath(QStringLiteral("booklistf"));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(list) && waited.elapsed() < 5000) QTest::qWait(50);
    const auto rows = ReadBookmarkFile(list);
    ASSERT_TRUE(rows.has_value() && rows->size() == 1) << "P writes the bookmark at once";
    const auto taken = QRegularExpression(QStringLiteral("^00:00:(\\d\\d)-")).match(rows->first());
    ASSERT_TRUE(taken.hasMatch()) << rows->first().toStdString();
    const int second = taken.captured(1).toInt();
    ASSERT_GE(second, 2) << "the file played for a while before P";
    ASSERT_TRUE(StopPlayer());

    StartPlayer({});
    window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    KeyTo(window.window, "ctrl+p");
    const QString bookmarks = VisibleWindow("^Bookmarks$");
    ASSERT_FALSE(bookmarks.isEmpty());
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(500);
    // From the tabs to the list, which selects its row, and open it: as a keyboard user would.
    KeyTo(bookmarks, "Tab");
    Run("xdotool", {"key", "Return"});
    QTest::qWait(2500);
    // From the first sound on: the monitor's silence before it is cut away.
    QTemporaryDir dir;
    const QString heard = dir.filePath("heard.wav");
    ASSERT_TRUE(TSpawnedTool::Run(QStringLiteral("sox"), {monitor.StopRecording(), heard, "silence", "1", "0.02", "2%"}, 20000));
    const TSoundMeasure first = TSoundMeasure::Of(heard, 0.05, 0.4);
    ASSERT_GT(first.rms, 0.05) << "opening the bookmark plays the file";
    EXPECT_NEAR(first.frequency, 300.0 + 100.0 * second, 30.0) << "playing began at 00:00:" << second;
}

// Open File reaches a name that is not UTF-8: Qt's dialog leaves it out, the list beneath it
// (Alt+U) offers it, and the file it names is heard.
TEST_F(ManagedPlayerProcess, OpenFileChoosesANameThatIsNotUtf8FromTheListBeneathTheDialog)
{
    const QString tone = TMediaFixtures::Instance().Tone("latin1_named.ogg", 660, 8.0, {"-c:a", "libvorbis"});
    ASSERT_FALSE(tone.isEmpty());
    QTemporaryDir folder;
    const QByteArray raw = QFile::encodeName(folder.path()) + "/caf\xe9.ogg";
    ASSERT_TRUE(QFile::copy(tone, folder.filePath("plain.ogg")));
    ASSERT_EQ(::rename(QFile::encodeName(folder.filePath("plain.ogg")).constData(), raw.constData()), 0);
    WriteSetting("Global", "OpenFilePath", folder.path() + u'/');
    StartPlayer({});
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    KeyTo(window.window, "ctrl+o");
    const QString dialog = VisibleWindow("^Open$");
    ASSERT_FALSE(dialog.isEmpty());
    TSinkMonitor monitor;
    monitor.Start();
    KeyTo(dialog, "alt+u");
    Run("xdotool", {"key", "Return"});
    QTest::qWait(3000);
    const auto heard = monitor.Stop(1.0);
    EXPECT_GT(heard.rms, 0.05) << "the chosen file plays";
    EXPECT_NEAR(heard.frequency, 660.0, 40.0);
    ::unlink(raw.constData()); // Qt's removal of the folder cannot see it
}

namespace {

// The column of a row where the red left half of the picture turns blue; -1 when it does not.
int RedBlueEdge(const QImage& screen, const QRect& client, int y)
{
    for (int x = client.left(); x <= client.right(); ++x) {
        const QRgb p = screen.pixel(x, y);
        if (qBlue(p) > 160 && qRed(p) < 100) return x - client.left();
    }
    return -1;
}

} // namespace

// The window modes under a window manager on a PAL 16:9 picture whose left half is red and right
// half blue: full screen and back, the three window sizes, the zoom and the pan seen on the
// picture's pixels, and the minimum sizes.
TEST_F(PlayerProcess, WindowModesFullScreenSizesZoomPanAndMinimumSizes)
{
    if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
    const QString video = TMediaFixtures::Instance().Make(
        "process_halves.mp4", {"-f", "lavfi", "-i", "color=c=red:s=360x576:r=25:d=30[l];color=c=blue:s=360x576:r=25:d=30[r];[l][r]hstack,setdar=16/9",
                               "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(video.isEmpty());
    const QRect screen(0, 0, 1280, 800);
    StartPlayer({video});
    TGeometry window = WindowWhen([](const QRect& r) { return r.width() == 1024; }, 10000);
    window = SettledWindow(window);
    ASSERT_EQ(window.rect.size(), QSize(1024, 576 + 54));
    const QRect before = window.rect;

    // Full screen covers the monitor without a frame; leaving it gives the old bounds back.
    Key(window, "ctrl+Return");
    window = SettledWindow(Window());
    EXPECT_EQ(window.rect, screen);
    EXPECT_EQ(FrameExtents(window.window), QMargins()) << "no frame in full screen";
    Run("xdotool", {"key", "--window", window.window, "ctrl+Return"});
    window = SettledWindow(Window());
    EXPECT_EQ(window.rect, before);

    // 50 % and 100 %: the rows halved or as decoded, the width from the 16:9 aspect, plus the
    // compact control panel; 200 % (2048 x 1152 + 54) is shrunk into the work area.
    const struct {
        const char* key;
        QSize client;
    } sizes[] = {{"alt+1", {512, 288 + 54}}, {"alt+2", {1024, 576 + 54}}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.key);
        Run("xdotool", {"key", "--window", window.window, s.key});
        window = WindowWhen([&](const QRect& r) { return r.size() == s.client; }, 5000);
        EXPECT_EQ(window.rect.size(), s.client);
    }
    Run("xdotool", {"key", "--window", window.window, "alt+3"});
    QTest::qWait(300);
    window = SettledWindow(Window());
    const QRect framed = window.rect.marginsAdded(FrameExtents(window.window));
    EXPECT_EQ(framed.size(), screen.size()) << "200 % fills the work area";
    EXPECT_TRUE(screen.contains(framed));
    Run("xdotool", {"key", "--window", window.window, "alt+2"});
    window = SettledWindow(Window());
    ASSERT_EQ(window.rect.size(), QSize(1024, 630));

    // Zoom 10 % keeps the edge in the middle; three moves right bring the picture 0.01, 0.02 and
    // 0.03 of the frame to the right, one move left 0.01 back (of the 0.8 shown).
    const int row = window.rect.top() + 288;
    const auto edge = [&] {
        QTest::qWait(600);
        return RedBlueEdge(Screen(), window.rect, row);
    };
    EXPECT_NEAR(edge(), 512, 3);
    for (int n = 0; n < 10; ++n) Run("xdotool", {"key", "--window", window.window, "KP_9"});
    EXPECT_NEAR(edge(), 512, 3) << "a zoom is centred";
    for (int n = 0; n < 3; ++n) Run("xdotool", {"key", "--window", window.window, "KP_6"});
    EXPECT_NEAR(edge(), (0.5 - 0.04) / 0.8 * 1024, 4);
    Run("xdotool", {"key", "--window", window.window, "KP_4"});
    EXPECT_NEAR(edge(), (0.5 - 0.05) / 0.8 * 1024, 4);
    Run("xdotool", {"key", "--window", window.window, "KP_5"});
    EXPECT_NEAR(edge(), 512, 3) << "Reset shows the whole frame";

    // The minimum sizes: designed width and full control panel; frameless 124 x 93.
    Run("xdotool", {"windowsize", window.window, "50", "40"});
    window = SettledWindow(Window());
    EXPECT_EQ(window.rect.size(), QSize(462, 154));
    Run("xdotool", {"key", "--window", window.window, "ctrl+F1"});
    QTest::qWait(500);
    window = SettledWindow(Window());
    EXPECT_EQ(FrameExtents(window.window), QMargins()) << "frameless";
    Run("xdotool", {"windowsize", window.window, "50", "40"});
    window = SettledWindow(Window());
    EXPECT_EQ(window.rect.size(), QSize(124, 93));
}

// The record button while a station plays: the station is recorded raw into a folder named after
// it, one file per title, each tagged; the server ending the stream ends the recording with
// every byte received in its file, which decodes to its end.
TEST_F(RadioProcess, TheRecordButtonRecordsAStationOneTaggedFilePerTitleUntilTheStreamEnds)
{
    const QByteArray body = StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"});
    TIcyTestServer server(body);
    server.SetMode(TIcyTestServer::TMode::CloseMidStream);
    // The burst and nine seconds after it: the opening fills a five-second buffer first.
    server.SetEndAfter(32000 + 9 * 16000);
    QTemporaryDir recordings;
    WriteSetting("Global", "RecInetPath", recordings.path() + u'/');
    WriteSetting("Global", "SplitRecInet", "1");
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    OpenUrl(window, server.Url());
    ASSERT_GE(log.WaitFor("title: Artist - First"), 0) << log.Read().toStdString();
    Run("xdotool", RecordClick(window));
    const QDir station(recordings.filePath(QStringLiteral("Radio One")));
    const auto recorded = [&](const char* name) { return QFileInfo::exists(station.filePath(QString::fromLatin1(name))); };
    QElapsedTimer waited;
    waited.start();
    while (!recorded("Artist - First.mp3") && waited.elapsed() < 3000) QTest::qWait(20);
    ASSERT_TRUE(recorded("Artist - First.mp3")) << log.Read().toStdString();
    QTest::qWait(1000);
    server.SetTitle("Artist - Second");
    waited.restart();
    while (!recorded("Artist - Second.mp3") && waited.elapsed() < 4000) QTest::qWait(20);
    ASSERT_TRUE(recorded("Artist - Second.mp3"));
    ASSERT_GE(log.WaitFor("the server closed the stream", 20000), 0) << log.Read().toStdString();
    AnswerMessage(window, "Escape");
    EXPECT_EQ(station.entryList(QDir::Files, QDir::Name), (QStringList{"Artist - First.mp3", "Artist - Second.mp3"}));

    const qsizetype changeAt = server.TitleSentAt();
    for (const char* name : {"Artist - First.mp3", "Artist - Second.mp3"}) {
        SCOPED_TRACE(name);
        QFile file(station.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qsizetype tag = Id3v2TagLength(bytes);
        ASSERT_GT(tag, 10);
        EXPECT_TRUE(bytes.left(tag).contains("Ondarix")) << "TENC";
        const QByteArray audio = bytes.mid(tag);
        ASSERT_GT(audio.size(), 8000);
        const bool first = qstrcmp(name, "Artist - First.mp3") == 0;
        const qsizetype from = first ? changeAt - audio.size() : changeAt;
        EXPECT_TRUE(audio == body.mid(from, audio.size())) << "the bytes of that title, as sent";
        if (!first) {
            EXPECT_EQ(from + audio.size(), server.BodySent()) << "every byte up to the stream's end";
            const TSoundMeasure decoded = TSoundMeasure::OfDecoded(file.fileName());
            EXPECT_NEAR(decoded.seconds, double(audio.size()) / 16000.0, 0.1) << "it decodes to its end";
            EXPECT_NEAR(decoded.frequency, 440.0, 15.0);
        }
    }
}

namespace {

// Whether the process holds the file open.
bool HeldOpen(qint64 pid, const QString& path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == file) return true;
    return false;
}

// The name of the one file in the folder, waited for (at most `ms`); empty when none or more.
QString OnlyRecording(const QString& folder, int ms)
{
    WaitUntil([&] { return !RecordedFiles(folder).isEmpty(); }, ms, 20);
    const QStringList files = RecordedFiles(folder);
    return files.size() == 1 ? folder + u'/' + files[0] : QString();
}

} // namespace

// The record button on an Ogg station, which sends no title: the station is re-encoded to MP3
// at the chosen quality's constant bit rate (128 kbit/s unless chosen) into a file named after
// the day, which decodes to the station's tone.
TEST_F(RadioProcess, AnOggStationIsRecordedReencodedAtTheQualitysBitRateIntoAFileNamedAfterTheDay)
{
    TIcyTestServer server(StationBody("radio_660.ogg", 660, {"-c:a", "libvorbis", "-b:a", "128k"}));
    server.SetMode(TIcyTestServer::TMode::OggHttp);
    server.SetConnectionSeconds(60);
    const struct {
        const char* quality; // null: not chosen
        int kbps;
    } cases[] = {{nullptr, 128}, {"6", 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kbps);
        QTemporaryDir recordings;
        WriteSetting("Global", "RecInetPath", recordings.path() + u'/');
        if (c.quality) WriteSetting("Global", "RecInetFileType", QString::fromLatin1(c.quality));
        StartPlayer({}, QProcess::SeparateChannels);
        TPlayerLog log(*fPlayer);
        const TGeometry window = Window();
        ASSERT_FALSE(window.rect.isEmpty());
        OpenUrl(window, server.Url());
        ASSERT_GE(log.WaitFor("format: ogg, 44100 Hz, stereo"), 0) << log.Read().toStdString();
        const QDate before = QDate::currentDate();
        Run("xdotool", RecordClick(window));
        const QString path = OnlyRecording(recordings.filePath(QStringLiteral("Radio Ogg")), 5000);
        ASSERT_FALSE(path.isEmpty()) << log.Read().toStdString();
        QTest::qWait(4000);
        Run("xdotool", RecordClick(window));
        EXPECT_TRUE(WaitUntil([&] { return !HeldOpen(fPlayer->processId(), path); }, 3000, 20))
            << "the button's second click ends the recording";
        const QString name = QFileInfo(path).fileName();
        EXPECT_TRUE(name == QStringLiteral("Track-%1.mp3").arg(before.toString(QStringLiteral("yyyyMMdd"))) ||
                    name == QStringLiteral("Track-%1.mp3").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))))
            << name.toStdString();

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qsizetype tag = Id3v2TagLength(bytes);
        ASSERT_GT(tag, 10);
        EXPECT_TRUE(bytes.left(tag).contains("Ondarix")) << "TENC";
        const TMp3Frames parsed = ParseMp3Frames(bytes.mid(tag));
        EXPECT_EQ(parsed.unparsed, 0);
        ASSERT_GT(parsed.frames.size(), 100u) << "seconds of frames";
        const auto off = std::find_if(parsed.frames.begin(), parsed.frames.end(), [&](const TMp3Frame& f) {
            return f.bitRateKbps != c.kbps || f.sampleRate != 44100 || f.mono || !f.original;
        });
        EXPECT_TRUE(off == parsed.frames.end()) << "frame " << (off - parsed.frames.begin()) << " of " << parsed.frames.size()
                                                 << " is not stereo 44100 Hz at " << c.kbps << " kbit/s";
        const TSoundMeasure decoded = TSoundMeasure::OfDecoded(path, 0.2);
        EXPECT_NEAR(decoded.frequency, 660.0, 15.0);
        EXPECT_GT(decoded.rms, 0.05);
        EXPECT_TRUE(StopPlayer());
    }
}

// A full disk while a station records, raw (MP3) or re-encoded (Ogg): the recording ends with the
// report a capture's full disk gives, its file closed and playable up to where the disk filled,
// and the station plays on.
TEST_F(RadioProcess, AFullDiskEndsAStationsRecordingWithAReportAndAPlayableFileWhileTheStationPlaysOn)
{
    const struct {
        const char* fixture;
        int frequency;
        QStringList codec;
        TIcyTestServer::TMode mode;
        const char* station;
    } cases[] = {{"radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}, TIcyTestServer::TMode::Stream, "Radio One"},
                 {"radio_660.ogg", 660, {"-c:a", "libvorbis", "-b:a", "128k"}, TIcyTestServer::TMode::OggHttp, "Radio Ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Eight seconds of a 128-kbit/s station.
        TFullTmpfs disk("128k");
        if (!disk.Valid()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        const QByteArray body = StationBody(c.fixture, c.frequency, c.codec);
        TIcyTestServer server(body);
        server.SetMode(c.mode);
        server.SetConnectionSeconds(60);
        WriteSetting("Global", "RecInetPath", disk.Path() + u'/');
        StartPlayer({}, QProcess::SeparateChannels);
        TPlayerLog log(*fPlayer);
        const TGeometry window = Window();
        ASSERT_FALSE(window.rect.isEmpty());
        OpenUrl(window, server.Url());
        ASSERT_GE(log.WaitFor("format: "), 0) << log.Read().toStdString();
        Run("xdotool", RecordClick(window));
        const QString path = OnlyRecording(disk.Path() + u'/' + QString::fromLatin1(c.station), 5000);
        ASSERT_FALSE(path.isEmpty()) << log.Read().toStdString();
        ASSERT_GE(log.WaitFor("the disk is full", 30000), 0) << log.Read().toStdString();
        EXPECT_FALSE(MessageWindow(window).isEmpty()) << "the end is reported";
        EXPECT_FALSE(HeldOpen(fPlayer->processId(), path)) << "the file is closed";

        // Behind the message the station plays on.
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(2000);
        const auto heard = monitor.Stop(0.5);
        EXPECT_GT(heard.rms, 0.05) << "the station plays on";
        EXPECT_NEAR(heard.frequency, double(c.frequency), 40.0);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_GT(bytes.size(), 96 * 1024) << "the disk was filled";
        const QByteArray audio = bytes.mid(Id3v2TagLength(bytes));
        ASSERT_GT(audio.size(), 16000);
        if (c.mode == TIcyTestServer::TMode::Stream) EXPECT_TRUE(body.contains(audio)) << "the station's bytes as sent, in one piece";
        else EXPECT_EQ(ParseMp3Frames(audio).unparsed, 0) << "whole frames only";
        const TSoundMeasure decoded = TSoundMeasure::OfDecoded(path);
        EXPECT_NEAR(decoded.seconds, double(audio.size()) / 16000.0, 0.15) << "it decodes up to where the disk filled";
        EXPECT_NEAR(decoded.frequency, double(c.frequency), 15.0);

        const QByteArray before = log.Read();
        QByteArray ended;
        EXPECT_TRUE(StopPlayer(&ended));
        EXPECT_TRUE(ended.contains("closed by the ending program: Recording is not possible The disk is full.")) << ended.toStdString();
        EXPECT_EQ((before + ended).count("the disk is full"), 1) << "told once";
    }
}

// While "Connecting..." shows, the window does not close; once the station plays, it does.
TEST_F(RadioProcess, TheWindowRefusesToCloseWhileAStationConnects)
{
    TIcyTestServer server(StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    server.SetMode(TIcyTestServer::TMode::DelayedStream);
    server.SetAnswerDelay(3000);
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    OpenUrl(window, server.Url());
    ASSERT_FALSE(VisibleWindow("^Connecting").isEmpty()) << "the window says it connects";
    KeyTo(window.window, "alt+F4");
    QTest::qWait(1000);
    EXPECT_EQ(fPlayer->state(), QProcess::Running) << "the close is refused";
    EXPECT_FALSE(log.Read().contains("closing"));
    ASSERT_GE(log.WaitFor("title: Artist - First"), 0) << log.Read().toStdString();
    KeyTo(window.window, "alt+F4");
    EXPECT_TRUE(fPlayer->waitForFinished(10000)) << "a playing station lets the window close";
    EXPECT_TRUE(log.Read().contains("closing"));
    if (fPlayer->state() == QProcess::NotRunning) fPlayer.reset();
}

// Address text dropped on the window, and an address dragged as a link, open as a station.
TEST_F(RadioProcess, AnAddressDroppedOnTheWindowOpensTheStation)
{
    TIcyTestServer server(StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    const QStringList drops[] = {{"--text", server.Url()}, {server.Url()}};
    for (const QStringList& dragged : drops) {
        SCOPED_TRACE(dragged.join(u' ').toStdString());
        const int connections = server.Connections();
        const qsizetype titles = log.Read().count("title: Artist - First");
        EXPECT_EQ(Drag(dragged, window), "copy") << "the player takes the drop";
        QElapsedTimer waited;
        waited.start();
        while (log.Read().count("title: Artist - First") == titles && waited.elapsed() < 10000) QTest::qWait(20);
        EXPECT_GT(log.Read().count("title: Artist - First"), titles) << log.Read().toStdString();
        EXPECT_EQ(server.Connections(), connections + 1);
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(2000);
        EXPECT_GT(monitor.Stop(0.5).rms, 0.05) << "the station is heard";
    }
}

// A station's address given to a second start goes to the running player, which opens it.
TEST_F(RadioProcess, AStationHandedOverFromASecondStartPlays)
{
    TIcyTestServer server(StationBody("radio_440.mp3", 440, {"-c:a", "libmp3lame", "-b:a", "128k"}));
    StartPlayer({}, QProcess::SeparateChannels);
    TPlayerLog log(*fPlayer);
    const TGeometry window = Window();
    ASSERT_FALSE(window.rect.isEmpty());
    Run(QStringLiteral(ONDARIX_EXE), {server.Url()});
    ASSERT_GE(log.WaitFor("title: Artist - First"), 0) << log.Read().toStdString();
    EXPECT_EQ(server.Connections(), 1);
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(2000);
    EXPECT_GT(monitor.Stop(0.5).rms, 0.05) << "the station is heard";
}
