// Slider to sound: a slider of the equalizer window is moved while a tone plays through the DSP
// Filter and the player's sound output into the sound server, and the time from the change to the moment the first changed block
// is played is measured (the block is recognised at the sink's input; its playing moment is its
// running time plus the pipeline's latency, on the pipeline's clock). The target is 100 ms. The
// anchor is the same change of level made at the tone's source, which no slider can beat: what
// the slider adds is the difference.
// Then the slider's cost on the UI thread: one step, through the window's signal, beside applying
// the same bands once straight to the equalizer.
// Run under scripts/with-test-services (it plays to the test sound server).
#include "dsp/element/dsp_filter_element.h"
#include "dsp/element/filter_item.h"
#include "dsp/element/iqx_dsp_filter_interface.h"
#include "dsp/equalizer.h"
#include "dsp/iqx_equalizer.h"
#include "engine/audio_processing_filter.h"
#include "platform/graph/audio_renderer_filter.h"
#include "summary_reporter.h"
#include "windows/eq_form.h"

#include <QApplication>
#include <QSlider>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The middle of the band "1k" (bins 29 ... 47 of 2048 at 44.1 kHz).
constexpr int kBand = 4;
constexpr double kToneHz = 818;

// Watches the level of the blocks entering the sink (streaming thread) for the first one past a
// threshold once armed.
struct TLevelWatch {
    std::mutex lock;
    std::condition_variable changed;
    GstElement* pipeline = nullptr;
    GstClockTime latency = 0;
    double level = 0; // RMS of the last block
    bool armed = false;
    bool louder = true;
    double threshold = 0;
    bool seen = false;
    Clock::time_point heardAt;
};

double Rms(GstBuffer* buffer)
{
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return 0;
    const auto* samples = reinterpret_cast<const float*>(map.data);
    const std::size_t count = map.size / sizeof(float);
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
    gst_buffer_unmap(buffer, &map);
    return count ? std::sqrt(sum / double(count)) : 0;
}

GstPadProbeReturn SinkInput(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* watch = static_cast<TLevelWatch*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    const double level = Rms(buffer);
    std::lock_guard guard(watch->lock);
    watch->level = level;
    if (!watch->armed || (watch->louder ? level < watch->threshold : level > watch->threshold)) return GST_PAD_PROBE_OK;
    // When the block will be heard: its running time plus the latency, against the clock now.
    GstClockTimeDiff ahead = 0;
    GstEvent* segmentEvent = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
    GstClock* clock = gst_element_get_clock(watch->pipeline);
    if (segmentEvent && clock) {
        const GstSegment* segment = nullptr;
        gst_event_parse_segment(segmentEvent, &segment);
        const GstClockTime running = gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
        const GstClockTime now = gst_clock_get_time(clock) - gst_element_get_base_time(watch->pipeline);
        ahead = GstClockTimeDiff(running + watch->latency) - GstClockTimeDiff(now);
    }
    if (segmentEvent) gst_event_unref(segmentEvent);
    if (clock) gst_object_unref(clock);
    watch->heardAt = Clock::now() + std::chrono::nanoseconds(ahead);
    watch->seen = true;
    watch->armed = false;
    watch->changed.notify_all();
    return GST_PAD_PROBE_OK;
}

// The input pad of the element that plays to the sound server, inside the renderer.
GstPad* SoundSinkInput(GstBin* renderer)
{
    GstPad* pad = nullptr;
    GstIterator* children = gst_bin_iterate_sinks(renderer);
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        pad = gst_element_get_static_pad(GST_ELEMENT(g_value_get_object(&item)), "sink");
        g_value_unset(&item);
    }
    gst_iterator_free(children);
    return pad;
}

struct TPlayingTone {
    TAudioRendererFilter renderer;
    GstElement* pipeline = nullptr;
    GstElement* source = nullptr;
    std::shared_ptr<void> equalizer;
    TLevelWatch watch;

    bool Start()
    {
        // The tone goes through the player's own sound output, with its buffer at the server.
        const std::string launch = "audiotestsrc name=tone is-live=true wave=sine freq=" + std::to_string(kToneHz) +
                                   " volume=0.2 samplesperbuffer=441 ! audio/x-raw,format=F32LE,rate=44100,channels=2"
                                   " ! qxdspfilter name=dsp";
        pipeline = gst_parse_launch(launch.c_str(), nullptr);
        if (!pipeline || !renderer.HasOutput()) return false;
        source = gst_bin_get_by_name(GST_BIN(pipeline), "tone");
        GstElement* dsp = gst_bin_get_by_name(GST_BIN(pipeline), "dsp");
        gst_bin_add(GST_BIN(pipeline), renderer.Element());
        gst_element_link(dsp, renderer.Element());
        IQxDSPFilterInterface* control = DSPFilterInterfaceOf(dsp);
        gst_object_unref(dsp);
        control->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftAmplify));
        control->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftEqualizer));
        control->get_FilterInterface(1, &equalizer);
        static_cast<IQxEqualizer*>(equalizer.get())->set_Enabled(-1);
        GstPad* pad = SoundSinkInput(GST_BIN(renderer.Element()));
        watch.pipeline = pipeline;
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, SinkInput, &watch, nullptr);
        gst_object_unref(pad);
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;
        if (gst_element_get_state(pipeline, nullptr, nullptr, 5 * GST_SECOND) == GST_STATE_CHANGE_FAILURE) return false;
        GstQuery* query = gst_query_new_latency();
        if (gst_element_query(pipeline, query)) {
            GstClockTime min = 0;
            gst_query_parse_latency(query, nullptr, &min, nullptr);
            std::lock_guard guard(watch.lock);
            watch.latency = min;
        }
        gst_query_unref(query);
        return true;
    }
    ~TPlayingTone()
    {
        if (!pipeline) return;
        if (source) gst_object_unref(source);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
};

double gSliderMs = 0;
double gSourceMs = 0;
double gLatencyMs = 0;

// Each iteration: +12 dB (`up`), then back; the time until the first block past half of it is heard.
void ChangeToSound(benchmark::State& state, TPlayingTone& tone, const std::function<void(bool up)>& change)
{
    bool up = true;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the level settles
        Clock::time_point start;
        {
            std::lock_guard guard(tone.watch.lock);
            tone.watch.louder = up;
            tone.watch.threshold = up ? tone.watch.level * 2 : tone.watch.level / 2;
            tone.watch.seen = false;
            tone.watch.armed = true;
            start = Clock::now();
        }
        change(up);
        std::unique_lock guard(tone.watch.lock);
        if (!tone.watch.changed.wait_for(guard, std::chrono::seconds(2), [&] { return tone.watch.seen; })) {
            state.SkipWithError("the change was never heard");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(tone.watch.heardAt - start).count());
        up = !up;
    }
}

void BM_SliderToSound(benchmark::State& state)
{
    TPlayingTone tone;
    if (!tone.Start()) {
        state.SkipWithError("the tone does not play (no sound server?)");
        return;
    }
    {
        std::lock_guard guard(tone.watch.lock);
        gLatencyMs = double(tone.watch.latency) / 1e6;
    }
    auto* equalizer = static_cast<IQxEqualizer*>(tone.equalizer.get());
    TEqForm form;
    QObject::connect(&form, &TEqForm::bandsChanged, [&] { SetEqualizerBands(*equalizer, form.State().amps); });
    QSlider* slider = form.findChild<QSlider*>(QStringLiteral("eq%1").arg(kBand));
    slider->setValue(0);
    ChangeToSound(state, tone, [&](bool up) { slider->setValue(up ? -100 : 0); });
}
BENCHMARK(BM_SliderToSound)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The anchor: the tone's own level changed by as much at its source.
void BM_SourceLevelToSound(benchmark::State& state)
{
    TPlayingTone tone;
    if (!tone.Start()) {
        state.SkipWithError("the tone does not play (no sound server?)");
        return;
    }
    ChangeToSound(state, tone, [&](bool up) { g_object_set(tone.source, "volume", up ? 0.8 : 0.2, nullptr); });
}
BENCHMARK(BM_SourceLevelToSound)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// One slider step on the UI thread: the window's signal and every bin of every band.
void BM_SliderStep(benchmark::State& state)
{
    TQxEqualizer equalizer;
    TEqForm form;
    QObject::connect(&form, &TEqForm::bandsChanged, [&] { SetEqualizerBands(equalizer, form.State().amps); });
    QSlider* slider = form.findChild<QSlider*>(QStringLiteral("eq%1").arg(kBand));
    int position = 0;
    for (auto _ : state) {
        position = position == 0 ? -1 : 0;
        slider->setValue(position);
    }
}
BENCHMARK(BM_SliderStep)->Unit(benchmark::kMicrosecond);

// The anchor: the same bands applied once, straight to the equalizer.
void BM_ApplyBandsOnce(benchmark::State& state)
{
    TQxEqualizer equalizer;
    TEqualizerAmps amps{};
    for (auto _ : state) {
        amps[kBand] = amps[kBand] == 0 ? 1 : 0;
        SetEqualizerBands(equalizer, amps);
    }
}
BENCHMARK(BM_ApplyBandsOnce)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads and writes its presets and settings: a data folder of its own.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    gst_init(&argc, &argv);
    RegisterDSPFilter();
    benchmark::Initialize(&argc, argv);
    double step = 0;
    double once = 0;
    TSummaryReporter reporter([&](const benchmark::BenchmarkReporter::Run& run) {
        const std::string name = run.benchmark_name();
        if (name.starts_with("BM_SliderToSound") && !run.error_occurred) gSliderMs = run.GetAdjustedRealTime();
        if (name.starts_with("BM_SourceLevelToSound") && !run.error_occurred) gSourceMs = run.GetAdjustedRealTime();
        if (gSliderMs > 0 && gSourceMs > 0) {
            std::printf("slider to sound: %.1f ms (target 100 ms); the same change at the source: %.1f ms; the slider adds %.1f ms "
                        "(the pipeline's latency is %.1f ms)\n",
                        gSliderMs, gSourceMs, gSliderMs - gSourceMs, gLatencyMs);
            gSliderMs = gSourceMs = 0;
        }
        if (name.starts_with("BM_SliderStep")) step = run.GetAdjustedCPUTime();
        if (name.starts_with("BM_ApplyBandsOnce")) once = run.GetAdjustedCPUTime();
        if (step > 0 && once > 0) {
            std::printf("one slider step: %.2f us of CPU, applying the same bands once: %.2f us (x%.2f)\n", step, once, step / once);
            step = once = 0;
        }
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
