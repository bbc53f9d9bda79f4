#include "source/bass_decoder.h"

#include "support/icy_test_server.h"
#include "pcm_measure.h"
#include "test_media.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <mutex>

using namespace test_media;

// A file on a web server (a length, no ICY metadata) is no live stream: it has a duration and
// seeks by byte ranges; a server that ignores ranges still plays it from the start.
namespace {

// Five seconds at 440 Hz, then five at 880 Hz: the tone tells where decoding is.
QByteArray TwoToneFile(const QString& name, const QStringList& codec)
{
    const QString file = Media().Make(name, QStringList{"-f", "lavfi", "-i", "aevalsrc=sin(2*PI*t*if(lt(t\\,5)\\,440\\,880)):d=10:s=44100",
                                                        "-ac", "2"} + codec);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The frequency of the next quarter second; 0 when the file ends first. After an MP3 seek the
// first frame may decode short, so the tones are told apart with room to spare.
double NextTone(TBassDecoder& decoder)
{
    std::vector<std::uint8_t> pcm(std::size_t(decoder.MSecConv() / 4));
    std::size_t filled = 0;
    for (int i = 0; i < 1000 && filled < pcm.size(); ++i) {
        const int n = decoder.GetData(pcm.data() + filled, int(std::min<std::size_t>(pcm.size() - filled, 8192)));
        if (n < 0) return 0;
        filled += std::size_t(n);
    }
    return TPcmMeasure::Of(pcm, decoder.Channels(), decoder.BytesPerSample(), decoder.SampleRate()).frequency;
}

struct TFileCase {
    const char* name;
    QStringList codec;
};

const TFileCase kFiles[] = {
    {"two_tones.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}},
    {"two_tones.flac", {"-c:a", "flac"}},
};

} // namespace

TEST(NetworkFile, HasItsLengthIsNotLiveAndSeeksByRanges)
{
    for (const TFileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        TIcyTestServer server(TwoToneFile(QString::fromLatin1(c.name), c.codec));
        server.SetMode(TIcyTestServer::TMode::File);
        std::mutex mutex;
        std::uint64_t downloaded = 0;
        TBassDecoder decoder(
            nullptr,
            [&](const void*, std::uint32_t size) {
                std::lock_guard lock(mutex);
                downloaded += size;
            },
            nullptr, 1000, 750, 3000, {});
        int error = 0;
        ASSERT_TRUE(decoder.Load(server.Url("/tones"), error)) << error;
        EXPECT_FALSE(decoder.IsShoutcast());
        EXPECT_NEAR(double(decoder.DurationMS()), 10000, 100);
        EXPECT_GT(decoder.Bitrate(), 0) << "from the file's size and duration";
        EXPECT_NEAR(NextTone(decoder), 440, 50);

        decoder.SetPositionMS(7000);
        EXPECT_EQ(decoder.PositionMS(), 7000);
        EXPECT_NEAR(NextTone(decoder), 880, 50) << "decoding went on from the new position";
        EXPECT_EQ(decoder.PositionMS(), 7250);
        decoder.SetPositionMS(1000);
        EXPECT_NEAR(NextTone(decoder), 440, 50) << "and back";
        std::lock_guard lock(mutex);
        EXPECT_EQ(downloaded, 0u) << "a file is not recorded, so its bytes are not handed out";
    }
}

TEST(NetworkFile, WithoutRangesPlaysFromTheStartAndRefusesSeeking)
{
    for (const TFileCase& c : kFiles) {
        SCOPED_TRACE(c.name);
        TIcyTestServer server(TwoToneFile(QString::fromLatin1(c.name), c.codec));
        server.SetMode(TIcyTestServer::TMode::FileWithoutRanges);
        TBassDecoder decoder(nullptr, nullptr, nullptr, 1000, 750, 3000, {});
        int error = 0;
        ASSERT_TRUE(decoder.Load(server.Url("/tones"), error)) << error;
        EXPECT_FALSE(decoder.IsShoutcast());
        EXPECT_NEAR(double(decoder.DurationMS()), 10000, 100);
        EXPECT_NEAR(NextTone(decoder), 440, 50);

        decoder.SetPositionMS(7000);
        EXPECT_EQ(decoder.PositionMS(), 250) << "the position stays";
        EXPECT_NEAR(NextTone(decoder), 440, 50) << "decoding goes on where it was";
        // Then to the end, nothing skipped.
        std::vector<std::uint8_t> block(8192);
        int n = 0;
        for (int i = 0; i < 100000 && (n = decoder.GetData(block.data(), int(block.size()))) > 0; ++i) {}
        EXPECT_EQ(n, -1);
        EXPECT_NEAR(double(decoder.PositionMS()), 10000, 100);
    }
}

TEST(NetworkFile, IcyMetadataMakesALiveStreamDespiteALength)
{
    TIcyTestServer server(TwoToneFile(QStringLiteral("two_tones.mp3"), kFiles[0].codec));
    server.SetMode(TIcyTestServer::TMode::MetadataWithLength);
    TBassDecoder decoder(nullptr, nullptr, nullptr, 1000, 750, 3000, {});
    int error = 0;
    ASSERT_TRUE(decoder.Load(server.Url(), error)) << error;
    EXPECT_TRUE(decoder.IsShoutcast());
    EXPECT_EQ(decoder.MetaData(), QStringLiteral("Artist - First"));
}

// The file is opened anew by FFmpeg after our own request: that second opening keeps to the
// same time-out.
TEST(NetworkFile, AServerThatAnswersOnlyOnceTimesOut)
{
    TIcyTestServer server(TwoToneFile(QStringLiteral("two_tones.mp3"), kFiles[0].codec));
    server.SetMode(TIcyTestServer::TMode::FileOnce);
    TBassDecoder decoder(nullptr, nullptr, nullptr, 1000, 750, 2000, {});
    QElapsedTimer timer;
    timer.start();
    int error = 0;
    EXPECT_FALSE(decoder.Load(server.Url(), error));
    EXPECT_EQ(error, 40);
    EXPECT_LT(timer.elapsed(), 2000 + 500);
}
