#include "platform/graph/audio_renderer_filter.h"

#include "platform/graph/filter_class_ids.h"

#include <algorithm>

namespace {

GstElement* MakeSink()
{
    // Without a sound server the pulse sink cannot open; the desktop's default sink may.
    GstElement* sink = gst_element_factory_make("pulsesink", nullptr);
    if (sink && gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(sink, GST_STATE_NULL);
        return sink;
    }
    if (sink) gst_object_unref(sink);
    return gst_util::Make("autoaudiosink");
}

} // namespace

TAudioRendererFilter::TAudioRendererFilter()
    : TGraphFilter(filter_class::kAudioRenderer, TFilterRole::AudioRenderer, gst_bin_new(nullptr))
{
    GstElement* convert = gst_util::Make("audioconvert");
    GstElement* resample = gst_util::Make("audioresample");
    fVolumeElement = gst_util::Make("volume");
    GstElement* sink = MakeSink();
    gst_bin_add_many(GST_BIN(Element()), convert, resample, fVolumeElement, sink, nullptr);
    gst_element_link_many(convert, resample, fVolumeElement, sink, nullptr);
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
