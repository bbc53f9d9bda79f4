/*
 * Counts the decoded sample frames of a file's first audio stream with a GStreamer pipeline of
 * filesrc into decodebin. PadAdded gives every stream that decodebin exposes its own fakesink and
 * puts a buffer probe, CountFrames, on the first audio one. CountFrames adds each buffer's size
 * over its bytes per frame. DecodedAudioFrames blocks on the bus until end-of-stream, an error or
 * the timeout, and yields a count only at end-of-stream with audio linked. TCount is shared with
 * these callbacks, which run on streaming threads, so its counters are atomic.
 */
#include "platform/tags/decoded_length.h"

#include "platform/graph/gst_ptr.h"
#include "platform/graph/gst_runtime.h"
#include "platform/store/local_name.h"

#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <QFile>
#include <atomic>

namespace {

struct TCount {
    GstElement* pipeline = nullptr;
    // Added to by the probe and read once the bus reports end-of-stream.
    std::atomic<qint64> frames{0};
    // Set by the first audio pad through exchange, so only one pad gets a probe even when pads
    // arrive together.
    std::atomic<bool> linkedAudio{false};
};

GstPadProbeReturn CountFrames(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* count = static_cast<TCount*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    GstAudioInfo audio;
    if (caps && gst_audio_info_from_caps(&audio, caps) && GST_AUDIO_INFO_BPF(&audio) > 0)
        count->frames += qint64(gst_buffer_get_size(buffer) / GST_AUDIO_INFO_BPF(&audio));
    if (caps) gst_caps_unref(caps);
    return GST_PAD_PROBE_OK;
}

// Every decoded stream ends in a sink of its own, or an unlinked one would stop the rest; only
// the first audio stream is counted.
void PadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* count = static_cast<TCount*>(data);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink) return;
    // The sink does not wait for the clock, so decoding runs as fast as it can.
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(count->pipeline), sink);
    // Pads appear while the pipeline is already going to PLAYING, so the new sink must be brought
    // to its parent's state.
    gst_element_sync_state_with_parent(sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // Before any caps are set, the pad is asked what it can produce.
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const bool audio = caps && gst_caps_get_size(caps) > 0
                       && g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "audio/");
    if (caps) gst_caps_unref(caps);
    if (audio && !count->linkedAudio.exchange(true))
        gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_BUFFER, CountFrames, count, nullptr);
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
}

} // namespace

std::optional<qint64> DecodedAudioFrames(const QString& path, int timeoutMs)
{
    if (!gst_runtime::Initialise()) return std::nullopt;
    TCount count;
    TGstPtr<GstElement> pipeline(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr))));
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* decoder = gst_element_factory_make("decodebin", nullptr);
    if (!pipeline || !source || !decoder) {
        if (source) gst_object_unref(source);
        if (decoder) gst_object_unref(decoder);
        return std::nullopt;
    }
    count.pipeline = pipeline.get();
    g_object_set(source, "location", LocalNameBytes(path).constData(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), source, decoder, nullptr);
    // Both elements belong to the bin after gst_bin_add_many, so unlike the branch above they are
    // not unreffed here.
    if (!gst_element_link(source, decoder)) return std::nullopt;
    g_signal_connect(decoder, "pad-added", G_CALLBACK(PadAdded), &count);

    std::optional<qint64> frames;
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        TGstPtr<GstBus> bus(gst_element_get_bus(pipeline.get()));
        // Milliseconds are converted to nanoseconds: the default 60000 waits 60 seconds.
        GstMessage* message = gst_bus_timed_pop_filtered(bus.get(), GstClockTime(timeoutMs) * GST_MSECOND,
                                                         GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        // A timeout (no message), an error or a file with no audio stream leaves the result empty.
        if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS && count.linkedAudio) frames = count.frames.load();
        if (message) gst_message_unref(message);
    }
    // The pipeline is stopped before `count` goes out of scope, because the callbacks hold its
    // address.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return frames;
}
