// The real program as the running instance, under a virtual display and the test sound server,
// with a private runtime folder and data home: its names, its hand-over and its end.
#include "lists/playlist_file.h"
#include "platform/instance/handover_protocol.h"
#include "platform/store/settings_store.h"
#include "support/media_fixtures.h"
#include "support/spawned_tool.h"
#include "support/temp_env.h"
#include "support/virtual_display.h"
#include "support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Runs xdotool for up to 10 s and returns the non-empty lines of its standard output, for example
// one window id per line from a search.
QStringList Xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromLatin1(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Each test runs the real program under a virtual display and the test sound server, with its own
// runtime folder, data home and media folders.
class InstanceProcess : public testing::Test {
protected:
    // fRuntime is declared after fRuntimeDir, so the folder exists before XDG_RUNTIME_DIR is set
    // to it.
    InstanceProcess() : fRuntime("XDG_RUNTIME_DIR", fRuntimeDir.path().toLocal8Bit()) {}

    void SetUp() override
    {
        // The test is skipped, not failed, without Xvfb, xdotool, a working display or
        // PULSE_SERVER.
        for (const char* tool : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        if (!fDisplay.Valid()) GTEST_SKIP() << "no virtual display";
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) GTEST_SKIP() << "no test sound server";
        // These variables are set only once the display is known to be valid. Since they sit in
        // unique_ptrs, a skipped test never sets them.
        fDisplayEnv = std::make_unique<TScopedEnv>("DISPLAY", fDisplay.Name().toLocal8Bit());
        fPlatformEnv = std::make_unique<TScopedEnv>("QT_QPA_PLATFORM", "xcb");
        WriteSetting("Global", "RememberItems", "True");
        fBroken = fMedia.filePath(QStringLiteral("broken.mp3"));
        QFile broken(fBroken);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' under an .mp3 name: the name the cases below use to bring up a message
        // about a file.
        broken.write(QByteArray(4096, 'x'));
    }

    // A playable tone, long enough not to end during a test.
    QString Song(const char* name, const QString& folder = {})
    {
        // The fixture makes the tone once. It is copied into the folder unless a file of that name
        // is already there, and an empty result means either step failed.
        const QString made = TMediaFixtures::Instance().Tone(QString::fromLatin1(name), 440, 30, {"-c:a", "libmp3lame"});
        const QString path = QDir(folder.isEmpty() ? fMedia.path() : folder).filePath(QString::fromLatin1(name));
        if (made.isEmpty() || !(QFile::exists(path) || QFile::copy(made, path))) return {};
        return path;
    }

    // Starts the program; true once its window shows and it listens for later starts.
    bool StartPlayer(const QStringList& arguments)
    {
        // The player counts as up when its socket accepts a connection and then a visible window
        // with its class exists. Each wait lasts up to 15 s, polling every 50 ms.
        if (!fPlayer.Start(QStringLiteral(ONDARIX_EXE), arguments)) return false;
        return WaitUntil([] {
            QLocalSocket probe;
            probe.connectToServer(handover::SocketPath());
            return probe.waitForConnected(100);
        }, 15000, 50) && WaitUntil([this] { return !Windows().isEmpty(); }, 15000, 50);
    }

    // Ids of the visible windows of class "ondarix"; main window and message each count as one.
    static QStringList Windows() { return Xdotool({"search", "--onlyvisible", "--class", "ondarix"}); }

    // Ends the player with `signal`; the milliseconds it took, or -1 when it did not end by
    // itself with exit code 0.
    qint64 EndWith(int signal)
    {
        QElapsedTimer timer;
        timer.start();
        // Waits up to 5 s for the player to end after the signal.
        const bool ok = fPlayer.Stop(signal, 5000);
        // -1 covers both a failed stop and a timed-out one, so any value of 0 or more means a
        // clean end.
        return ok && !fPlayer.TimedOut() ? timer.elapsed() : -1;
    }

    // A later start of the program; true when it ended normally within `ms`, which it does only
    // when a running instance took its names.
    static bool LaterStart(const QStringList& arguments, int ms = 8000)
    {
        // With no running instance to take its names, the later start would stay up as a player
        // and miss the time limit.
        TSpawnedTool later;
        return later.Start(QStringLiteral(ONDARIX_EXE), arguments) && later.Finish(ms);
    }

    // The last medium the player opened, as recorded in its settings: the tests read which file is
    // playing from it.
    static QString RecentFile() { return ReadSetting("Global", "RecentFile"); }

    // Three tracks in a folder and its subfolder, in name order.
    QStringList Album()
    {
        // b.mp3 is made before a.mp3 so the sorted order cannot come from the order of creation.
        QDir(fAlbum.path()).mkdir(QStringLiteral("disc2"));
        const QStringList made{Song("b.mp3", fAlbum.path()), Song("a.mp3", fAlbum.path()), Song("c.mp3", fAlbum.filePath(QStringLiteral("disc2")))};
        // A track that could not be made leaves an empty path, and the whole album is reported as
        // empty.
        if (made.contains(QString())) return {};
        // Name order: a.mp3 and b.mp3 from the folder, then disc2/c.mp3.
        return {made[1], made[0], made[2]};
    }

    QStringList StoredPlaylist() const
    {
        QStringList names;
        // The file names of the rows in the playlist file under the data folder.
        for (const TMediaEntry& row : LoadPlaylistFile(fHome.DataFolder() + QStringLiteral("/playlist"))) names << row.FileName;
        return names;
    }

    // Presses a key in a window (clicked first: without a window manager a click gives the focus).
    static void Key(const QString& window, const char* key)
    {
        // The click lands at 30,30 inside the window so it takes the focus before the key is sent.
        Xdotool({"mousemove", "--window", window, "30", "30", "click", "1"});
        QTest::qWait(200);
        Xdotool({"key", "--window", window, QString::fromLatin1(key)});
    }

    QTemporaryDir fRuntimeDir;
    TScopedEnv fRuntime;
    TTempDataHome fHome;
    TVirtualDisplay fDisplay;
    std::unique_ptr<TScopedEnv> fDisplayEnv;
    std::unique_ptr<TScopedEnv> fPlatformEnv;
    QTemporaryDir fMedia;
    QTemporaryDir fAlbum;
    QString fBroken;
    TSpawnedTool fPlayer;
};

} // namespace

TEST_F(InstanceProcess, ATerminationRequestEndsItWithinTwoSecondsInEveryState)
{
    const QString song = Song("term_song.mp3");
    ASSERT_FALSE(song.isEmpty());
    const struct {
        const char* state;
        int signal;
    } cases[] = {
        {"a message about the first file is open", SIGTERM},
        {"a message about the first file is open", SIGINT},
        {"a message about the first file is open", SIGHUP},
        {"a message about a handed-over name is open", SIGTERM},
        {"a message about the settings is open while the windows are made", SIGINT},
        {"the playlist cannot be saved", SIGHUP},
        {"the Open File(s) dialog is open", SIGTERM},
        {"playing", SIGINT},
    };
    // Each case starts a new player in the same data home, so the playlist file or folder left by
    // the previous case is removed first.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + ", signal " + std::to_string(c.signal));
        const QString state = QString::fromLatin1(c.state);
        const QString listPath = fHome.DataFolder() + QStringLiteral("/playlist");
        QFile::remove(listPath);
        QDir().rmdir(listPath);
        std::unique_ptr<TSpawnedTool> sender;
        const QString settingsPath = fHome.DataFolder() + QStringLiteral("/Options.ini");
        // The state text selects the setup by substring: "settings", "first file", "handed-over",
        // "dialog" or otherwise "saved" and "playing".
        if (state.contains(u"settings")) {
            // A folder where the settings file belongs: the first write fails and says so.
            ASSERT_TRUE(QDir().rename(settingsPath, settingsPath + QStringLiteral(".kept")));
            ASSERT_TRUE(QDir().mkpath(settingsPath));
            ASSERT_TRUE(StartPlayer({}));
        } else if (state.contains(u"first file")) {
            ASSERT_TRUE(StartPlayer({fBroken}));
        } else if (state.contains(u"handed-over")) {
            ASSERT_TRUE(StartPlayer({}));
            sender = std::make_unique<TSpawnedTool>();
            // The later start with the broken file stays running while the player's message is
            // open; it must end as well once the player is gone.
            ASSERT_TRUE(sender->Start(QStringLiteral(ONDARIX_EXE), {fBroken}));
        } else if (state.contains(u"dialog")) {
            ASSERT_TRUE(StartPlayer({}));
            // Ctrl+O in the main window opens the Open File(s) dialog.
            Key(Windows().value(0), "ctrl+o");
        } else {
            // A folder where the playlist file belongs: its save fails.
            if (state.contains(u"saved")) {
                ASSERT_TRUE(QDir().mkpath(listPath));
            }
            ASSERT_TRUE(StartPlayer({song}));
        }
        if (state.contains(u"settings")) {
            // The main window is not shown yet, so the count of two windows used below would never
            // be reached.
            QTest::qWait(500); // the message is the only window
        } else if (state.contains(u"message") || state.contains(u"dialog")) {
            ASSERT_TRUE(WaitUntil([] { return Windows().size() == 2; }, 15000, 50)) << "it shows";
        } else {
            // No window to wait for: 1.5 s lets the playback, or the failed save, get going.
            QTest::qWait(1500);
        }
        const qint64 took = EndWith(c.signal);
        // The time is printed so runs can be compared, even when they pass.
        std::printf("%s, signal %d: ended in %lld ms\n", c.state, c.signal, static_cast<long long>(took));
        EXPECT_GE(took, 0) << "ended by itself, with exit code 0";
        // The end has to come within 2 s of the signal, whatever the state.
        EXPECT_LT(took, 2000);
        const QByteArray errors = fPlayer.Errors();
        EXPECT_TRUE(errors.contains("ondarix.main: closing")) << errors.constData();
        if (state.contains(u"settings")) {
            EXPECT_TRUE(errors.contains("ondarix.dialog: closed by the ending program: Cannot save the settings")) << "logged";
            ASSERT_TRUE(QDir().rmdir(settingsPath));
            ASSERT_TRUE(QDir().rename(settingsPath + QStringLiteral(".kept"), settingsPath));
        } else if (state.contains(u"saved")) {
            EXPECT_TRUE(errors.contains("The playlist could not be saved")) << "the failure is logged";
        } else if (state.contains(u"dialog")) {
            // Started with no names and closed with the dialog open, the player stores an empty
            // playlist.
            EXPECT_EQ(StoredPlaylist(), QStringList());
        } else {
            // The one name the player was started with must be stored: the song when playing,
            // otherwise the broken file.
            EXPECT_EQ(StoredPlaylist(), QStringList{state.contains(u"playing") ? song : fBroken}) << "the playlist is stored";
        }
        if (sender) {
            EXPECT_TRUE(sender->Finish(3000)) << "the waiting later start ends too";
        }
        // No window of the program may be left afterwards.
        EXPECT_TRUE(WaitUntil([] { return Windows().isEmpty(); }, 2000, 50));
    }
}

TEST_F(InstanceProcess, ALaterStartWaitingForTheRunningInstanceEndsOnRequest)
{
    // A running instance that takes the connection and never answers.
    QLocalServer silent;
    // The listener takes the socket path first, so the later start below connects to it and waits
    // for an answer that never comes.
    ASSERT_TRUE(silent.listen(handover::SocketPath()));
    const QString song = Song("wait_song.mp3");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TSpawnedTool later;
        ASSERT_TRUE(later.Start(QStringLiteral(ONDARIX_EXE), {song}));
        // 1.2 s lets the later start get as far as waiting before the signal arrives.
        QTest::qWait(1200);
        QElapsedTimer timer;
        timer.start();
        later.Stop(signal, 5000);
        EXPECT_FALSE(later.TimedOut());
        EXPECT_LT(timer.elapsed(), 2000);
    }
}

TEST_F(InstanceProcess, SendersThatMisbehaveLeaveItRunningAndAnsweringTheNextStart)
{
    ASSERT_TRUE(StartPlayer({}));
    const QString mainWindow = Windows().value(0);
    // A frame header by hand: the kind byte followed by the length as four big-endian bytes. For
    // example, 0x80000000 gives 0x80 0x00 0x00 0x00.
    const auto header = [](char kind, quint32 length) {
        QByteArray bytes(1, kind);
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((length >> shift) & 0xff);
        return bytes;
    };
    // A whole name frame; the "half a frame" case cuts it at half its size.
    const QByteArray name = handover::EncodeFrame(handover::kName, fBroken);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"closes at once", {}},
        {"half a frame", name.left(name.size() / 2)},
        {"garbage", QByteArray("\x00\x01garbage\xff\xfe", 11)},
        {"a 2 GB length", header(handover::kName, 0x80000000u) + QByteArray(1000, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLocalSocket raw;
        raw.connectToServer(handover::SocketPath());
        ASSERT_TRUE(raw.waitForConnected(2000));
        raw.write(c.bytes);
        raw.waitForBytesWritten(2000);
        raw.abort();
        // After each sender goes away, a later start with no names must still get an answer within
        // the limit.
        EXPECT_TRUE(LaterStart({}));
    }

    // A name the player cannot open: its message is open while the sender goes away.
    {
        QLocalSocket raw;
        raw.connectToServer(handover::SocketPath());
        ASSERT_TRUE(raw.waitForConnected(2000));
        // An activate frame followed by the broken name, so the player shows a message about that
        // file.
        raw.write(handover::EncodeFrame(handover::kActivate, {}) + name);
        raw.waitForBytesWritten(2000);
        ASSERT_TRUE(WaitUntil([] { return Windows().size() == 2; }, 15000, 50)) << "the message shows";
        // The sender goes away only after the message is up.
        raw.abort();
    }
    QTest::qWait(300);
    QStringList windows = Windows();
    // Once the main window is removed from the list, the one left is the message.
    windows.removeAll(mainWindow);
    ASSERT_EQ(windows.size(), 1);
    Key(windows.first(), "Return");
    // Return presses OK; the player must then be back to its main window alone.
    ASSERT_TRUE(WaitUntil([] { return Windows().size() == 1; }, 5000, 50)) << "OK closes the message";
    QTest::qWait(300);
    EXPECT_TRUE(LaterStart({})) << "the player still runs and answers";
    EXPECT_GE(EndWith(SIGTERM), 0);
}

TEST_F(InstanceProcess, WithTheSocketPathHeldByAFolderOneInstanceStillHoldsAndTakesTheNames)
{
    // A folder where the socket would be: it must still be a folder after the player ends, and the
    // player's complaint about it must appear once in its errors.
    const QString held = fRuntimeDir.filePath(QStringLiteral("ondarix/instance"));
    ASSERT_TRUE(QDir().mkpath(held));
    const QString song = Song("held_song.mp3");
    ASSERT_TRUE(StartPlayer({}));
    EXPECT_TRUE(LaterStart({song})) << "a later start hands over instead of becoming a second instance";
    EXPECT_TRUE(WaitUntil([&] { return RecentFile() == song; }, 10000, 50));
    // The name arrives in the one window that is already there, not in a second instance.
    EXPECT_EQ(Windows().size(), 1);
    ASSERT_GE(EndWith(SIGTERM), 0);
    EXPECT_TRUE(QFileInfo(held).isDir());
    EXPECT_EQ(fPlayer.Errors().count("is held by something that is not our socket"), 1) << "reported once";
}

TEST_F(InstanceProcess, ARelativeNameIsStoredAbsolute)
{
    const QString relative = Song("relative.mp3");
    ASSERT_FALSE(relative.isEmpty());
    // Given in the folder that holds it; the program is started again from elsewhere.
    const QString cwd = QDir::currentPath();
    // The working folder changes only for the start. It is restored before the result is checked,
    // so a failed assertion cannot leave it changed.
    ASSERT_TRUE(QDir::setCurrent(fMedia.path()));
    const bool started = StartPlayer({QStringLiteral("relative.mp3")});
    QDir::setCurrent(cwd);
    ASSERT_TRUE(started);
    // The setting and the stored playlist must both hold the full path, not "relative.mp3".
    EXPECT_TRUE(WaitUntil([&] { return RecentFile() == relative; }, 10000, 50)) << RecentFile().toStdString();
    ASSERT_GE(EndWith(SIGTERM), 0);
    EXPECT_EQ(StoredPlaylist(), QStringList{relative});
}

TEST_F(InstanceProcess, AFolderPlaysItsMediaSortedByName)
{
    const QStringList sorted = Album();
    ASSERT_EQ(sorted.size(), 3);
    ASSERT_TRUE(StartPlayer({fAlbum.path()}));
    // The first track played is a.mp3, the first by name, even though b.mp3 was made first.
    EXPECT_TRUE(WaitUntil([&] { return RecentFile() == sorted[0]; }, 10000, 50)) << RecentFile().toStdString();
    ASSERT_GE(EndWith(SIGTERM), 0);
    // The stored playlist holds the subfolder's track too, after the two in the folder.
    EXPECT_EQ(StoredPlaylist(), sorted) << StoredPlaylist().join(u' ').toStdString();
}

TEST_F(InstanceProcess, ThreeNamesHandedOverAsOneBatchAreKeptAndNextReachesThem)
{
    const QStringList names = Album();
    ASSERT_EQ(names.size(), 3);
    ASSERT_TRUE(StartPlayer({}));
    const QString mainWindow = Windows().value(0);
    TSpawnedTool starts[3];
    for (int i = 0; i < 3; ++i) {
        // Each name comes from a separate process, 700 ms apart.
        ASSERT_TRUE(starts[i].Start(QStringLiteral(ONDARIX_EXE), {names[i]}));
        // Each start takes the instance lock before the next begins, as a file manager's do.
        QTest::qWait(700);
    }
    for (TSpawnedTool& start : starts) EXPECT_TRUE(start.Finish(15000));
    // The first name handed over is the one that plays.
    EXPECT_TRUE(WaitUntil([&] { return RecentFile() == names[0]; }, 10000, 50));
    // Page_Down is the key for Next; it must go on to the second name.
    Key(mainWindow, "Page_Down");
    EXPECT_TRUE(WaitUntil([&] { return RecentFile() == names[1]; }, 5000, 50)) << "Next plays the second name";
    ASSERT_GE(EndWith(SIGTERM), 0);
    // All three names are kept, in the order they were handed over.
    EXPECT_EQ(StoredPlaylist(), names) << StoredPlaylist().join(u' ').toStdString();
}
