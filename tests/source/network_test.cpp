/*
 * Runs the decoder and the Bass source against a local ICY test server. The cases cover station
 * tags, titles and the raw download of an ICY MP3 stream, and start-up on a tenth of the buffer.
 * They also cover the error numbers of failed connections, broken servers, playing on silence
 * through a graph, which inputs may seek, and Ogg comments across chained streams. Each value a
 * decoder callback writes is read by the test under the same mutex the callback takes.
 */
#include "source/bass_decoder.h"
#include "source/bass_source.h"
#include "source/bass_source_stream.h"

#include "platform/graph/media_graph.h"
#include "station_fixtures.h"
#include "support/icy_test_server.h"
#include "test_media.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

using namespace test_media;
using namespace station_fixtures;

TEST(Network, IcyStreamGivesStationTagsTitleAndChanges)
{
    TIcyTestServer server(Mp3Body());
    std::mutex mutex;
    QString lastTitle;
    QByteArray downloaded;
    // The first callback gets the new title as its first argument and the second the raw
    // downloaded bytes. The fourth and sixth numbers are the buffer length and the time-out in
    // milliseconds, as the constants of the next test name them.
    TBassDecoder decoder(
        [&](const QString& a, const QString&, const QString&) {
            std::lock_guard lock(mutex);
            lastTitle = a;
        },
        [&](const void* data, std::uint32_t size) {
            std::lock_guard lock(mutex);
            downloaded.append(static_cast<const char*>(data), size);
        },
        nullptr, 1000, 750, 3000, {});
    int error = 0;
    ASSERT_TRUE(decoder.Load(QStringLiteral("icyx://127.0.0.1:%1/live").arg(server.Port()), error)) << error;
    EXPECT_TRUE(decoder.IsShoutcast());
    EXPECT_TRUE(decoder.Float()) << "network MP3 decodes to float";
    EXPECT_EQ(decoder.Extension(), QStringLiteral("mp3"));
    EXPECT_EQ(decoder.HttpTag(), QStringLiteral("Radio One"));
    EXPECT_EQ(decoder.HttpGenreTag(), QStringLiteral("Jazz"));
    EXPECT_EQ(decoder.MetaData(), QStringLiteral("Artist - First"));
    // Bitrate is in kbit/s, and Progress already reads 100 once opening has returned.
    EXPECT_EQ(decoder.Bitrate(), 128);
    EXPECT_EQ(decoder.Progress(), 100);
    EXPECT_TRUE(decoder.FullTag().startsWith(u"ICY 200 OK\r\nicy-name:Radio One"));

    // The loop below keeps reading data, so the stream and its metadata go on arriving while the
    // title is awaited.
    server.SetTitle("Artist - Second");
    QElapsedTimer timer;
    timer.start();
    std::vector<std::uint8_t> block(8192);
    bool changed = false;
    // Reads, yields 5 ms and checks under the mutex for up to 3 s. The tighter 1 s bound is
    // checked afterwards, so a slow change fails that check instead of the wait.
    while (!changed && timer.elapsed() < 3000) {
        decoder.GetData(block.data(), int(block.size()));
        QTest::qWait(5);
        std::lock_guard lock(mutex);
        changed = lastTitle == u"Artist - Second";
    }
    EXPECT_TRUE(changed);
    EXPECT_LT(timer.elapsed(), 1000) << "the new title arrives within a second of the server's change";
    std::lock_guard lock(mutex);
    // The raw bytes are the MP3 file's own, metadata left out.
    const QByteArray body = Mp3Body();
    // More than two metadata intervals must have arrived, so the comparison spans bytes between
    // which metadata blocks had to be left out.
    ASSERT_GT(downloaded.size(), TIcyTestServer::kMetaInt * 2);
    EXPECT_EQ(downloaded, body.left(downloaded.size()));
}

// Playback starts once a tenth of the buffer is downloaded: a station's burst (two seconds of a
// ten-second buffer here) is enough, also when nothing follows it for a while, and the player
// never waits for the buffer to fill at the station's pace. Pre-buffering counts as complete.
TEST(Network, AStationStartsOnATenthOfItsBufferWithoutWaitingForItToFill)
{
    constexpr int kBufferMs = 10000;
    constexpr int kTimeOutMs = 4000;
    // Both modes send the same two-second burst and differ only in what follows it; the opening
    // must succeed on the burst alone in each.
    for (const auto mode : {TIcyTestServer::TMode::Stream, TIcyTestServer::TMode::StallAfterBurst}) {
        SCOPED_TRACE(mode == TIcyTestServer::TMode::Stream ? "paced after the burst" : "stalled after the burst");
        TIcyTestServer server(Mp3Body());
        server.SetMode(mode);
        std::mutex mutex;
        qsizetype downloaded = 0;
        TBassDecoder decoder(
            nullptr,
            [&](const void*, std::uint32_t size) {
                std::lock_guard lock(mutex);
                downloaded += size;
            },
            nullptr, kBufferMs, 750, kTimeOutMs, {});
        int error = 0;
        QElapsedTimer opening;
        opening.start();
        ASSERT_TRUE(decoder.Load(QStringLiteral("icyx://127.0.0.1:%1/live").arg(server.Port()), error)) << error;
        // Opening must finish at least a second before the 4 s time-out, so it cannot have
        // succeeded only by waiting it out.
        EXPECT_LT(opening.elapsed(), kTimeOutMs - 1000) << "the opening did not wait for the time-out";
        EXPECT_EQ(decoder.Progress(), 100);
        std::lock_guard lock(mutex);
        // 128 kbit/s: ten seconds are 160000 bytes; the burst is two seconds of them.
        EXPECT_GE(downloaded, 16000) << "a tenth of the buffer is there";
        // 80000 bytes are five seconds at 128 kbit/s, half the buffer.
        EXPECT_LT(downloaded, 80000) << "the player did not wait for the buffer to fill at the station's pace";
        std::vector<std::uint8_t> block(8192);
        EXPECT_GT(decoder.GetData(block.data(), int(block.size())), 0) << "sound is ready";
    }
}

TEST(Network, ConnectionFailuresMapToTheirNumbers)
{
    TIcyTestServer server(Mp3Body());
    server.SetMode(TIcyTestServer::TMode::NeverAnswer);
    // The server is destroyed as the lambda returns, so its port is one that nothing listens on
    // any more.
    const int closedPort = [] {
        TIcyTestServer gone(QByteArray{});
        return gone.Port();
    }();
    // Each expected result is 0x80004005 plus the library's error number. The last three cases, an
    // address with no host and two without a scheme, share one number.
    struct TCase {
        QString address;
        std::uint32_t code;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), 0x80004005u + 32},
        {server.Url(), 0x80004005u + 40},
        {QStringLiteral("http://"), 0x80004005u + 20},
        {QStringLiteral("127.0.0.1:%1/stream").arg(server.Port()), 0x80004005u + 20},
        {QStringLiteral("radio.invalid/live"), 0x80004005u + 20},
    };
    for (const TCase& c : cases) {
        auto source = ShortBufferSource();
        QElapsedTimer timer;
        timer.start();
        // Every case, a server that never answers included, must fail within half a second past 2
        // s.
        EXPECT_EQ(source->Load(c.address), HResult(c.code)) << c.address.toStdString();
        EXPECT_LT(timer.elapsed(), 2000 + 500) << c.address.toStdString();
    }
}

TEST(Network, HostileServersNeverCrashOrHang)
{
    TIcyTestServer server(Mp3Body());
    // The first three modes must fail to open; the last two open and are then read until the
    // stream ends or 2.5 s pass.
    struct TCase {
        TIcyTestServer::TMode mode;
        bool opens;
    } cases[] = {
        {TIcyTestServer::TMode::Garbage, false},
        {TIcyTestServer::TMode::EndlessHeader, false},
        {TIcyTestServer::TMode::RedirectLoop, false},
        {TIcyTestServer::TMode::CloseMidStream, true},
        {TIcyTestServer::TMode::BadMetadata, true},
    };
    for (const TCase& c : cases) {
        server.SetMode(c.mode);
        auto source = ShortBufferSource();
        QElapsedTimer timer;
        timer.start();
        const HResult result = source->Load(server.Url());
        EXPECT_EQ(hr::Succeeded(result), c.opens) << int(c.mode) << " " << std::hex << result;
        EXPECT_LT(timer.elapsed(), 2500) << int(c.mode);
        if (!c.opens) continue;
        // Whatever is received decodes; the closed stream ends.
        std::vector<std::uint8_t> buffer(TBassSourceStream::kBufferBytes);
        TBassSourceStream::TSample sample;
        int samples = 0;
        QElapsedTimer reading;
        // FillBuffer is called until it stops returning S_OK, which for a stream the server closes
        // must happen before the 2.5 s limit.
        reading.start();
        while (reading.elapsed() < 2500 && source->Pin()->FillBuffer(buffer.data(), &sample) == hr::S_OK) ++samples;
        EXPECT_GT(samples, 0);
        QString title;
        ASSERT_EQ(source->GetCurrentTag(&title), hr::S_OK);
        EXPECT_FALSE(title.isEmpty()) << "a title decoded, invalid bytes replaced";
        if (c.mode == TIcyTestServer::TMode::CloseMidStream) {
            EXPECT_LT(reading.elapsed(), 2500) << "the stream ended";
        }
    }
}

TEST(Network, LiveStreamPlaysIntoTheSinkAndRunsOnSilenceWhenTheServerStalls)
{
    TIcyTestServer server(Mp3Body());
    server.SetMode(TIcyTestServer::TMode::StallAfterBurst);
    TMediaGraph graph;
    auto owned = ShortBufferSource();
    TBassSource* source = owned.get();
    ASSERT_EQ(source->Load(server.Url()), hr::S_OK);
    // The flag reads -1 for a live stream.
    TQxBool live = 0;
    ASSERT_EQ(source->GetIsShoutcast(&live), hr::S_OK);
    EXPECT_EQ(live, -1);
    ASSERT_NE(graph.AddFilter(std::move(owned), QStringLiteral("Bass URL Source")), nullptr);
    ASSERT_EQ(graph.RenderPin(source, 0), hr::S_OK);
    bool ended = false;
    QObject::connect(&graph, &TMediaGraph::graphComplete, [&] { ended = true; });
    ASSERT_EQ(graph.Run(), hr::S_OK);
    // The burst holds two seconds; the pipeline keeps going well past it on silence. A loaded
    // machine may play slower than real time, so the wait is for the position, within bounds.
    QElapsedTimer timer;
    // The loop also stops early on graph completion, which the check after it then reports as a
    // failure.
    timer.start();
    while (!ended && graph.PositionMs() <= 3000 && timer.elapsed() < 15000) QTest::qWait(20);
    EXPECT_FALSE(ended);
    EXPECT_GT(graph.PositionMs(), 3000);
}

// A live stream has no position to go to: the pin refuses the seeking interface and the moving
// calls, the element says it cannot seek and has no duration, and the stamps run on unbroken.
// A file answers all of them, also one on a web server.
TEST(Network, OnlyFilesSeek)
{
    TIcyTestServer server(Mp3Body());
    const QString file = Media().Make("seekable.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=4:sample_rate=44100", "-ac", "2", "-c:a",
                                                       "libmp3lame"});
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    TIcyTestServer fileServer(bytes.readAll());
    fileServer.SetMode(TIcyTestServer::TMode::File);
    struct TCase {
        QString name;
        bool live;
    } cases[] = {{server.Url(), true}, {file, false}, {fileServer.Url("/seekable.mp3"), false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto source = ShortBufferSource();
        ASSERT_EQ(source->Load(c.name), hr::S_OK);
        TBassSourceStream* pin = source->Pin();
        // A non-null dummy, so a refusal that leaves the pointer untouched is caught by the next
        // check, which expects nullptr.
        TBassSourceStream* seeking = reinterpret_cast<TBassSourceStream*>(1);
        EXPECT_EQ(pin->QuerySeeking(&seeking), c.live ? hr::E_NOINTERFACE : hr::S_OK);
        EXPECT_EQ(seeking, c.live ? nullptr : pin);
        EXPECT_EQ(pin->QuerySeeking(nullptr), hr::E_POINTER);

        // The GStreamer element is asked, in time format, whether it can seek, and separately for
        // a duration, which only files must give.
        GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
        ASSERT_TRUE(gst_element_query(source->Element(), query));
        gboolean seekable = !c.live;
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
        gst_query_unref(query);
        EXPECT_EQ(bool(seekable), !c.live);
        std::int64_t duration = -1;
        EXPECT_EQ(bool(gst_element_query_duration(source->Element(), GST_FORMAT_TIME, &duration)), !c.live);

        std::vector<std::uint8_t> buffer(TBassSourceStream::kBufferBytes);
        TBassSourceStream::TSample before, after;
        // One sample is taken before and one after the seek and rate calls, so a live stream's
        // stamps can be checked for continuity across them.
        ASSERT_EQ(pin->FillBuffer(buffer.data(), &before), hr::S_OK);
        std::int64_t start = 20000000; // 2 s
        EXPECT_EQ(pin->SetPositions(&start, TBassSourceStream::kAbsolute, nullptr, 0), c.live ? hr::E_NOINTERFACE : hr::S_OK);
        EXPECT_EQ(pin->SetRate(2.0), c.live ? hr::E_NOINTERFACE : hr::S_OK);
        ASSERT_EQ(pin->FillBuffer(buffer.data(), &after), hr::S_OK);
        // Where a file's seek lands is the graph test's; here the element is not running yet.
        if (c.live) {
            EXPECT_EQ(after.mediaStart, before.mediaStop) << "the stream runs on";
            EXPECT_EQ(after.sampleStart, before.sampleStop);
            EXPECT_FALSE(after.discontinuity);
        }
    }
}

// An Icecast-style Ogg Vorbis stream (HTTP headers, no ICY metadata) of two chained streams with
// different comments: 16-bit output, the comments as title, album and date lines at opening, and
// the second stream's lines through the metadata callback when decoding reaches it.
TEST(Network, OggCommentsAndTheirChangeBetweenChainedStreams)
{
    // The second file's serial offset gives its logical stream a serial number apart from the
    // first's, so the two files joined end to end form a chain.
    const QStringList tone{"-f", "lavfi", "-i", "sine=f=440:d=3:sample_rate=44100", "-ac", "2", "-c:a", "libvorbis", "-q:a", "0"};
    const QString first = Media().Make("chain1.ogg", tone + QStringList{"-metadata", "ARTIST=Artist", "-metadata", "TITLE=First", "-metadata",
                                                                        "ALBUM=Album", "-metadata", "GENRE=Folk", "-metadata", "DATE=2001"});
    const QString second = Media().Make("chain2.ogg", tone + QStringList{"-serial_offset", "100", "-metadata", "ARTIST=Artist", "-metadata",
                                                                         "TITLE=Second", "-metadata", "DATE=2002"});
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    TIcyTestServer server(a.readAll() + b.readAll());
    server.SetMode(TIcyTestServer::TMode::OggHttp);

    std::mutex mutex;
    QStringList changes;
    // The metadata callback gets title, album and date; each call is recorded as one line joined
    // by '|'.
    TBassDecoder decoder(
        [&](const QString& title, const QString& album, const QString& date) {
            std::lock_guard lock(mutex);
            changes << title + u'|' + album + u'|' + date;
        },
        nullptr, nullptr, 1000, 750, 3000, {});
    int error = 0;
    ASSERT_TRUE(decoder.Load(server.Url("/ogg"), error)) << error;
    EXPECT_TRUE(decoder.IsShoutcast());
    EXPECT_EQ(decoder.Extension(), QStringLiteral("ogg"));
    EXPECT_FALSE(decoder.Float()) << "network Ogg decodes to 16-bit";
    EXPECT_EQ(decoder.BytesPerSample(), 2);
    EXPECT_EQ(decoder.HttpTag(), QStringLiteral("Radio Ogg")) << "station tags from the HTTP headers";
    EXPECT_EQ(decoder.HttpGenreTag(), QStringLiteral("Folk"));
    EXPECT_TRUE(decoder.FullTag().startsWith(u"HTTP/1.0 200 OK\r\n"));
    EXPECT_EQ(decoder.MetaData(), QStringLiteral("Artist - First"));
    EXPECT_EQ(decoder.MetaDataAG(), QStringLiteral("Album - Folk"));
    EXPECT_EQ(decoder.MetaDataDate(), QStringLiteral("2001"));

    // The second stream has no album or genre, so its album line is " - ", where the first's was
    // "Album - Folk".
    const QString expected = QStringLiteral("Artist - Second| - |2002");
    QElapsedTimer timer;
    timer.start();
    std::vector<std::uint8_t> block(8192);
    bool changed = false;
    for (int i = 0; i < 2000 && !changed && timer.elapsed() < 8000; ++i) {
        // A read that gives no data waits 5 ms for more; the loop ends on the change, after 2000
        // reads or after 8 s.
        if (decoder.GetData(block.data(), int(block.size())) == 0) QTest::qWait(5);
        std::lock_guard lock(mutex);
        changed = changes.contains(expected);
    }
    std::lock_guard lock(mutex);
    EXPECT_TRUE(changed) << changes.join(u", ").toStdString();
    // value(0) is an empty string when nothing was reported, so this also fails then; the first
    // stream's comments come only from the opening, not through the callback.
    EXPECT_EQ(changes.value(0), expected) << "no change reported before the second stream";
}
