/*
 * Loads generated tones into the Bass source and checks what it reports. The cases cover the media
 * type and back-to-back sample stamps for float and 16-bit output, format blocks built from
 * channel count and float flag, and the failures of an empty, closed or unloadable source. The
 * last test plays a file through a media graph and seeks it. The float-off helper has to exist
 * before the source it affects and outlive it, which its declaration order in the first test
 * ensures.
 */
#include "source/bass_source.h"

#include "platform/graph/media_graph.h"
#include "source/bass/bass_api.h"
#include "source/bass_media_type.h"
#include "source/bass_source_stream.h"
#include "support/sink_monitor.h"
#include "test_media.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace test_media;

namespace {

// Builds a stereo 440 Hz sine of the given length at 44100 Hz from FFmpeg lavfi arguments, appends
// the codec arguments, and returns what Media().Make gives for them.
QString StereoTone(const QString& name, double seconds, const QStringList& codec)
{
    return Media().Make(name, QStringList{"-f", "lavfi", "-i", QStringLiteral("sine=f=440:d=%1:sample_rate=44100").arg(seconds), "-ac", "2"} + codec);
}

// Polls in 10 ms steps, letting queued events run, until the spy has caught a signal or ms
// milliseconds have passed; the result tells which.
bool WaitFor(QSignalSpy& spy, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.isEmpty() && timer.elapsed() < ms) QTest::qWait(10);
    return !spy.isEmpty();
}

} // namespace

// Float output switched off for the library while it lives, as on a system without it.
struct TFloatOutputOff {
    TFloatOutputOff() { BASS_SetConfig(bass::kConfigFloatOutput, 0); }
    // The destructor sets the option back to 1, not to whatever it held before.
    ~TFloatOutputOff() { BASS_SetConfig(bass::kConfigFloatOutput, 1); }
};

// A 16-bit stereo file at 44100 Hz decodes to float where float works and to 16-bit otherwise;
// either way 2048-byte samples are stamped back to back from 0.
TEST(BassSource, SamplesAreStampedBackToBackInEitherOutputFormat)
{
    const QString file = StereoTone("s16.wav", 2.0, {"-c:a", "pcm_s16le"});
    // The numbers follow from 2048 bytes. Float stereo has 8-byte frames: 256 frames, 352800 bytes
    // a second and 256 / 44100 s = 58049.88 units, cut to 58049. 16-bit stereo has 4-byte frames:
    // 512 frames, 176400 bytes a second and 116099 units. The 40-byte block is the 18-byte one
    // plus 22 extra bytes.
    struct TCase {
        bool floatOutput;
        int formatSize, formatTag, blockAlign, avgBytesPerSec, bits;
        std::int64_t units; // 2048 bytes in 100-ns units
    } cases[] = {
        {true, 40, 0xFFFE, 8, 352800, 32, 58049},  // 256 frames
        {false, 18, 1, 4, 176400, 16, 116099},     // 512 frames
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.floatOutput ? "float" : "16-bit");
        // Declared before the source, so the option is off while it loads and stays off until
        // after the source is destroyed at the end of the iteration.
        std::optional<TFloatOutputOff> off;
        if (!c.floatOutput) off.emplace();
        TBassSource source;
        ASSERT_EQ(source.Load(file), hr::S_OK);
        TBassSourceStream* pin = source.Pin();
        ASSERT_NE(pin, nullptr);
        const TBassMediaType type = pin->GetMediaType();
        EXPECT_EQ(type.formatSize, c.formatSize);
        EXPECT_EQ(type.formatTag, c.formatTag);
        EXPECT_EQ(type.IsFloat(), c.floatOutput);
        EXPECT_EQ(type.blockAlign, c.blockAlign);
        EXPECT_EQ(type.avgBytesPerSec, c.avgBytesPerSec);
        int bits = 0;
        ASSERT_EQ(source.GetBitsPerSample(&bits), hr::S_OK);
        EXPECT_EQ(bits, c.bits);
        std::vector<std::uint8_t> buffer(TBassSourceStream::kBufferBytes);
        TBassSourceStream::TSample sample;
        // Three samples must run 0, units, 2 × units, each starting where the last stopped.
        std::int64_t expected = 0;
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(pin->FillBuffer(buffer.data(), &sample), hr::S_OK);
            EXPECT_EQ(sample.length, 2048);
            EXPECT_EQ(sample.sampleStart, expected);
            EXPECT_EQ(sample.sampleStop - sample.sampleStart, c.units);
            EXPECT_EQ(sample.mediaStart, expected);
            EXPECT_EQ(sample.mediaStop, expected + c.units);
            EXPECT_TRUE(sample.syncPoint);
            EXPECT_EQ(sample.discontinuity, false);
            expected = sample.sampleStop;
        }
        // A source that has loaded refuses any second Load.
        EXPECT_EQ(source.Load(QStringLiteral("again.wav")), hr::VFW_E_ALREADY_CONNECTED);
    }
}

TEST(BassSource, FormatBlocksFollowChannelsAndFloat)
{
    // One float channel still takes the 40-byte block with 22 extra bytes and 32 valid bits. Six
    // 16-bit channels take it too, with the PCM sub-format, while two 16-bit channels get the
    // plain 18-byte block.
    const TBassMediaType monoFloat = TBassMediaType::From(1, 4, 44100, true);
    EXPECT_EQ(monoFloat.formatSize, 40);
    EXPECT_EQ(monoFloat.formatTag, 0xFFFE);
    EXPECT_EQ(monoFloat.extraSize, 22);
    EXPECT_EQ(monoFloat.validBits, 32);
    EXPECT_EQ(monoFloat.subFormat, TBassMediaType::kSubtypeIeeeFloat);
    const TBassMediaType six = TBassMediaType::From(6, 2, 48000, false);
    EXPECT_EQ(six.formatSize, 40);
    EXPECT_EQ(six.subFormat, TBassMediaType::kSubtypePcm);
    EXPECT_EQ(TBassMediaType::From(2, 2, 44100, false).formatSize, 18);
}

TEST(BassSource, UnknownTypesAndMissingPinsFail)
{
    TBassSource source;
    const QString* text = nullptr;
    EXPECT_EQ(source.GetExtension(&text), hr::E_FAIL) << "no pin yet";
    int rate = 0;
    EXPECT_EQ(source.GetSampleRate(nullptr), hr::E_POINTER);
    EXPECT_EQ(source.GetSampleRate(&rate), hr::E_FAIL);
    ASSERT_EQ(source.Load(StereoTone("s16.flac", 2.0, {"-c:a", "flac"})), hr::S_OK);
    // The call fails yet still points text at a string, so the pointer is checked apart from the
    // result.
    EXPECT_EQ(source.GetExtension(&text), hr::E_FAIL) << "FLAC has no file-type name";
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, QStringLiteral("zzz"));
    QString tag;
    ASSERT_EQ(source.GetCurrentTag(&tag), hr::S_OK);
    EXPECT_EQ(tag, QStringLiteral("s16.flac"));
    // Closing the stream keeps the pin, so FillBuffer can still be called and reports the end.
    ASSERT_EQ(source.CloseBassStream(), hr::S_OK);
    std::vector<std::uint8_t> buffer(TBassSourceStream::kBufferBytes);
    TBassSourceStream::TSample sample;
    EXPECT_EQ(source.Pin()->FillBuffer(buffer.data(), &sample), hr::S_FALSE) << "a closed stream ends";
}

TEST(BassSource, LoadFailuresCarryTheLibrarysNumber)
{
    TBassSource source;
    // The file is never made, so loading fails with 0x80004005 plus the library's error number and
    // no pin is created.
    EXPECT_EQ(source.Load(Media().Path("nothing.mp3")), HResult(0x80004005u + 2));
    EXPECT_EQ(source.Pin(), nullptr);
    // The count is compared with its own earlier value, so sources alive in other tests do not
    // matter.
    const int before = TBassSource::InstanceCount();
    {
        TBassSource another;
        EXPECT_EQ(TBassSource::InstanceCount(), before + 1);
    }
    EXPECT_EQ(TBassSource::InstanceCount(), before);
}

TEST(BassSource, PlaysThroughAGraphAndSeeks)
{
    const QString file = StereoTone("long.mp3", 40.0, {"-c:a", "libmp3lame"});
    ASSERT_FALSE(file.isEmpty());
    TMediaGraph graph;
    auto owned = std::make_unique<TBassSource>();
    // The graph takes ownership; the raw pointer is how the test reaches the source afterwards.
    TBassSource* source = owned.get();
    ASSERT_EQ(source->Load(file), hr::S_OK);
    ASSERT_NE(graph.AddFilter(std::move(owned), QStringLiteral("Bass File Source")), nullptr);
    ASSERT_EQ(graph.RenderPin(source, 0), hr::S_OK);
    // The sound check runs only where the sink can be monitored; the rest of the test runs either
    // way.
    const bool measure = TSinkMonitor::Available();
    TSinkMonitor monitor;
    if (measure) monitor.Start();
    ASSERT_EQ(graph.Run(), hr::S_OK);
    // A loaded machine may take a while to start the sink: wait for the position, within bounds.
    QElapsedTimer started;
    started.start();
    while (graph.PositionMs() <= 100 && started.elapsed() < 10000) QTest::qWait(20);
    EXPECT_NEAR(double(graph.DurationMs()), 40000.0, 100.0);
    EXPECT_GT(graph.PositionMs(), 100);
    // Seeking to 30 s: sample times restart at 0, media times at 300000000.
    std::int64_t start = 300000000;
    ASSERT_EQ(source->Pin()->SetPositions(&start, TBassSourceStream::kAbsolute, nullptr, 0), hr::S_OK);
    QElapsedTimer seeking;
    seeking.start();
    while (graph.PositionMs() < 30000 && seeking.elapsed() < 5000) QTest::qWait(20);
    EXPECT_GE(graph.PositionMs(), 30000);
    // The decoder's own position must also have reached 30 s, not only the graph's.
    EXPECT_EQ(source->Pin()->Decoder().PositionMS() >= 30000, true);
    QSignalSpy complete(&graph, &TMediaGraph::graphComplete);
    EXPECT_TRUE(WaitFor(complete, 15000));
    // Measured once everything has played: the sink's monitor may deliver in large blocks.
    if (measure) {
        const auto measured = monitor.Stop();
        // The 440 Hz tone must come out audible and within 40 Hz of its pitch.
        EXPECT_GT(measured.rms, 0.04);
        EXPECT_NEAR(measured.frequency, 440.0, 40.0);
    }
}
