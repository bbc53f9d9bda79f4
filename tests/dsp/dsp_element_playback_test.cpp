#include "dsp_pipeline.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

constexpr double kSwitchSeconds = 2.5;
constexpr double kEndSeconds = 4.0;

// Frequency of channel 0 over the first 1024 frames of a 16-bit stereo block, from its zero
// crossings: 23 ms, the stretch that starts at the time asked for.
double LeadingFrequency(const void* block)
{
    std::int16_t previous = 0;
    int crossings = 0;
    for (int i = 0; i < 1024; ++i) {
        std::int16_t v;
        std::memcpy(&v, static_cast<const std::uint8_t*>(block) + i * 4, 2);
        if (i > 0 && ((previous < 0) != (v < 0))) ++crossings;
        previous = v;
    }
    return crossings / 2.0 / (1024.0 / 44100.0);
}

struct TServed {
    double position;   // seconds, asked just after the block
    double frequency;
};

// 440 Hz, then 2500 Hz from 2.5 s, through the element into the test sound server's null sink.
TEST(DSPElementPlayback, ServesTheBlockBeingHeardUntilTheEnd)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "needs the test sound server";
    const QString tones = TMediaFixtures::Instance().Make(
        "two_tones.wav", {"-f", "lavfi", "-i",
                          QStringLiteral("aevalsrc=0.5*sin(2*PI*if(lt(t\\,%1)\\,440\\,2500)*t):s=44100:d=%2").arg(kSwitchSeconds).arg(kEndSeconds),
                          "-ac", "2", "-c:a", "pcm_s16le"});
    ASSERT_FALSE(tones.isEmpty());
    TDSPPipeline p("filesrc location=" + tones.toStdString() +
                   " ! wavparse ! qxdspfilter name=dsp ! pulsesink device=test_sink");
    ASSERT_TRUE(p.Valid());
    IQxDSPFilterVisualInterface* visual = p.Visual();

    // At the end of the stream the sink still has its buffered audio to play: the element
    // serves on while it does.
    TVisualDataOnEvent atEndOfStream(p, GST_EVENT_EOS);

    ASSERT_TRUE(p.SetState(GST_STATE_PLAYING));
    std::vector<TServed> served;
    GstBus* bus = gst_element_get_bus(p.Pipeline());
    bool ended = false;
    while (!ended) {
        const void* buffer = nullptr;
        std::int32_t size = 0;
        const TDSStream* stream = nullptr;
        const TQxResult result = visual->get_VisualData(&buffer, &size, &stream);
        gint64 position = 0;
        gst_element_query_position(p.Pipeline(), GST_FORMAT_TIME, &position);
        if (result == S_OK) {
            EXPECT_EQ(size, 65536);
            EXPECT_EQ(stream->Frequency, 44100);
            served.push_back({double(position) / GST_SECOND, LeadingFrequency(buffer)});
        }
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 25 * GST_MSECOND,
                                                         GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (message) {
            ended = true;
            EXPECT_EQ(GST_MESSAGE_TYPE(message), GST_MESSAGE_EOS);
            gst_message_unref(message);
        }
    }
    gst_object_unref(bus);

    // Everything is played: nothing more to show.
    const void* buffer = &served;
    std::int32_t size = -1;
    const TDSStream* stream = nullptr;
    EXPECT_EQ(visual->get_VisualData(&buffer, &size, &stream), S_FALSE);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
    // While the sink still has the end to play, the element serves; a machine so loaded that the
    // sink ran dry before the end reached the element has nothing left to show.
    ASSERT_NE(atEndOfStream.Result(), -1) << "the end passed the element";
    if (atEndOfStream.PositionAtEvent() >= 0 && atEndOfStream.PositionAtEvent() < kEndSeconds - 0.1) {
        EXPECT_EQ(atEndOfStream.Result(), S_OK) << "at " << atEndOfStream.PositionAtEvent() << " s";
    }

    // A block served for a moment of playback carries the tone heard then. A starved machine may
    // miss a moment here and there; a filter serving what is decoded rather than what is heard
    // misses every block of the sink's latency (200 ms here: eight or more) around the switch.
    int first = 0, firstWrong = 0;
    int second = 0, secondWrong = 0;
    for (const TServed& s : served) {
        // 30 ms either side of the switch: the position is read a moment after the block.
        if (s.position < kSwitchSeconds - 0.03) {
            ++first;
            if (s.frequency >= 1000) ++firstWrong;
        } else if (s.position > kSwitchSeconds + 0.03 && s.position < kEndSeconds - 0.4) {
            // A block near the end runs past the last sample: its tone cannot be measured.
            ++second;
            if (std::abs(s.frequency - 2500) > 100) ++secondWrong;
        }
    }
    EXPECT_GT(first, 10);
    EXPECT_GT(second, 20);
    EXPECT_LE(firstWrong, 2) << firstWrong << " of " << first << " blocks before the switch carried the second tone";
    EXPECT_LE(secondWrong, 2) << secondWrong << " of " << second << " blocks after the switch did not carry it";
}

// A rising tone, 300 Hz at the start and 200 Hz more every second: the frequency of a block
// tells the moment it holds.
constexpr double kChirpStart = 300;
constexpr double kChirpRise = 200;

// The moment a block of the rising tone holds, in seconds: its frequency over its first 1024
// frames, from the first and last zero crossings placed between samples, stands for the middle
// of those frames.
double ChirpMoment(const void* block)
{
    const auto sample = [&](int i) {
        std::int16_t v;
        std::memcpy(&v, static_cast<const std::uint8_t*>(block) + i * 4, 2);
        return double(v);
    };
    double first = -1, last = -1;
    int crossings = 0;
    for (int i = 1; i < 1024; ++i) {
        const double a = sample(i - 1), b = sample(i);
        if ((a < 0) == (b < 0)) continue;
        const double at = i - 1 + a / (a - b);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 3) return -1;
    const double frequency = (crossings - 1) / 2.0 / ((last - first) / 44100.0);
    return (frequency - kChirpStart) / kChirpRise - 512.0 / 44100.0;
}

// After a seek while playing, and at twice the speed, the block served is the one being heard:
// the moment its tone tells matches the position the pipeline reports, and blocks come again at
// once after the seek.
TEST(DSPElementPlayback, ServesTheBlockBeingHeardAfterASeekAndAtTwiceTheSpeed)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "needs the test sound server";
    const QString chirp = TMediaFixtures::Instance().Make(
        "chirp.wav", {"-f", "lavfi", "-i",
                      QStringLiteral("aevalsrc=0.5*sin(2*PI*(%1*t+%2*t*t/2)):s=44100:d=8").arg(kChirpStart).arg(kChirpRise),
                      "-ac", "2", "-c:a", "pcm_s16le"});
    ASSERT_FALSE(chirp.isEmpty());
    const struct {
        const char* name;
        double rate;
        double seekFrom, seekTo; // seconds; no seek when seekFrom is 0
    } cases[] = {{"seek back", 1.0, 3.0, 1.0}, {"twice the speed", 2.0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDSPPipeline p("filesrc location=" + chirp.toStdString() + " ! wavparse ! qxdspfilter name=dsp ! pulsesink device=test_sink");
        ASSERT_TRUE(p.Valid());
        ASSERT_TRUE(p.SetState(GST_STATE_PAUSED));
        const auto seek = [&](double to) {
            return gst_element_seek(p.Pipeline(), c.rate, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                    GST_SEEK_TYPE_SET, gint64(to * GST_SECOND), GST_SEEK_TYPE_NONE, -1);
        };
        if (c.rate != 1.0) {
            ASSERT_TRUE(seek(0));
        }
        ASSERT_TRUE(p.SetState(GST_STATE_PLAYING));
        int served = 0, wrong = 0, afterSeek = 0;
        double worst = 0;
        bool sought = c.seekFrom == 0;
        QElapsedTimer sinceSeek;
        for (int frame = 0; frame < 400; ++frame) {
            const void* buffer = nullptr;
            std::int32_t size = 0;
            const TDSStream* stream = nullptr;
            const TQxResult result = p.Visual()->get_VisualData(&buffer, &size, &stream);
            gint64 position = 0;
            gst_element_query_position(p.Pipeline(), GST_FORMAT_TIME, &position);
            const double seconds = double(position) / GST_SECOND;
            if (!sought && seconds >= c.seekFrom) {
                ASSERT_TRUE(seek(c.seekTo));
                sought = true;
                sinceSeek.start();
                continue;
            }
            if (seconds > 6.5) break;
            if (result == S_OK && seconds > 0.1) {
                // The moment the block's tone belongs to, against the position read just after it.
                const double held = ChirpMoment(buffer);
                ++served;
                worst = std::max(worst, std::abs(held - seconds));
                if (std::abs(held - seconds) > 0.05 * c.rate) ++wrong;
                if (sinceSeek.isValid() && sinceSeek.elapsed() < 400) ++afterSeek;
            }
            QTest::qWait(25);
        }
        EXPECT_GT(served, 40);
        EXPECT_LE(wrong, served / 10) << wrong << " of " << served << " blocks held another moment than the one heard; worst " << worst << " s";
        if (c.seekFrom > 0) {
            EXPECT_GE(afterSeek, 6) << "blocks stopped coming after the seek";
        }
    }
}

}  // namespace
