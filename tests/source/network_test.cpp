#include "source/bass_decoder.h"
#include "source/bass_source.h"
#include "source/bass_source_stream.h"

#include "platform/graph/media_graph.h"
#include "icy_test_server.h"
#include "test_media.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

using namespace test_media;

namespace {

QByteArray Mp3Body()
{
    const QString file = Media().Make("radio.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=60:sample_rate=44100", "-ac", "2", "-c:a",
                                                    "libmp3lame", "-b:a", "128k"});
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TBassSource> ShortBufferSource()
{
    auto source = std::make_unique<TBassSource>();
    source->SetBuffersizeMs(1000);
    source->SetTimeOut(2000);
    return source;
}

} // namespace

TEST(Network, IcyStreamGivesStationTagsTitleAndChanges)
{
    TIcyTestServer server(Mp3Body());
    std::mutex mutex;
    QString lastTitle;
    QByteArray downloaded;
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
    EXPECT_EQ(decoder.Bitrate(), 128);
    EXPECT_EQ(decoder.Progress(), 100);
    EXPECT_TRUE(decoder.FullTag().startsWith(u"ICY 200 OK\r\nicy-name:Radio One"));

    server.SetTitle("Artist - Second");
    QElapsedTimer timer;
    timer.start();
    std::vector<std::uint8_t> block(8192);
    bool changed = false;
    while (!changed && timer.elapsed() < 3000) {
        decoder.GetData(block.data(), int(block.size()));
        QTest::qWait(5);
        std::lock_guard lock(mutex);
        changed = lastTitle == u"Artist - Second";
    }
    EXPECT_TRUE(changed);
    EXPECT_LT(timer.elapsed(), 1500) << "the new title arrives within a second of the server's change";
    std::lock_guard lock(mutex);
    // The raw bytes are the MP3 file's own, metadata left out.
    const QByteArray body = Mp3Body();
    ASSERT_GT(downloaded.size(), TIcyTestServer::kMetaInt * 2);
    EXPECT_EQ(downloaded, body.left(downloaded.size()));
}

TEST(Network, ConnectionFailuresMapToTheirNumbers)
{
    TIcyTestServer server(Mp3Body());
    server.SetMode(TIcyTestServer::TMode::NeverAnswer);
    const int closedPort = [] {
        TIcyTestServer gone(QByteArray{});
        return gone.Port();
    }();
    struct TCase {
        QString address;
        std::uint32_t code;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), 0x80004005u + 32},
        {server.Url(), 0x80004005u + 40},
        {QStringLiteral("http://"), 0x80004005u + 20},
    };
    for (const TCase& c : cases) {
        auto source = ShortBufferSource();
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(source->Load(c.address), HResult(c.code)) << c.address.toStdString();
        EXPECT_LT(timer.elapsed(), 2000 + 500) << c.address.toStdString();
    }
}

TEST(Network, HostileServersNeverCrashOrHang)
{
    TIcyTestServer server(Mp3Body());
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
    TQxBool live = 0;
    ASSERT_EQ(source->GetIsShoutcast(&live), hr::S_OK);
    EXPECT_EQ(live, -1);
    ASSERT_NE(graph.AddFilter(std::move(owned), QStringLiteral("Bass URL Source")), nullptr);
    ASSERT_EQ(graph.RenderPin(source, 0), hr::S_OK);
    bool ended = false;
    QObject::connect(&graph, &TMediaGraph::graphComplete, [&] { ended = true; });
    ASSERT_EQ(graph.Run(), hr::S_OK);
    // The burst holds two seconds; the pipeline keeps going well past it on silence.
    QTest::qWait(3500);
    EXPECT_FALSE(ended);
    EXPECT_GT(graph.PositionMs(), 3000);
}
