#include "platform/graph/audio_renderer_filter.h"

#include "platform/graph/filter_class_ids.h"
#include "platform/graph/sound_server_clock.h"

#include <algorithm>

namespace {

// An element that plays to a sound device once it is ready, or null. The desktop's default sink
// settles for a silent stand-in when nothing can play; that is no sound output.
GstElement* ReadySink(const char* factory)
{
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink) return nullptr;
    gst_object_ref_sink(sink);
    bool plays = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    if (plays && GST_IS_BIN(sink)) {
        GstIterator* children = gst_bin_iterate_sinks(GST_BIN(sink));
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
            GstElementFactory* made = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
            if (made && g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(made)), "fakesink")) plays = false;
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(children);
    }
    gst_element_set_state(sink, GST_STATE_NULL);
    if (plays) return sink;
    gst_object_unref(sink);
    return nullptr;
}

// The sound server's buffer for our stream. Its default (200 ms) is what an equalizer slider or the
// volume waits for before it is heard. The server splits the 100 ms asked for: about 40 ms for the
// device and 60 ms queued for our stream. A stall of the server or of the whole machine of 30 ms
// is ridden out; from 40 to 60 ms on it is heard as a gap (200 ms would ride out some 90 ms).
// bench/sound-dropouts measures it.
constexpr gint64 kServerBufferUs = 100000;

GstElement* MakeSink()
{
    // Without a sound server the pulse sink cannot open; the desktop's default sink may.
    if (GstElement* sink = ReadySink("pulsesink")) {
        g_object_set(sink, "buffer-time", kServerBufferUs, nullptr);
        GuardSoundServerClock(sink);
        return sink;
    }
    return ReadySink("autoaudiosink");
}

} // namespace

TAudioRendererFilter::TAudioRendererFilter()
    : TGraphFilter(filter_class::kAudioRenderer, TFilterRole::AudioRenderer, gst_bin_new(nullptr))
{
    GstElement* convert = gst_util::Make("audioconvert");
    GstElement* resample = gst_util::Make("audioresample");
    fFormat = gst_util::Make("capsfilter");
    fVolumeElement = gst_util::Make("volume");
    GstElement* sink = MakeSink();
    fHasOutput = sink != nullptr;
    gst_bin_add_many(GST_BIN(Element()), convert, resample, fFormat, fVolumeElement, nullptr);
    gst_element_link_many(convert, resample, fFormat, fVolumeElement, nullptr);
    if (sink) {
        gst_bin_add(GST_BIN(Element()), sink);
        gst_object_unref(sink);
        gst_element_link(fVolumeElement, sink);
    }
    GstPad* target = gst_element_get_static_pad(convert, "sink");
    GstPad* ghost = gst_ghost_pad_new("sink", target);
    gst_object_unref(target);
    gst_element_add_pad(Element(), ghost);
    AddPin(TPinDirection::Input, ghost);
}

void TAudioRendererFilter::SetVolume(int volume)
{
    fVolume = std::clamp(volume, 0, 10000);
    g_object_set(fVolumeElement, "volume", fVolume / 10000.0, nullptr);
}

void TAudioRendererFilter::HoldFormat()
{
    GstPad* pad = gst_element_get_static_pad(fVolumeElement, "sink");
    GstCaps* caps = gst_pad_get_current_caps(pad);
    gst_object_unref(pad);
    if (!caps) return;
    GstCaps* held = gst_caps_new_empty_simple("audio/x-raw");
    GstStructure* now = gst_caps_get_structure(caps, 0);
    GstStructure* kept = gst_caps_get_structure(held, 0);
    // The sample format too: the stream is made for it.
    for (const char* field : {"format", "rate", "channels", "layout", "channel-mask"})
        if (const GValue* value = gst_structure_get_value(now, field)) gst_structure_set_value(kept, field, value);
    g_object_set(fFormat, "caps", held, nullptr);
    gst_caps_unref(held);
    gst_caps_unref(caps);
}
