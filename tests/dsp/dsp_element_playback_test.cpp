#include "dsp_pipeline.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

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

}  // namespace
