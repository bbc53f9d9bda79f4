/*
 * Registers a GStreamer element type at run time and gives each instance its own TQxDSPFilter,
 * created in instance init and deleted in finalize. Caps, buffers, sink events and state changes
 * arrive through the base-transform and element virtual methods and are passed to the filter;
 * every event and state change then goes on to the parent class, so the base transform keeps its
 * own handling. One filter object is handed out under both control interfaces, and can be found
 * again from an element pointer after a type check.
 */
#include "dsp/element/dsp_filter_element.h"

#include "dsp/element/ds_stream_caps.h"
#include "dsp/element/dsp_filter.h"

#include <gst/base/gstbasetransform.h>

// The GObject side of TQxDSPFilter: an in-place GstBaseTransform whose virtual methods forward to
// the C++ filter. Compressed streams switch the transform to pass-through, so they are never
// touched, recorded or shown to the chain.

namespace {

// Instance layout: the parent struct must come first so that a pointer to the instance is also a
// pointer to its GstBaseTransform; `filter` is owned by the instance.
struct TQxDSPFilterElement {
    GstBaseTransform parent;
    TQxDSPFilter* filter;
};

struct TQxDSPFilterElementClass {
    GstBaseTransformClass parent_class;
};

GType DSPFilterElementType();

// Casts without checking the type, so it is only for objects already known to be this element,
// such as the ones the virtual methods receive; FilterOfElement checks first.
TQxDSPFilter* FilterOf(gpointer object)
{
    return reinterpret_cast<TQxDSPFilterElement*>(object)->filter;
}

// Set once in ClassInit; every forwarding call below chains to it.
gpointer gParentClass = nullptr;

GstBaseTransformClass* ParentTransform() { return static_cast<GstBaseTransformClass*>(gParentClass); }
GstElementClass* ParentElement() { return static_cast<GstElementClass*>(gParentClass); }

// A refused format fails caps negotiation. For an accepted one, pass-through follows the format,
// and because transform_ip_on_passthrough is FALSE a compressed stream never reaches TransformIp.
// The output caps are ignored because the transform keeps the format.
gboolean SetCaps(GstBaseTransform* trans, GstCaps* incaps, GstCaps*)
{
    TQxDSPFilter* filter = FilterOf(trans);
    if (filter->SetFormat(incaps) < 0) return FALSE;
    gst_base_transform_set_passthrough(trans, filter->Format().Compressed());
    return TRUE;
}

// Media times at the filter's interfaces are 100-ns units of stream time, the time the position
// query answers in.
std::int64_t StartOf(GstBaseTransform* trans, GstBuffer* buffer)
{
    // A buffer without a PTS, or one whose PTS falls outside the segment, gets -1. Example: PTS 2
    // s in a segment starting at 0 gives 2,000,000,000 ns / 100 = 20,000,000.
    if (!GST_BUFFER_PTS_IS_VALID(buffer)) return -1;
    const guint64 time = gst_segment_to_stream_time(&trans->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    return time == GST_CLOCK_TIME_NONE ? -1 : std::int64_t(time / 100);
}

GstFlowReturn TransformIp(GstBaseTransform* trans, GstBuffer* buffer)
{
    GstMapInfo map;
    // The buffer is mapped read-write because the filter changes the samples in place; a failed
    // map stops the stream with an error.
    if (!gst_buffer_map(buffer, &map, GST_MAP_READWRITE)) return GST_FLOW_ERROR;
    const auto length = std::int32_t(map.size);
    const std::int32_t size = FilterOf(trans)->Transform(map.data, length, StartOf(trans, buffer));
    gst_buffer_unmap(buffer, &map);
    // The map is released before the size changes. Duration example: 4096 bytes with FrameBytes 4
    // are 1024 frames, and at Frequency 44100 that comes to about 23.2 ms.
    if (size != length) {
        // A buffer the PCM callback shortened ends earlier.
        const TDSStream format = FilterOf(trans)->Format();
        gst_buffer_set_size(buffer, size);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(guint64(size / format.FrameBytes()), GST_SECOND, guint64(format.Frequency));
    }
    return GST_FLOW_OK;
}

// The filter sees each event before the parent handles it, and the result is always the parent's.
// The rate passed on is the product of the two: rate 2.0 with applied_rate 1.0 gives 2.0.
gboolean SinkEvent(GstBaseTransform* trans, GstEvent* event)
{
    TQxDSPFilter* filter = FilterOf(trans);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_FLUSH_START: filter->BeginFlush(); break;
    case GST_EVENT_FLUSH_STOP: filter->EndFlush(); break;
    case GST_EVENT_EOS: filter->EndOfStream(); break;
    case GST_EVENT_SEGMENT: {
        const GstSegment* segment = nullptr;
        gst_event_parse_segment(event, &segment);
        filter->NewSegment(segment->rate * segment->applied_rate);
        break;
    }
    default: break;
    }
    return ParentTransform()->sink_event(trans, event);
}

// Playing(false) runs before the parent handles PLAYING_TO_PAUSED. Playing(true) and Stopped run
// only after the parent succeeds, so a failed transition never reports them.
GstStateChangeReturn ChangeState(GstElement* element, GstStateChange transition)
{
    TQxDSPFilter* filter = FilterOf(element);
    if (transition == GST_STATE_CHANGE_PLAYING_TO_PAUSED) filter->Playing(false);
    const GstStateChangeReturn result = ParentElement()->change_state(element, transition);
    if (result == GST_STATE_CHANGE_FAILURE) return result;
    if (transition == GST_STATE_CHANGE_PAUSED_TO_PLAYING) filter->Playing(true);
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) filter->Stopped();
    return result;
}

// The filter is deleted before chaining up, so control interfaces taken from this element must not
// be used once it is finalized.
void Finalize(GObject* object)
{
    delete FilterOf(object);
    G_OBJECT_CLASS(gParentClass)->finalize(object);
}

// Both pads share one set of template caps; gst_pad_template_new takes its own reference, so the
// local one is released afterwards.
void ClassInit(gpointer klass, gpointer)
{
    gParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    auto* elementClass = GST_ELEMENT_CLASS(klass);
    elementClass->change_state = ChangeState;
    gst_element_class_set_static_metadata(elementClass, "Qx-DSP Filter", "Filter/Effect/Audio",
                                          "Amplifier and equalizer chain with a visual buffer of the samples heard",
                                          "Ondarix");
    GstCaps* caps = DSFilterTemplateCaps();
    gst_element_class_add_pad_template(elementClass, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, caps));
    gst_element_class_add_pad_template(elementClass, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, caps));
    gst_caps_unref(caps);
    auto* transformClass = GST_BASE_TRANSFORM_CLASS(klass);
    transformClass->set_caps = SetCaps;
    transformClass->transform_ip = TransformIp;
    transformClass->sink_event = SinkEvent;
    transformClass->transform_ip_on_passthrough = FALSE;
}

// The base transform hands TransformIp the same buffer that goes out.
void InstanceInit(GTypeInstance* instance, gpointer)
{
    auto* self = reinterpret_cast<TQxDSPFilterElement*>(instance);
    self->filter = new TQxDSPFilter(GST_ELEMENT(instance));
    gst_base_transform_set_in_place(GST_BASE_TRANSFORM(instance), TRUE);
}

// The function-local static registers the type once, even when called from several threads.
GType DSPFilterElementType()
{
    static const GType type = [] {
        const GTypeInfo info = {sizeof(TQxDSPFilterElementClass), nullptr, nullptr, ClassInit, nullptr, nullptr,
                                sizeof(TQxDSPFilterElement), 0, InstanceInit, nullptr};
        return g_type_register_static(GST_TYPE_BASE_TRANSFORM, "TQxDSPFilter", &info, GTypeFlags(0));
    }();
    return type;
}

// Null, or an element of another type, gives null.
TQxDSPFilter* FilterOfElement(GstElement* element)
{
    if (!element || !G_TYPE_CHECK_INSTANCE_TYPE(element, DSPFilterElementType())) return nullptr;
    return FilterOf(element);
}

}  // namespace

// Before GStreamer is initialised, the result is false and is not cached. After that the first
// registration result is kept, so a failed registration is never retried. A null plugin registers
// the factory in this process only.
bool RegisterDSPFilter()
{
    if (!gst_is_initialized()) return false;
    static const bool registered = gst_element_register(nullptr, kDSPFilterFactory, GST_RANK_NONE, DSPFilterElementType());
    return registered;
}

// The element comes back floating. control and visual are the same filter seen through its two
// base classes.
TQxDSPFilterParts MakeDSPFilter()
{
    if (!RegisterDSPFilter()) return {};
    GstElement* element = gst_element_factory_make(kDSPFilterFactory, nullptr);
    if (!element) return {};
    TQxDSPFilter* filter = FilterOf(element);
    return {element, filter, filter};
}

IQxDSPFilterInterface* DSPFilterInterfaceOf(GstElement* element) { return FilterOfElement(element); }

IQxDSPFilterVisualInterface* DSPFilterVisualInterfaceOf(GstElement* element) { return FilterOfElement(element); }
