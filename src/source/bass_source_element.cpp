/*
 * Registers and creates the GStreamer push source behind the filter's pin and routes its virtual
 * methods to the TBassSourceStream set by SetBassSourcePin. Create asks the pin to fill a
 * fixed-size buffer and trims it to the bytes delivered. Caps, seekability, seeks and duration
 * queries all consult the pin; without a pin the element offers only its template caps and refuses
 * to seek or stream. Times pass between the pin's 100-nanosecond units and GStreamer's nanoseconds
 * by a factor of 100.
 */
#include "source/bass_source_element.h"

#include "source/bass_source_stream.h"

#include <gst/base/gstpushsrc.h>

// The GObject side of the source filter's pin: a push source whose virtual methods forward to
// TBassSourceStream. Buffers carry the media time as their time stamp in the segment of the last
// seek, so their running time is the pin's sample time.

namespace {

// The GObject instance layout: the parent struct must come first for the casts between the two to
// hold.
struct TBassSourceElement {
    GstPushSrc parent;
    TBassSourceStream* pin;
};

struct TBassSourceElementClass {
    GstPushSrcClass parent_class;
};

gpointer gParentClass = nullptr;

TBassSourceStream* PinOf(gpointer object) { return reinterpret_cast<TBassSourceElement*>(object)->pin; }

GstBaseSrcClass* ParentSrc() { return static_cast<GstBaseSrcClass*>(gParentClass); }

GstFlowReturn Create(GstPushSrc* src, GstBuffer** out)
{
    TBassSourceStream* pin = PinOf(src);
    // With no pin there is no format, so streaming stops as not negotiated.
    if (!pin) return GST_FLOW_NOT_NEGOTIATED;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, TBassSourceStream::kBufferBytes, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    TBassSourceStream::TSample sample;
    const HResult result = pin->FillBuffer(map.data, &sample);
    gst_buffer_unmap(buffer, &map);
    // Any result other than S_OK, S_FALSE included, ends the stream.
    if (result != hr::S_OK) {
        gst_buffer_unref(buffer);
        return GST_FLOW_EOS;
    }
    gst_buffer_set_size(buffer, sample.length);
    // Pin times are in 100-ns units: a mediaStart of 10,000,000 becomes a time stamp of one
    // second.
    GST_BUFFER_PTS(buffer) = GstClockTime(sample.mediaStart) * 100;
    GST_BUFFER_DURATION(buffer) = GstClockTime(sample.mediaStop - sample.mediaStart) * 100;
    if (sample.discontinuity) GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
    *out = buffer;
    return GST_FLOW_OK;
}

GstCaps* GetCaps(GstBaseSrc* src, GstCaps* filter)
{
    TBassSourceStream* pin = PinOf(src);
    // Without a pin the template caps are returned.
    GstCaps* caps = pin ? pin->GetMediaType().ToCaps() : gst_pad_get_pad_template_caps(GST_BASE_SRC_PAD(src));
    if (filter) {
        // The filter's order is kept first, and the unintersected caps are released.
        GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(caps);
        caps = both;
    }
    return caps;
}

gboolean IsSeekable(GstBaseSrc* src)
{
    TBassSourceStream* pin = PinOf(src);
    // Live streams are not seekable.
    return pin && !pin->IsLive();
}

gboolean DoSeek(GstBaseSrc* src, GstSegment* segment)
{
    TBassSourceStream* pin = PinOf(src);
    if (!pin) return FALSE;
    std::int64_t duration = 0;
    pin->GetDuration(&duration);
    // An open-ended seek stops at the pin's duration; start and stop go from nanoseconds back to
    // 100-ns units, so 2 s becomes 20,000,000.
    const std::int64_t stop = GST_CLOCK_TIME_IS_VALID(segment->stop) ? std::int64_t(segment->stop / 100) : duration;
    pin->ApplySeek(std::int64_t(segment->start / 100), stop, segment->rate);
    segment->position = segment->start;
    return TRUE;
}

gboolean Query(GstBaseSrc* src, GstQuery* query)
{
    TBassSourceStream* pin = PinOf(src);
    if (pin && GST_QUERY_TYPE(query) == GST_QUERY_DURATION) {
        GstFormat format;
        gst_query_parse_duration(query, &format, nullptr);
        // Only a time-format duration of a non-live stream is answered; live streams report none,
        // and every other query goes to the base class.
        if (format != GST_FORMAT_TIME || pin->IsLive()) return FALSE;
        std::int64_t duration = 0;
        pin->GetDuration(&duration);
        gst_query_set_duration(query, GST_FORMAT_TIME, duration * 100);
        return TRUE;
    }
    return ParentSrc()->query(src, query);
}

gboolean Start(GstBaseSrc* src)
{
    if (TBassSourceStream* pin = PinOf(src)) pin->OnThreadStartPlay();
    return TRUE;
}

void ClassInit(gpointer klass, gpointer)
{
    // Kept so Query can hand unhandled queries to the base class.
    gParentClass = g_type_class_peek_parent(klass);
    auto* elementClass = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(elementClass, "Qx-Bass Source", "Source/Audio",
                                          "Decoded audio of files, tracker modules, MIDI and network streams", "Ondarix");
    GstCaps* caps = gst_caps_from_string("audio/x-raw, format=(string){ U8, S16LE, F32LE }, layout=(string)interleaved");
    gst_element_class_add_pad_template(elementClass, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, caps));
    gst_caps_unref(caps);
    auto* baseClass = GST_BASE_SRC_CLASS(klass);
    baseClass->get_caps = GetCaps;
    baseClass->is_seekable = IsSeekable;
    baseClass->do_seek = DoSeek;
    baseClass->query = Query;
    baseClass->start = Start;
    GST_PUSH_SRC_CLASS(klass)->create = Create;
}

void InstanceInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<TBassSourceElement*>(instance)->pin = nullptr;
    // Segments and seeks are in time, which DoSeek's unit conversion assumes.
    gst_base_src_set_format(GST_BASE_SRC(instance), GST_FORMAT_TIME);
}

GType BassSourceElementType()
{
    // Registered once; the static's initialisation is thread-safe.
    static const GType type = [] {
        const GTypeInfo info = {sizeof(TBassSourceElementClass), nullptr, nullptr, ClassInit, nullptr, nullptr,
                                sizeof(TBassSourceElement), 0, InstanceInit, nullptr};
        return g_type_register_static(GST_TYPE_PUSH_SRC, "TBassSourceStream", &info, GTypeFlags(0));
    }();
    return type;
}

} // namespace

GstElement* MakeBassSourceElement()
{
    // The factory is registered once per process; if that failed, every call returns null and the
    // filter has no element.
    static const bool registered = gst_element_register(nullptr, kBassSourceFactory, GST_RANK_NONE, BassSourceElementType());
    return registered ? gst_element_factory_make(kBassSourceFactory, nullptr) : nullptr;
}

void SetBassSourcePin(GstElement* element, TBassSourceStream* pin)
{
    // The object lock orders the pointer's change with other holders of the element's lock.
    GST_OBJECT_LOCK(element);
    reinterpret_cast<TBassSourceElement*>(element)->pin = pin;
    GST_OBJECT_UNLOCK(element);
}
