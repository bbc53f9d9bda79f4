#include "dsp/element/dsp_filter.h"
#include "dsp/element/filter_item.h"
#include "dsp/element/iqx_dsp_filter_pcm_callback.h"
#include "dsp/iqx_amplify.h"
#include "dsp/iqx_equalizer.h"
#include "dsp_pipeline.h"
#include "support/media_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

// A sine at `frequency` in the given raw format, through the element, into a sink.
std::string TonePipeline(const char* format, int frequency, double volume, int buffers, const char* sink = "fakesink")
{
    return "audiotestsrc num-buffers=" + std::to_string(buffers) + " samplesperbuffer=1024 wave=sine freq=" +
           std::to_string(frequency) + " volume=" + std::to_string(volume) +
           " ! audioconvert dithering=none noise-shaping=none ! audio/x-raw,format=" + format +
           ",rate=44100,channels=2 ! qxdspfilter name=dsp ! " + sink;
}

struct TChain {
    IQxAmplify* amplify;
    IQxEqualizer* equalizer;
    std::shared_ptr<void> keepAmplify, keepEqualizer;
};

// The engine's standard chain, both components switched off.
TChain StandardChain(IQxDSPFilterInterface* dsp)
{
    dsp->set_RemoveAllFilters();
    dsp->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftAmplify));
    dsp->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftEqualizer));
    TChain chain{};
    dsp->get_FilterInterface(0, &chain.keepAmplify);
    dsp->get_FilterInterface(1, &chain.keepEqualizer);
    chain.amplify = static_cast<IQxAmplify*>(chain.keepAmplify.get());
    chain.equalizer = static_cast<IQxEqualizer*>(chain.keepEqualizer.get());
    return chain;
}

template <class T>
std::vector<double> Samples(const std::vector<std::uint8_t>& bytes)
{
    std::vector<double> v(bytes.size() / sizeof(T));
    for (std::size_t i = 0; i < v.size(); ++i) {
        T x;
        std::memcpy(&x, bytes.data() + i * sizeof(T), sizeof(T));
        v[i] = double(x);
    }
    return v;
}

double Rms(const std::vector<double>& v, std::size_t from)
{
    double sum = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) sum += v[i] * v[i];
    return std::sqrt(sum / double(v.size() - from));
}

TEST(DSPElement, DisabledChainLeavesEveryFormatBitIdentical)
{
    for (const char* format : {"U8", "S16LE", "S24LE", "S32LE", "F32LE"}) {
        TDSPPipeline p(TonePipeline(format, 997, 0.8, 20));
        ASSERT_TRUE(p.Valid()) << format;
        TChain chain = StandardChain(p.Control());
        chain.equalizer->set_Band(0, 40, 60);   // bands set, component off
        chain.amplify->set_Volume(0, 20000);
        p.Tap();
        ASSERT_TRUE(p.RunToEnd()) << format << ": " << p.Error();
        EXPECT_EQ(p.In().size(), 20u * 1024 * 2 * (std::string(format) == "U8" ? 1 : std::string(format) == "S16LE" ? 2 : std::string(format) == "S24LE" ? 3 : 4)) << format;
        EXPECT_TRUE(p.In() == p.Out()) << format;
    }
}

TEST(DSPElement, BoostDoublesTheAmplitude)
{
    for (const char* format : {"S16LE", "F32LE"}) {
        TDSPPipeline p(TonePipeline(format, 440, 0.3, 20));
        ASSERT_TRUE(p.Valid());
        TChain chain = StandardChain(p.Control());
        chain.amplify->set_Enabled(-1);
        chain.amplify->set_Volume(0, 20000);
        p.Tap();
        ASSERT_TRUE(p.RunToEnd()) << format << ": " << p.Error();
        const bool isFloat = std::string(format) == "F32LE";
        const auto in = isFloat ? Samples<float>(p.In()) : Samples<std::int16_t>(p.In());
        const auto out = isFloat ? Samples<float>(p.Out()) : Samples<std::int16_t>(p.Out());
        ASSERT_EQ(in.size(), out.size());
        ASSERT_GT(Rms(in, 0), 0.0);
        EXPECT_NEAR(Rms(out, 0) / Rms(in, 0), 2.0, 1e-6) << format;
        for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], 2 * in[i]) << format << " sample " << i;
    }
}

// Gain of the element in dB for a tone, with a band of bins raised by 12 dB.
double EqualizerGain(int frequency)
{
    TDSPPipeline p(TonePipeline("F32LE", frequency, 0.1, 60));
    EXPECT_TRUE(p.Valid());
    TChain chain = StandardChain(p.Control());
    // Bins of 44100 / 2048 Hz: 40..53 span 861..1141 Hz.
    for (int bin = 40; bin <= 53; ++bin) chain.equalizer->set_Band(0, bin, 60);
    chain.equalizer->set_Enabled(-1);
    p.Tap();
    EXPECT_TRUE(p.RunToEnd()) << p.Error();
    const auto in = Samples<float>(p.In());
    const auto out = Samples<float>(p.Out());
    // Past the filter's delay and its first blocks.
    return 20 * std::log10(Rms(out, 8192) / Rms(in, 8192));
}

TEST(DSPElement, EqualizerRaisesItsBandOnly)
{
    EXPECT_NEAR(EqualizerGain(1000), 12.0, 0.3);
    EXPECT_NEAR(EqualizerGain(5000), 0.0, 0.1);
    EXPECT_NEAR(EqualizerGain(200), 0.0, 0.1);
}

// Records what the filter reports to a PCM callback.
class TRecorder final : public IQxDSPFilterPCMCallBack {
public:
    TQxResult OnPCMData(void*, std::int32_t aLength, std::int32_t* aNewLength, const TDSStream* aStream) override
    {
        std::lock_guard l(fLock);
        fBufferRates.push_back(aStream->Frequency);
        *aNewLength = aLength;
        return S_OK;
    }
    TQxResult OnFormatChange(const TDSStream* aStream) override
    {
        std::lock_guard l(fLock);
        fFormats.push_back(aStream->Frequency);
        return S_OK;
    }
    TQxResult OnFlush() override { return S_OK; }

    std::mutex fLock;
    std::vector<int> fBufferRates;
    std::vector<int> fFormats;
};

TEST(DSPElement, FormatChangeMidStreamReinitialisesBeforeTheBuffer)
{
    TDSPPipeline p("audiotestsrc num-buffers=80 samplesperbuffer=1024 wave=sine volume=0.3 ! "
                   "capsfilter name=cf caps=audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
                   "qxdspfilter name=dsp ! fakesink");
    ASSERT_TRUE(p.Valid());
    TChain chain = StandardChain(p.Control());
    chain.amplify->set_Enabled(-1);
    chain.amplify->set_Volume(0, 20000);
    TRecorder recorder;
    p.Control()->set_CallBackPCM(&recorder);

    // The rate of every buffer as it enters, and the switch to 48000 Hz after 30 of them.
    struct TCount { GstElement* capsfilter; std::vector<int> rates; int buffers = 0; } count{};
    count.capsfilter = gst_bin_get_by_name(GST_BIN(p.Pipeline()), "cf");
    GstPad* sink = gst_element_get_static_pad(p.Element(), "sink");
    gst_pad_add_probe(sink, GST_PAD_PROBE_TYPE_BUFFER, [](GstPad* pad, GstPadProbeInfo*, gpointer data) {
        auto* c = static_cast<TCount*>(data);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        int rate = 0;
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate);
        gst_caps_unref(caps);
        c->rates.push_back(rate);
        if (++c->buffers == 30) {
            GstCaps* next = gst_caps_from_string("audio/x-raw,format=S16LE,rate=48000,channels=2");
            g_object_set(c->capsfilter, "caps", next, nullptr);
            gst_caps_unref(next);
        }
        return GST_PAD_PROBE_OK;
    }, &count, nullptr);
    gst_object_unref(sink);
    p.Tap();
    ASSERT_TRUE(p.RunToEnd()) << p.Error();
    gst_object_unref(count.capsfilter);
    p.Control()->set_CallBackPCM(nullptr);

    EXPECT_EQ(recorder.fFormats, (std::vector<int>{44100, 48000}));
    // Every buffer reached the chain with its own format.
    EXPECT_EQ(recorder.fBufferRates, count.rates);
    EXPECT_EQ(count.rates.back(), 48000);
    const TDSStream* stream = nullptr;
    p.Control()->get_StreamInfo(&stream);
    EXPECT_EQ(stream->Frequency, 48000);
    const auto in = Samples<std::int16_t>(p.In());
    const auto out = Samples<std::int16_t>(p.Out());
    ASSERT_EQ(in.size(), out.size());
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], std::clamp(2 * in[i], -32768.0, 32767.0)) << i;
}

TEST(DSPElement, OtherDepthsAreRefusedAtNegotiation)
{
    TDSPPipeline p("audiotestsrc num-buffers=2 ! audioconvert ! audio/x-raw,format=S20LE ! qxdspfilter name=dsp ! fakesink");
    ASSERT_TRUE(p.Valid());
    EXPECT_FALSE(p.RunToEnd());
    EXPECT_FALSE(p.Error().empty());
}

TEST(DSPElement, CompressedAudioPassesUntouchedAndShowsNothing)
{
    const QString ac3 = TMediaFixtures::Instance().Tone("tone.ac3", 440, 2, {"-c:a", "ac3", "-ac", "2"});
    ASSERT_FALSE(ac3.isEmpty());
    TDSPPipeline p("filesrc location=" + ac3.toStdString() + " ! ac3parse ! qxdspfilter name=dsp ! fakesink sync=true");
    ASSERT_TRUE(p.Valid());
    StandardChain(p.Control());
    p.Control()->set_EnableFilter(0, -1);
    TRecorder recorder;
    p.Control()->set_CallBackPCM(&recorder);
    p.Tap();
    ASSERT_TRUE(p.SetState(GST_STATE_PLAYING));
    // While it plays, the visual interface has nothing to show.
    int answers = 0;
    for (int i = 0; i < 20; ++i) {
        const void* buffer = &answers;
        std::int32_t size = -1;
        const TDSStream* stream = nullptr;
        EXPECT_EQ(p.Visual()->get_VisualData(&buffer, &size, &stream), S_FALSE);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(size, 0);
        answers += stream && stream->SPDIF ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_GT(answers, 0);
    ASSERT_TRUE(p.WaitForEnd()) << p.Error();
    p.Control()->set_CallBackPCM(nullptr);
    EXPECT_FALSE(p.In().empty());
    EXPECT_TRUE(p.In() == p.Out());
    EXPECT_TRUE(recorder.fBufferRates.empty());
}

// One question to the visual interface; the block and its size agree with the answer.
TQxResult VisualDataOf(IQxDSPFilterVisualInterface* visual)
{
    const void* buffer = &visual;
    std::int32_t size = -1;
    const TDSStream* stream = nullptr;
    const TQxResult result = visual->get_VisualData(&buffer, &size, &stream);
    EXPECT_EQ(result == S_OK, buffer != nullptr);
    EXPECT_EQ(result == S_OK, size == 65536);
    return result;
}

// Generous: a loaded machine may be slow to play the first buffers.
bool VisualDataWithin(IQxDSPFilterVisualInterface* visual, int tries)
{
    for (int i = 0; i < tries; ++i) {
        if (VisualDataOf(visual) == S_OK) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

constexpr const char* kRealTimeTone = "audiotestsrc wave=sine freq=1000 ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
                                      "qxdspfilter name=dsp ! fakesink sync=true";

// The states in which nothing is served, on a pipeline that plays in real time.
TEST(DSPElement, VisualDataOnlyWhilePlaying)
{
    TDSPPipeline p(kRealTimeTone);
    ASSERT_TRUE(p.Valid());
    IQxDSPFilterVisualInterface* visual = p.Visual();
    EXPECT_EQ(VisualDataOf(visual), S_FALSE);   // never played
    ASSERT_TRUE(p.SetState(GST_STATE_PAUSED));
    EXPECT_EQ(VisualDataOf(visual), S_FALSE);   // prerolled, not playing
    ASSERT_TRUE(p.SetState(GST_STATE_PLAYING));
    EXPECT_TRUE(VisualDataWithin(visual, 250));

    // During a flush: asked from the flush itself, as it leaves the element.
    TVisualDataOnEvent duringFlush(p, GST_EVENT_FLUSH_START);
    ASSERT_TRUE(gst_element_seek_simple(p.Pipeline(), GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH), GST_SECOND / 2));
    gst_element_get_state(p.Pipeline(), nullptr, nullptr, 10 * GST_SECOND);
    EXPECT_EQ(duringFlush.Result(), S_FALSE);
    EXPECT_TRUE(VisualDataWithin(visual, 250));   // and again after it

    ASSERT_TRUE(p.SetState(GST_STATE_PAUSED));
    EXPECT_EQ(VisualDataOf(visual), S_FALSE);
    ASSERT_TRUE(p.SetState(GST_STATE_PLAYING));
    EXPECT_TRUE(VisualDataWithin(visual, 250));
    ASSERT_TRUE(p.SetState(GST_STATE_READY));
    EXPECT_EQ(VisualDataOf(visual), S_FALSE);   // stopped
}

// A flush can overtake a buffer already inside the element: that buffer is recorded after the
// flush cleared the ring, stamped with its time from before the seek. The ring must start again
// with the first buffer after the flush; anchored on the stale one it stays behind what is heard
// and never serves again (a spectrum frozen after a seek). Done here by hand, as the race would.
TEST(DSPElement, VisualDataFollowsTheSoundAfterAFlushOvertookABuffer)
{
    TDSPPipeline p(kRealTimeTone);
    ASSERT_TRUE(p.Valid());
    auto* filter = dynamic_cast<TQxDSPFilter*>(p.Control());
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(p.SetState(GST_STATE_PLAYING));
    // A seek forward, from the first second to the third.
    ASSERT_TRUE(gst_element_seek_simple(p.Pipeline(), GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH), 2 * GST_SECOND));
    ASSERT_NE(gst_element_get_state(p.Pipeline(), nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_FAILURE);
    ASSERT_TRUE(VisualDataWithin(p.Visual(), 250));

    std::vector<std::uint8_t> overtaken(4096);
    filter->BeginFlush();
    filter->Transform(overtaken.data(), std::int32_t(overtaken.size()), 0);
    filter->EndFlush();
    EXPECT_TRUE(VisualDataWithin(p.Visual(), 250));
}

}  // namespace
