// The real program as the desktop's media player: driven with dbus-send and busctl on a session
// bus of the test's own while it plays a three-row playlist, heard on the test sound server.
#include "lists/playlist_file.h"
#include "support/media_fixtures.h"
#include "support/private_bus.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"
#include "support/virtual_display.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The bus name the player is expected to own; TAnnouncements subscribes to signals from it, Call
// sends to it, and the first test waits for it to be registered.
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.ondarix");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
// Rows appear on this interface as object paths "/org/ondarix/Track/N", numbered from 0 in
// playlist order, as the Tracks check below expects.
const QString kTrackList = QStringLiteral("org.mpris.MediaPlayer2.TrackList");

// What the player announced on the bus, as a panel would hear it.
class TAnnouncements : public QObject {
    Q_OBJECT
public:
    // Both subscriptions are made on the connection passed in, and its signals reach the slots
    // only while an event loop runs, which Await provides through QTest::qWait.
    explicit TAnnouncements(QDBusConnection bus) : fBus(std::move(bus))
    {
        fBus.connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                     SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
        fBus.connect(kService, kPath, kPlayer, QStringLiteral("Seeked"), this, SLOT(Seeked(qlonglong)));
    }
    // Every PlaybackStatus change is appended in arrival order, repeats included, so tests can ask
    // both whether a status was ever heard (contains) and what the latest one is (endsWith).
    QStringList statuses;
    QList<double> volumes;
    // Positions from Seeked, in microseconds, as the /1e6 conversions in the test show.
    QList<qlonglong> seeks;

public slots:
    // Only changes on the Player interface are recorded; changes on TrackList or the root
    // interface are dropped, and the invalidated names are ignored, so a property that is only
    // invalidated is never recorded.
    void PropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        if (interface != kPlayer) return;
        if (changed.contains(QStringLiteral("PlaybackStatus"))) statuses << changed.value(QStringLiteral("PlaybackStatus")).toString();
        if (changed.contains(QStringLiteral("Volume"))) volumes << changed.value(QStringLiteral("Volume")).toDouble();
    }
    void Seeked(qlonglong position) { seeks << position; }

private:
    // Kept as a member so the connection the subscriptions were made on is not lost after the
    // constructor returns.
    QDBusConnection fBus;
};

// Each test gets its own runtime directory, data home, virtual display and private session bus,
// and starts at most one player process, which TearDown ends.
class MprisProcess : public testing::Test {
protected:
    // fRuntimeDir is declared before fRuntime, so the directory already exists when its path is
    // placed in XDG_RUNTIME_DIR; swapping the declarations would read the path of an unconstructed
    // member.
    MprisProcess() : fRuntime("XDG_RUNTIME_DIR", fRuntimeDir.path().toLocal8Bit()) {}

    // A missing tool, display or sound server skips the test; only a broken private bus fails it.
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "dbus-daemon", "dbus-send", "busctl"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        if (!fDisplay.Valid()) GTEST_SKIP() << "no virtual display";
        if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
        ASSERT_TRUE(fBus.Valid());
    }

    // A test that has already ended the player resets fPlayer, so this terminates only a player
    // that is still running.
    void TearDown() override
    {
        if (!fPlayer) return;
        fPlayer->terminate();
        EXPECT_TRUE(fPlayer->waitForFinished(10000));
    }

    // Points the player at the virtual display and at the private bus; QT_QPA_PLATFORM=xcb picks
    // the X11 backend that Xvfb serves.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), fDisplay.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), fBus.Address());
        return env;
    }

    void StartPlayer(const QStringList& arguments = {})
    {
        fPlayer = std::make_unique<QProcess>();
        fPlayer->setProcessEnvironment(Environment());
        // The player's stderr goes to the test's output, so its warnings show up beside failures;
        // stdout stays captured and unread.
        fPlayer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fPlayer->start(QStringLiteral(ONDARIX_EXE), arguments);
        ASSERT_TRUE(fPlayer->waitForStarted());
    }

    // Waits up to 10 s and returns stdout followed by stderr, trimmed; the exit status is not
    // checked, so a tool's error text simply shows up in the compared string and makes the
    // comparison fail with that text in the message.
    QString Tool(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    }

    // dbus-send as a desktop script calls the player.
    QString Call(const QString& interface, const QString& method, const QStringList& arguments = {}) const
    {
        // dbus-send wants its options, the destination and the object path before
        // "interface.method", with typed arguments such as "int64:5000000" last.
        return Tool(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--bus=") + fBus.Address(), "--print-reply", "--dest=" + kService, kPath,
                                                             interface + u'.' + method} +
                                                     arguments);
    }
    // busctl reads a property: `s "Playing"`, `d 0.5`, `x 12000000`, ...
    QString Property(const QString& interface, const QString& name) const
    {
        return Tool(QStringLiteral("busctl"), {QStringLiteral("--address=") + fBus.Address(), "get-property", kService, kPath, interface, name});
    }
    // busctl prints the type and then the value, e.g. "x 12000000"; section(' ', 1) keeps
    // "12000000". Output that is not a number converts to 0.
    qint64 PositionUs() const { return Property(kPlayer, QStringLiteral("Position")).section(u' ', 1).toLongLong(); }

    // Waits up to `ms` for `done`, letting the test's own bus connection deliver signals.
    static bool Await(const std::function<bool()>& done, int ms = 8000)
    {
        // done is checked before the first wait, so a condition that already holds returns at
        // once; a timeout is noticed only after a 100 ms wait, so Await can run up to ms + 100.
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > ms) return false;
            QTest::qWait(100);
        }
        return true;
    }

    QTemporaryDir fRuntimeDir;
    TScopedEnv fRuntime;
    TTempDataHome fHome;
    TVirtualDisplay fDisplay;
    TPrivateBus fBus;
    // Null until StartPlayer, or until a test starts the process itself, as the no-bus test does.
    std::unique_ptr<QProcess> fPlayer;
};

} // namespace

TEST_F(MprisProcess, DesktopControlsPlayPauseStepSeekSetTheVolumeAndReadTheThreeRows)
{
    struct TRow {
        const char* title;
        int frequency;
    };
    // Distinct frequencies let the sound captured from the sink tell which row is playing: 440 Hz
    // is Alpha, 660 Hz Beta, 880 Hz Gamma.
    const TRow rows[] = {{"Alpha", 440}, {"Beta", 660}, {"Gamma", 880}};
    std::vector<TMediaEntry> entries;
    for (const TRow& row : rows) {
        // Each tone lasts 30 s; the extra arguments encode it as Vorbis and set the title, artist
        // and album tags that the Metadata checks read back.
        const QString path = TMediaFixtures::Instance().Tone(QStringLiteral("mpris_%1.ogg").arg(QLatin1String(row.title)), row.frequency, 30,
                                                             {"-c:a", "libvorbis", "-metadata", QStringLiteral("title=%1").arg(QLatin1String(row.title)),
                                                              "-metadata", "artist=Test Artist", "-metadata", "album=Test Album"});
        ASSERT_FALSE(path.isEmpty());
        entries.push_back({path, QStringLiteral("00:00:30")});
    }
    // The playlist is written before StartPlayer so the three rows are already present when the
    // player starts.
    QDir().mkpath(fHome.DataFolder());
    ASSERT_TRUE(SavePlaylistFile(fHome.DataFolder() + QStringLiteral("/playlist"), entries));

    // The listener subscribes before the player starts, so the first announcements cannot be
    // missed.
    const QDBusConnection listener = fBus.Connect(QStringLiteral("panel"));
    TAnnouncements heard(listener);
    StartPlayer();
    ASSERT_TRUE(Await([&] { return listener.interface()->isServiceRegistered(kService).value(); }, 15000)) << "the player took no name on the bus";

    EXPECT_EQ(Property(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")), QStringLiteral("s \"Ondarix\""));
    EXPECT_EQ(Property(kTrackList, QStringLiteral("Tracks")),
              QStringLiteral("ao 3 \"/org/ondarix/Track/0\" \"/org/ondarix/Track/1\" \"/org/ondarix/Track/2\""));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("s \"Stopped\""));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("CanGoNext")), QStringLiteral("b false")) << "nothing plays: Next is disabled";
    // busctl takes the signature "ao", then the count 2, then the ids, asked here in the order
    // Track/2, Track/0.
    const QString listed = Tool(QStringLiteral("busctl"), {QStringLiteral("--address=") + fBus.Address(), "call", kService, kPath, kTrackList,
                                                           "GetTracksMetadata", "ao", "2", "/org/ondarix/Track/2", "/org/ondarix/Track/0"});
    EXPECT_TRUE(listed.contains(QStringLiteral("\"xesam:title\" s \"Gamma\""))) << listed.toStdString();
    // Gamma must be reported before Alpha, which shows the reply follows the requested order
    // rather than playlist order.
    EXPECT_LT(listed.indexOf(QStringLiteral("Gamma")), listed.indexOf(QStringLiteral("Alpha"))) << "in the order asked for";

    // The first row from the track list.
    TSinkMonitor first;
    first.Start();
    Call(kTrackList, QStringLiteral("GoTo"), {"objpath:/org/ondarix/Track/0"});
    ASSERT_TRUE(Await([&] { return heard.statuses.contains(QStringLiteral("Playing")); })) << "no PlaybackStatus Playing announced";
    // 2.5 s of Alpha is left to reach the sink before the capture is read.
    QTest::qWait(2500);
    auto sound = first.Stop(0.5);
    EXPECT_NEAR(sound.frequency, 440.0, 40.0);
    const QString metadata = Property(kPlayer, QStringLiteral("Metadata"));
    for (const char* part : {"\"xesam:title\" s \"Alpha\"", "\"xesam:artist\" as 1 \"Test Artist\"", "\"xesam:album\" s \"Test Album\"",
                             "\"mpris:trackid\" o \"/org/ondarix/Track/0\""})
        EXPECT_TRUE(metadata.contains(QString::fromLatin1(part))) << part << " not in " << metadata.toStdString();
    // mpris:length is in microseconds: a 30 s file gives about 30000000, and /1e6 turns it back
    // into 30.
    const auto length = QRegularExpression(QStringLiteral("\"mpris:length\" x (\\d+)")).match(metadata);
    ASSERT_TRUE(length.hasMatch()) << metadata.toStdString();
    EXPECT_NEAR(length.captured(1).toLongLong() / 1e6, 30.0, 0.5);
    EXPECT_EQ(Property(kPlayer, QStringLiteral("CanGoNext")), QStringLiteral("b true"));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("CanGoPrevious")), QStringLiteral("b false")) << "the first row has none before it";

    // Pause and play again; each change is announced.
    Call(kPlayer, QStringLiteral("PlayPause"));
    // endsWith, not contains: "Playing" is already in the list, so only the latest entry shows the
    // change.
    ASSERT_TRUE(Await([&] { return heard.statuses.endsWith(QStringLiteral("Paused")); }));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("s \"Paused\""));
    // Paused, the position may drift by no more than 0.1 s over the 700 ms wait.
    const qint64 pausedAt = PositionUs();
    QTest::qWait(700);
    EXPECT_NEAR(PositionUs() / 1e6, pausedAt / 1e6, 0.1) << "paused, the position stands";
    Call(kPlayer, QStringLiteral("PlayPause"));
    ASSERT_TRUE(Await([&] { return heard.statuses.endsWith(QStringLiteral("Playing")); }));

    // Next: the second row plays and the metadata follows.
    TSinkMonitor second;
    second.Start();
    Call(kPlayer, QStringLiteral("Next"));
    // The Metadata property is polled here, because TAnnouncements records no metadata changes.
    ASSERT_TRUE(Await([&] { return Property(kPlayer, QStringLiteral("Metadata")).contains(QStringLiteral("\"Beta\"")); }));
    QTest::qWait(2500);
    sound = second.Stop(0.5);
    EXPECT_NEAR(sound.frequency, 660.0, 40.0);
    EXPECT_EQ(Property(kPlayer, QStringLiteral("CanGoPrevious")), QStringLiteral("b true"));

    // Seek by an offset, then to a position of this track: both announced as Seeked.
    const qint64 before = PositionUs();
    // The Seeked count before the seeks, so each of the two seeks can be awaited as one more
    // signal.
    const int seeksBefore = int(heard.seeks.size());
    Call(kPlayer, QStringLiteral("Seek"), {"int64:5000000"});
    ASSERT_TRUE(Await([&] { return heard.seeks.size() > seeksBefore; }));
    EXPECT_NEAR((PositionUs() - before) / 1e6, 5.0, 1.0);
    // Track/1 is Beta, the row now playing, so this absolute position is applied.
    Call(kPlayer, QStringLiteral("SetPosition"), {"objpath:/org/ondarix/Track/1", "int64:20000000"});
    ASSERT_TRUE(Await([&] { return heard.seeks.size() > seeksBefore + 1; }));
    EXPECT_NEAR(heard.seeks.last() / 1e6, 20.0, 0.5);
    EXPECT_NEAR(PositionUs() / 1e6, 20.0, 1.0);
    // A position meant for another track changes nothing.
    Call(kPlayer, QStringLiteral("SetPosition"), {"objpath:/org/ondarix/Track/0", "int64:2000000"});
    QTest::qWait(500);
    EXPECT_GT(PositionUs() / 1e6, 19.0);

    // Volume: set over the bus, read back, announced, and heard quieter.
    TSinkMonitor loud;
    loud.Start();
    QTest::qWait(2000);
    const double loudRms = loud.Stop(0.3).rms;
    Tool(QStringLiteral("busctl"), {QStringLiteral("--address=") + fBus.Address(), "set-property", kService, kPath, kPlayer, "Volume", "d", "0.25"});
    // The exact comparison holds because 0.25 is exactly representable as a double.
    ASSERT_TRUE(Await([&] { return !heard.volumes.isEmpty() && heard.volumes.last() == 0.25; }));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("Volume")), QStringLiteral("d 0.25"));
    TSinkMonitor quiet;
    quiet.Start();
    QTest::qWait(2000);
    EXPECT_LT(quiet.Stop(0.3).rms, loudRms * 0.8) << "the lower volume is heard";

    Call(kPlayer, QStringLiteral("Stop"));
    ASSERT_TRUE(Await([&] { return heard.statuses.endsWith(QStringLiteral("Stopped")); }));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("s \"Stopped\""));

    // Quit should end the process cleanly; fPlayer is reset so TearDown does not terminate it
    // again.
    Call(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Quit"));
    EXPECT_TRUE(fPlayer->waitForFinished(10000)) << "Quit ends the player";
    EXPECT_EQ(fPlayer->exitCode(), 0);
    fPlayer.reset();
}

// The desktop entry's "Enqueue" action: names handed over with --enqueue join the playlist while
// the playing file goes on.
TEST_F(MprisProcess, EnqueuedNamesJoinThePlaylistAndWhatPlaysGoesOn)
{
    // Three 20 s tones at the same frequency; only their title tags tell them apart.
    QStringList files;
    for (const char* title : {"First", "Second", "Third"})
        files << TMediaFixtures::Instance().Tone(QStringLiteral("enqueue_%1.ogg").arg(QLatin1String(title)), 440, 20,
                                                 {"-c:a", "libvorbis", "-metadata", QStringLiteral("title=%1").arg(QLatin1String(title))});
    // An empty path marks a fixture that could not be made, just as the single-file checks above
    // test isEmpty.
    ASSERT_FALSE(files.contains(QString()));
    const QDBusConnection listener = fBus.Connect(QStringLiteral("panel"));
    TAnnouncements heard(listener);
    StartPlayer({files[0]});
    // Waiting for "Playing" proves the first instance owns the bus and is playing before the
    // second instance starts.
    ASSERT_TRUE(Await([&] { return heard.statuses.contains(QStringLiteral("Playing")); }, 15000));

    QProcess second;
    second.setProcessEnvironment(Environment());
    // The same environment puts the second instance on the same private bus; it is expected to
    // hand the names over and exit with 0.
    second.start(QStringLiteral(ONDARIX_EXE), {"--enqueue", files[1], files[2]});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    // Polls until Tracks lists three rows, because the enqueued rows arrive asynchronously.
    ASSERT_TRUE(Await([&] { return Property(kTrackList, QStringLiteral("Tracks")).startsWith(QStringLiteral("ao 3 ")); }))
        << Property(kTrackList, QStringLiteral("Tracks")).toStdString();
    EXPECT_TRUE(Property(kPlayer, QStringLiteral("Metadata")).contains(QStringLiteral("\"First\"")));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("s \"Playing\""));
    EXPECT_EQ(Property(kPlayer, QStringLiteral("CanGoNext")), QStringLiteral("b true")) << "the new rows follow the playing one";
    // No "Stopped" heard at any point shows the playing file was not interrupted when the rows
    // were added.
    EXPECT_EQ(heard.statuses.count(QStringLiteral("Stopped")), 0) << "nothing was interrupted";
}

TEST_F(MprisProcess, WithoutASessionBusThePlayerRunsAndPlays)
{
    const QString song = TMediaFixtures::Instance().Tone(QStringLiteral("mpris_nobus.ogg"), 550, 10, {"-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), fDisplay.Name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The address names a socket that does not exist under the test's runtime directory, so the
    // player cannot reach any session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + fRuntimeDir.path() + QStringLiteral("/no-bus"));
    TSinkMonitor monitor;
    monitor.Start();
    fPlayer = std::make_unique<QProcess>();
    fPlayer->setProcessEnvironment(env);
    fPlayer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fPlayer->start(QStringLiteral(ONDARIX_EXE), {song});
    ASSERT_TRUE(fPlayer->waitForStarted());
    // After 6 s the player must still be running, and the captured sound must be the 550 Hz tone.
    QTest::qWait(6000);
    EXPECT_EQ(fPlayer->state(), QProcess::Running);
    const auto sound = monitor.Stop(4.0);
    EXPECT_NEAR(sound.frequency, 550.0, 40.0);
}

#include "mpris_process_test.moc"
