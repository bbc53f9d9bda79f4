/*
 * Wraps a GStreamer pipeline, parsed from a launch string, that contains an element named "dsp".
 * Once Tap() adds its buffer probes, the bytes entering and leaving that element are copied under
 * a lock, and In() and Out() return snapshots of those copies. SetState, RunToEnd and WaitForEnd
 * drive the pipeline and read EOS or ERROR from the bus. TVisualDataOnEvent hooks the element's
 * source pad and, when a chosen event passes, calls the visual interface on the streaming thread.
 * It stores the answer and the playback position in atomics for the test thread to read.
 */
#pragma once

#include "dsp/element/dsp_filter_element.h"

#include <gst/gst.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// A pipeline around an element named "dsp" (factory qxdspfilter), with taps that keep the bytes
// entering and leaving it.
class TDSPPipeline {
public:
    // Registering the filter before parsing makes the qxdspfilter factory known. The parse error
    // text is thrown away; Valid() reports whether a pipeline and a "dsp" element came out.
    // gst_bin_get_by_name returns its own reference, which the destructor releases.
    explicit TDSPPipeline(const std::string& launch)
    {
        gst_init(nullptr, nullptr);
        RegisterDSPFilter();
        GError* error = nullptr;
        fPipeline = gst_parse_launch(launch.c_str(), &error);
        if (error) g_error_free(error);
        if (fPipeline) fDSP = gst_bin_get_by_name(GST_BIN(fPipeline), "dsp");
    }
    ~TDSPPipeline()
    {
        if (fPipeline) {
            // Stopping the pipeline before dropping it halts its streaming threads, and with them
            // the probes that write into this object.
            gst_element_set_state(fPipeline, GST_STATE_NULL);
            gst_object_unref(fPipeline);
        }
        if (fDSP) gst_object_unref(fDSP);
    }
    // The object holds GStreamer references, so a copy would release them twice.
    TDSPPipeline(const TDSPPipeline&) = delete;
    TDSPPipeline& operator=(const TDSPPipeline&) = delete;

    bool Valid() const { return fPipeline && fDSP; }
    GstElement* Pipeline() const { return fPipeline; }
    GstElement* Element() const { return fDSP; }
    IQxDSPFilterInterface* Control() const { return DSPFilterInterfaceOf(fDSP); }
    IQxDSPFilterVisualInterface* Visual() const { return DSPFilterVisualInterfaceOf(fDSP); }

    // Call this before playing: buffers that pass before it are not recorded. The sink pad sees
    // input and the src pad sees output.
    void Tap()
    {
        AddTap("sink", &fIn);
        AddTap("src", &fOut);
    }
    // Returns a copy taken under the lock, because the streaming thread may still be appending.
    std::vector<std::uint8_t> In() { std::lock_guard l(fLock); return fIn; }
    std::vector<std::uint8_t> Out() { std::lock_guard l(fLock); return fOut; }

    // Sets a state and waits for it; false when it fails.
    bool SetState(GstState state)
    {
        if (gst_element_set_state(fPipeline, state) == GST_STATE_CHANGE_FAILURE) return false;
        // A change still pending after 30 s returns ASYNC rather than FAILURE, so it counts as
        // success.
        return gst_element_get_state(fPipeline, nullptr, nullptr, 30 * GST_SECOND) != GST_STATE_CHANGE_FAILURE;
    }

    // Plays to the end. False on an error (or no end within the wait), with the message in Error().
    bool RunToEnd(int seconds = 60)
    {
        if (!SetState(GST_STATE_PLAYING)) {
            // The state change failed, so the ERROR message is already on the bus; this picks it
            // up into Error().
            WaitForEnd(1);   // picks up the error that stopped it
            return false;
        }
        return WaitForEnd(seconds);
    }
    bool WaitForEnd(int seconds = 60)
    {
        // Returns true only for EOS. A timeout yields no message and returns false, leaving
        // Error() unchanged.
        GstBus* bus = gst_element_get_bus(fPipeline);
        GstMessage* message = gst_bus_timed_pop_filtered(bus, GstClockTime(seconds) * GST_SECOND,
                                                         GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        bool ended = false;
        if (message) {
            ended = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
            if (!ended) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                fError = error ? error->message : "error";
                if (error) g_error_free(error);
            }
            gst_message_unref(message);
        }
        return ended;
    }
    const std::string& Error() const { return fError; }

private:
    // Allocated once for each probe and deleted by the probe's destroy notify.
    struct TTap {
        TDSPPipeline* self;
        std::vector<std::uint8_t>* bytes;
    };

    void AddTap(const char* padName, std::vector<std::uint8_t>* bytes)
    {
        GstPad* pad = gst_element_get_static_pad(fDSP, padName);
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, Keep, new TTap{this, bytes},
                          [](gpointer data) { delete static_cast<TTap*>(data); });
        gst_object_unref(pad);
    }

    static GstPadProbeReturn Keep(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        auto* tap = static_cast<TTap*>(data);
        GstMapInfo map;
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        // A buffer that cannot be mapped is skipped without being recorded; it still passes on
        // unchanged.
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            std::lock_guard l(tap->self->fLock);
            tap->bytes->insert(tap->bytes->end(), map.data, map.data + map.size);
            gst_buffer_unmap(buffer, &map);
        }
        return GST_PAD_PROBE_OK;
    }

    GstElement* fPipeline = nullptr;
    GstElement* fDSP = nullptr;
    // Guards fIn and fOut between the streaming threads and the test thread.
    std::mutex fLock;
    std::vector<std::uint8_t> fIn;
    std::vector<std::uint8_t> fOut;
    std::string fError;
};

// Asks the element for its visual data on its own streaming thread at the moment `event` passes
// its output, and keeps the answer: -1 until the event has come by.
class TVisualDataOnEvent {
public:
    TVisualDataOnEvent(const TDSPPipeline& pipeline, GstEventType event)
        : fPipeline(pipeline.Pipeline()), fVisual(pipeline.Visual()), fEvent(event)
    {
        GstPad* src = gst_element_get_static_pad(pipeline.Element(), "src");
        // Flush events reach only probes that ask for EVENT_FLUSH, so both types are requested.
        // The probe holds a plain pointer to this object and has no destroy notify.
        gst_pad_add_probe(src, GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH), Ask, this, nullptr);
        gst_object_unref(src);
    }
    int Result() const { return fResult.load(); }
    // Where playback was (seconds) when the event passed; negative when unknown.
    double PositionAtEvent() const { return fPosition.load(); }

private:
    // Runs on whichever thread pushes the event. The position is stored only when the query
    // succeeds; otherwise it stays at -1.
    static GstPadProbeReturn Ask(GstPad*, GstPadProbeInfo* info, gpointer self)
    {
        auto* watch = static_cast<TVisualDataOnEvent*>(self);
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == watch->fEvent) {
            const void* buffer = nullptr;
            std::int32_t size = 0;
            const TDSStream* stream = nullptr;
            watch->fResult.store(watch->fVisual->get_VisualData(&buffer, &size, &stream));
            gint64 position = -1;
            if (gst_element_query_position(watch->fPipeline, GST_FORMAT_TIME, &position)) watch->fPosition.store(double(position) / GST_SECOND);
        }
        return GST_PAD_PROBE_OK;
    }

    GstElement* fPipeline;
    IQxDSPFilterVisualInterface* fVisual;
    GstEventType fEvent;
    // Atomics, because they are written on the streaming thread and read on the test thread.
    std::atomic<int> fResult{-1};
    std::atomic<double> fPosition{-1.0};
};
