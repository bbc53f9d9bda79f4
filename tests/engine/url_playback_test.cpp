// Network streams through the player: a real ICY server on 127.0.0.1, the real graph and sound
// output, the player's view recording what the window would show.
#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/store/settings_store.h"
#include "support/icy_test_server.h"
#include "support/media_fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a 60 s, 440 Hz stereo sine fixture with the given codec arguments appended and returns
// the whole file as the server's body. If the file cannot be opened, for instance because the
// fixture could not be made, the body is empty.
QByteArray Body(const char* name, const QStringList& codec)
{
    const QString file = TMediaFixtures::Instance().Make(
        QString::fromLatin1(name), QStringList{"-f", "lavfi", "-i", "sine=f=440:d=60:sample_rate=44100", "-ac", "2"} + codec);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The 128 kb/s bit rate chosen here is what the format line in the first test expects to read
// back.
QByteArray Mp3Body() { return Body("station.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}); }

// Returns the port a throwaway server listened on. The server is destroyed on return, so no test
// server is listening there when the player later connects to it.
int ClosedPort()
{
    TIcyTestServer gone(QByteArray{});
    return gone.Port();
}

// Each test declares its servers before the rig. The rig is therefore destroyed first, and its
// destructor closes the player while the servers still run.
struct TUrlRig : TPlayerRig {
    // The 2000 written here is the timeout the failure cases count from: a silent or broken server
    // must fail within it plus 1500 ms.
    TUrlRig() { WriteSetting(QStringLiteral("Global"), QStringLiteral("TimeOut"), QStringLiteral("2000")); }
    ~TUrlRig() { player.CloseClearNotCenter(); }
    // Gives a stream up to 8 s to report that it is playing.
    bool Playing() { return WaitUntil([&] { return player.StreamPlaying(); }, 8000); }
    // Idle means no stream, no loaded medium, a disabled Stop control and the idle layout, all at
    // once.
    bool Idle() const { return !player.StreamPlaying() && !player.MediaLoaded() && !view.controls.stop && view.layout == u"idle"; }
};

} // namespace

TEST(UrlPlayback, AnIcyStationPlaysShowsItsFormatAndFollowsItsTitle)
{
    TIcyTestServer server(Mp3Body());
    TUrlRig rig;
    rig.player.PlayURL(server.Url());
    ASSERT_TRUE(rig.Playing()) << rig.view.messages.join(u'\n').toStdString();
    // Exactly one caption: the connecting notice appears once and is not repeated while the stream
    // starts.
    EXPECT_EQ(rig.view.captions, QStringList{QStringLiteral("SConnecting")});
    // Stream info lines carry a number prefix: "2:" lines describe the format and "1:" lines the
    // current title.
    EXPECT_TRUE(rig.view.streamInfo.contains(QStringLiteral("2: mp3, 44100 Hz, stereo, 128 kb/s"))) << rig.view.streamInfo.join(u'|').toStdString();
    // What reaches the sound card, once agreed: never the range of formats it could take.
    EXPECT_TRUE(rig.view.decoderHint.contains(QStringLiteral("\r\nOutput: PCM, 44100Hz - ")) && rig.view.decoderHint.endsWith(u" - 2 Channels"))
        << rig.view.decoderHint.toStdString();
    // "Artist - First" is the title the server sends before SetTitle is called; it must arrive
    // within 2 s.
    ASSERT_TRUE(WaitUntil([&] { return rig.view.streamInfo.contains(QStringLiteral("1: Artist - First")); }, 2000));
    EXPECT_FALSE(rig.player.MediaLoaded()) << "a stream is no loaded medium";
    const TPlayerControls& c = rig.view.controls;
    EXPECT_TRUE(c.streamPlaying);
    EXPECT_TRUE(c.stop);
    EXPECT_TRUE(c.record);
    EXPECT_FALSE(c.playPause) << "a stream cannot pause";
    EXPECT_FALSE(c.previous || c.next || c.seekBar || c.mediaCommands || c.videoCommands || c.frameless || c.colorControl);
    EXPECT_EQ(rig.view.layout, u"audio");
    EXPECT_EQ(rig.view.streamStarts, 1);
    EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("Bass URL Source")), nullptr);
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);

    // Counts the stream info lines added from here, so the check below sees only what the title
    // change produced.
    const qsizetype before = rig.view.streamInfo.size();
    QElapsedTimer changed;
    changed.start();
    server.SetTitle("Artist - Second");
    ASSERT_TRUE(WaitUntil([&] { return rig.view.streamInfo.last() == u"1: Artist - Second"; }, 3000));
    // The title goes out when it changes, not every 10 ms.
    QTest::qWait(500);
    EXPECT_LE(rig.view.streamInfo.size() - before, 2) << rig.view.streamInfo.join(u'|').toStdString();
    // Records how long the new title took to show in the test's output properties; nothing is
    // asserted on it.
    RecordProperty("title_change_ms", QString::number(changed.elapsed()).toStdString());

    rig.player.CloseClearNotCenter();
    EXPECT_TRUE(rig.Idle());
    EXPECT_FALSE(rig.player.UrlWorkerExists());
    EXPECT_FALSE(rig.view.controls.streamPlaying);
    EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("Bass URL Source")), nullptr);
}

// OggHttp serves plain HTTP with no ICY metadata. The format line must still read "ogg", and a
// "1:" line must follow, which the test name says holds the address.
TEST(UrlPlayback, AnOggStationWithoutIcyMetadataShowsItsAddress)
{
    TIcyTestServer server(Body("station.ogg", {"-c:a", "libvorbis", "-b:a", "128k"}));
    server.SetMode(TIcyTestServer::TMode::OggHttp);
    TUrlRig rig;
    rig.player.PlayURL(server.Url());
    ASSERT_TRUE(rig.Playing()) << rig.view.messages.join(u'\n').toStdString();
    ASSERT_FALSE(rig.view.streamInfo.isEmpty());
    EXPECT_TRUE(rig.view.streamInfo.first().startsWith(u"2: ogg, 44100 Hz, stereo, ")) << rig.view.streamInfo.first().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return rig.view.streamInfo.last().startsWith(u"1: "); }, 2000));
}

// Each failure ends in the idle window with one message; a second opening then plays.
TEST(UrlPlayback, FailuresShowTheirTextAndCodeAndTheNextOpeningWorks)
{
    TIcyTestServer server(Mp3Body());
    // Each case opens one failing address and expects a message within withinMs. A message of "*"
    // accepts any render failure text instead of an exact one.
    const struct {
        const char* what;
        TIcyTestServer::TMode mode;
        QString address;
        QString message; // empty: none may come
        int withinMs;
    } cases[] = {
        {"closed port", TIcyTestServer::TMode::Stream, QStringLiteral("http://127.0.0.1:%1/live").arg(ClosedPort()), "SNoNet: 0x00000020", 2000},
        {"silent server", TIcyTestServer::TMode::NeverAnswer, server.Url(), "STimeout: 0x00000028", 2000 + 1500},
        {"garbage instead of headers", TIcyTestServer::TMode::Garbage, server.Url(), "*", 2000 + 1500},
        {"endless headers", TIcyTestServer::TMode::EndlessHeader, server.Url(), "*", 2000 + 1500},
        {"redirect loop", TIcyTestServer::TMode::RedirectLoop, server.Url(), "*", 2000 + 1500},
    };
    TUrlRig rig;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetMode(c.mode);
        rig.view.messages.clear();
        QElapsedTimer timer;
        timer.start();
        rig.player.PlayURL(c.address);
        // Waits up to 8 s for the first message so a slow failure still reports; the timing check
        // below then holds it to withinMs.
        ASSERT_TRUE(WaitUntil([&] { return !rig.view.messages.isEmpty(); }, 8000));
        EXPECT_LT(timer.elapsed(), c.withinMs);
        if (c.message != u"*") EXPECT_EQ(rig.view.messages, QStringList{c.message});
        else EXPECT_TRUE(rig.view.messages.first().startsWith(u"SRenderURLFailed: 0x")) << rig.view.messages.first().toStdString();
        EXPECT_TRUE(rig.Idle());
        // The Record control must be enabled again after the failure.
        EXPECT_FALSE(rig.view.controls.record == false) << "the Record button comes back";

        // Each failure is followed by a normal station on the same rig, showing that the failure
        // left nothing behind that blocks the next opening.
        server.SetMode(TIcyTestServer::TMode::Stream);
        rig.view.messages.clear();
        rig.player.PlayURL(server.Url());
        EXPECT_TRUE(rig.Playing()) << rig.view.messages.join(u'\n').toStdString();
        rig.player.CloseClearNotCenter();
    }
}

TEST(UrlPlayback, TextWithoutASchemeDoesNothingAndACapitalSchemeIsTaken)
{
    TIcyTestServer server(Mp3Body());
    TUrlRig rig;
    // A host and port without a scheme, free text and an empty string: none may start a URL
    // worker.
    for (const QString& text : {QStringLiteral("127.0.0.1:%1/live").arg(server.Port()), QStringLiteral("radio station"), QString()}) {
        rig.player.PlayURL(text);
        EXPECT_FALSE(rig.player.UrlWorkerExists()) << text.toStdString();
    }
    // Gives any stray connection attempt 300 ms to reach the server before counting, so a late
    // connection would still be seen.
    QTest::qWait(300);
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(rig.view.captions.isEmpty());
    // The same address with an upper-case scheme must play.
    rig.player.PlayURL(server.Url().replace(QLatin1String("http://"), QLatin1String("HTTP://")));
    EXPECT_TRUE(rig.Playing());
}

// A file opened while the station still connects plays, and the late station changes nothing.
TEST(UrlPlayback, AFileOpenedWhileAStationConnectsWins)
{
    TIcyTestServer server(Mp3Body());
    server.SetMode(TIcyTestServer::TMode::DelayedStream);
    // The server waits 1200 ms before answering, which holds the station in its connecting phase.
    server.SetAnswerDelay(1200);
    const QString song = TMediaFixtures::Instance().Tone(QStringLiteral("wins.ogg"), 660, 10, {"-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    TUrlRig rig;
    rig.player.PlayURL(server.Url());
    // The caption shows that connecting has begun before the file is opened.
    ASSERT_TRUE(WaitUntil([&] { return !rig.view.captions.isEmpty(); }, 2000));
    rig.player.PlayFile(song);
    ASSERT_TRUE(rig.player.MediaLoaded());
    // Snapshots the window after the file opened; any later change from the old worker would show
    // as a difference.
    const TPlayerControls played = rig.view.controls;
    const QString layout = rig.view.layout;
    // Long enough for the server to answer and the old worker to have loaded its station.
    QTest::qWait(3000);
    // At least one connection proves the old worker did reach the server, so the checks below test
    // its late result and not a worker that never ran.
    EXPECT_GE(server.Connections(), 1);
    EXPECT_TRUE(rig.player.MediaLoaded());
    EXPECT_FALSE(rig.player.StreamPlaying());
    EXPECT_EQ(rig.view.controls, played) << "nothing of the old worker reached the window";
    EXPECT_EQ(rig.view.layout, layout);
    EXPECT_TRUE(rig.view.streamInfo.isEmpty()) << rig.view.streamInfo.join(u'|').toStdString();
    EXPECT_TRUE(rig.view.messages.isEmpty()) << rig.view.messages.join(u'|').toStdString();
    EXPECT_EQ(rig.view.streamStarts, 0);
    EXPECT_EQ(rig.Graph().FindFilter(QStringLiteral("Bass URL Source")), nullptr);
    EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
}

// Opening a second station while the first connects: only the second plays.
TEST(UrlPlayback, ASecondStationOpenedWhileTheFirstConnectsIsTheOneThatPlays)
{
    // The slow server answers 1500 ms after connecting. The fast one sends its own title, so
    // "Artist - First" could only come from the slow server.
    TIcyTestServer slow(Mp3Body());
    slow.SetMode(TIcyTestServer::TMode::DelayedStream);
    slow.SetAnswerDelay(1500);
    TIcyTestServer fast(Mp3Body());
    fast.SetTitle("Fast - Station");
    TUrlRig rig;
    rig.player.PlayURL(slow.Url());
    QTest::qWait(200);
    rig.player.PlayURL(fast.Url());
    ASSERT_TRUE(rig.Playing());
    // By 200 + 2500 ms the slow server has answered, so any leak from the first station would have
    // shown by now.
    QTest::qWait(2500);
    EXPECT_EQ(rig.view.streamStarts, 1);
    EXPECT_FALSE(rig.view.streamInfo.contains(QStringLiteral("1: Artist - First"))) << rig.view.streamInfo.join(u'|').toStdString();
    EXPECT_TRUE(rig.view.streamInfo.contains(QStringLiteral("1: Fast - Station")));
}

TEST(UrlPlayback, AStreamTheServerClosesOffersToReconnectAndYesPlaysItAgain)
{
    TIcyTestServer server(Mp3Body());
    server.SetMode(TIcyTestServer::TMode::CloseMidStream);
    TUrlRig rig;
    rig.player.PlayURL(server.Url());
    ASSERT_TRUE(rig.Playing());
    // The reconnect must find a normal stream, so the mode is switched back once the first stream
    // plays. answerYes is set before the question can come.
    server.SetMode(TIcyTestServer::TMode::Stream);
    rig.view.answerYes = true;
    ASSERT_TRUE(WaitUntil([&] { return !rig.view.questions.isEmpty(); }, 10000));
    EXPECT_EQ(rig.view.questions, QStringList{QStringLiteral("SFileClosedNET: SReconnect")});
    EXPECT_TRUE(rig.Playing()) << "Yes opens the same address again";
    // Two connections and two stream starts: the Yes answer opened the address once more, no more.
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(rig.view.streamStarts, 2);
}

// answerYes is left unset here; the test name takes that as No.
TEST(UrlPlayback, NoToTheReconnectOfferLeavesThePlayerIdle)
{
    TIcyTestServer server(Mp3Body());
    server.SetMode(TIcyTestServer::TMode::CloseMidStream);
    TUrlRig rig;
    rig.player.PlayURL(server.Url());
    ASSERT_TRUE(rig.Playing());
    ASSERT_TRUE(WaitUntil([&] { return !rig.view.questions.isEmpty(); }, 10000));
    // Allows 300 ms after the question for the player to tear down.
    QTest::qWait(300);
    EXPECT_TRUE(rig.Idle());
    EXPECT_FALSE(rig.player.UrlWorkerExists());
    // One connection only: nothing reconnected.
    EXPECT_EQ(server.Connections(), 1);
}

// Titles that are not UTF-8 or claim absurd lengths, and a stall in the middle of a title.
TEST(UrlPlayback, BadMetadataAndAStallNeitherCrashNorHang)
{
    TIcyTestServer server(Mp3Body());
    TUrlRig rig;
    // Both modes run on one rig and server, so the second mode also checks that the first one
    // closed cleanly.
    for (const auto mode : {TIcyTestServer::TMode::BadMetadata, TIcyTestServer::TMode::StallAfterBurst}) {
        server.SetMode(mode);
        rig.player.PlayURL(server.Url());
        ASSERT_TRUE(rig.Playing()) << int(mode) << rig.view.messages.join(u'\n').toStdString();
        // 2.5 s gives the bad titles or the stall time to arrive while the stream plays.
        QTest::qWait(2500);
        EXPECT_TRUE(rig.player.StreamPlaying());
        QElapsedTimer closing;
        closing.start();
        rig.player.CloseClearNotCenter();
        EXPECT_LT(closing.elapsed(), 1000) << "closing waits only for one pass of the title loop";
        EXPECT_TRUE(rig.Idle());
    }
}
