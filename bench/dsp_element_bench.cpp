// Cost of the DSP Filter element with Boost and the equalizer on, 44.1 kHz stereo float: a raw file
// played as fast as it goes through the element, beside the same pipeline without it and beside the
// bare amplifier and equalizer numerics on the same audio. The element's overhead over the bare
// numerics is (with element - without) / numerics.
#include "dsp/amplify.h"
#include "dsp/element/dsp_filter_element.h"
#include "dsp/element/filter_item.h"
#include "dsp/equalizer.h"
#include "dsp/iqx_amplify.h"
#include "dsp/iqx_equalizer.h"

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Thirty seconds of 44.1 kHz stereo is 1,323,000 frames, or 2,646,000 floats (10,584,000 bytes).
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kSeconds = 30;

// Builds a deterministic, interleaved test signal. The phase index wraps every 100000 frames, and
// the two sines together peak at 0.25, well inside the float range.
std::vector<float> Music()
{
    std::vector<float> x(std::size_t(kRate) * kSeconds * kChannels);
    for (std::size_t i = 0; i < x.size() / kChannels; ++i)
        for (int c = 0; c < kChannels; ++c)
            x[i * kChannels + c] = 0.2f * std::sin(0.01f * float(i % 100000) * float(c + 1)) + 0.05f * std::sin(0.3f * float(i % 100000));
    return x;
}

// The raw file is written once per process by the static initializer and then reused by every
// pipeline run. It always goes to the same fixed path under /tmp, so each run overwrites it.
const std::string& RawFile()
{
    static const std::string path = [] {
        std::string name = "/tmp/ondarix_bench_dsp_element_f32.raw";
        const auto music = Music();
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite(music.data(), sizeof(float), music.size(), f);
        std::fclose(f);
        return name;
    }();
    return path;
}

// The pipeline and bare benchmarks both call these helpers, so the element and the bare numerics
// get identical settings.
void Boost(IQxAmplify* amplify)
{
    amplify->set_Enabled(-1);
    amplify->set_Volume(0, 20000);
}

void Shape(IQxEqualizer* equalizer)
{
    // Gives the 1024 bins a gain of k % 40 - 20, a ramp from -20 to 19 that repeats. For example,
    // bin 45 gets 5 and bin 19 gets -1.
    for (int k = 0; k < 1024; ++k) equalizer->set_Band(0, k, k % 40 - 20);
    equalizer->set_Enabled(-1);
}

void Report(benchmark::State& state)
{
    // Each iteration plays 30 s of audio, so the rate is how many times faster than real time the
    // run went. For example, 3 iterations in 1.5 s give 60.
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}

// Only the time from PLAYING to end of stream is measured. Parsing the pipeline, setting up the
// filters, prerolling to PAUSED and tearing down all happen while timing is paused. With
// sync=false the sink never waits for the clock.
void RunPipeline(benchmark::State& state, bool withElement)
{
    gst_init(nullptr, nullptr);
    RegisterDSPFilter();
    // A 16384-byte block is 4096 floats, or 2048 stereo frames, per buffer. The bare benchmark
    // uses the same chunk size.
    const std::string launch = "filesrc blocksize=16384 location=" + RawFile() +
                               " ! rawaudioparse use-sink-caps=false format=pcm pcm-format=f32le sample-rate=44100 num-channels=2 ! " +
                               (withElement ? "qxdspfilter name=dsp ! " : "") + "fakesink sync=false";
    for (auto _ : state) {
        state.PauseTiming();
        GstElement* pipeline = gst_parse_launch(launch.c_str(), nullptr);
        // The two filter interface pointers are scoped to this iteration and stay held while the
        // pipeline plays.
        std::shared_ptr<void> amp, eq;
        if (withElement) {
            GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline), "dsp");
            IQxDSPFilterInterface* dsp = DSPFilterInterfaceOf(element);
            // Amplify is added before the equalizer, which is why the interfaces are then fetched
            // as index 0 (amplifier) and index 1 (equalizer).
            dsp->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftAmplify));
            dsp->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftEqualizer));
            dsp->get_FilterInterface(0, &amp);
            dsp->get_FilterInterface(1, &eq);
            Boost(static_cast<IQxAmplify*>(amp.get()));
            Shape(static_cast<IQxEqualizer*>(eq.get()));
            gst_object_unref(element);
        }
        gst_element_set_state(pipeline, GST_STATE_PAUSED);
        // Waits with no timeout for preroll, so that start-up is finished before timing resumes.
        gst_element_get_state(pipeline, nullptr, nullptr, GST_CLOCK_TIME_NONE);
        state.ResumeTiming();
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline);
        // Blocks with no timeout until end of stream or an error.
        GstMessage* message = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) state.SkipWithError("pipeline error");
        gst_message_unref(message);
        gst_object_unref(bus);
        state.PauseTiming();
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        state.ResumeTiming();
    }
    Report(state);
}

void BM_PipelineWithoutElement(benchmark::State& state) { RunPipeline(state, false); }
void BM_PipelineWithElement(benchmark::State& state) { RunPipeline(state, true); }

// The same work on the same audio in the same buffer sizes, without GStreamer.
void BM_BareNumerics(benchmark::State& state)
{
    TQxAmplify amplify;
    TQxEqualizer equalizer;
    equalizer.SetFFTSize(TQxFFTSize::fts2048);
    Boost(&amplify);
    Shape(&equalizer);
    const auto original = Music();
    auto x = original;
    // The chunks match the pipeline's 16384-byte blocks. 2,646,000 floats make 645 full chunks of
    // 4096, plus a last chunk of 4,080 floats.
    constexpr std::size_t kBuffer = 16384 / sizeof(float);
    for (auto _ : state) {
        for (std::size_t i = 0; i < x.size(); i += kBuffer) {
            // The byte count for the last chunk comes from what is left, so it never runs past the
            // end.
            const auto bytes = std::int64_t(std::min(kBuffer, x.size() - i) * 4);
            amplify.Process(x.data() + i, bytes, true, kChannels, 32);
            equalizer.Process(x.data() + i, bytes, true, kChannels, 32);
        }
        state.PauseTiming();
        // Restores the input outside timing, so every iteration processes the same audio and not
        // audio that has already been boosted and equalized.
        x = original;
        state.ResumeTiming();
    }
    Report(state);
}

}  // namespace

// Timed by wall clock, so the with and without pipelines can be subtracted directly.
BENCHMARK(BM_PipelineWithoutElement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PipelineWithElement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareNumerics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
