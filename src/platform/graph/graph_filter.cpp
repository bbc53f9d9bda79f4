/*
 * Wraps one GStreamer element as a graph filter holding its pads in two lists, one per direction.
 * The index order of each list is the order AddPin was called in. Pin, PinCount, PinCaps and
 * HasConnectedPin read those lists, and the virtual hooks default to taking any input and
 * answering no interface. The gst_util helpers make elements with a logged warning, read a pad's
 * caps and name a media type.
 */
#include "platform/graph/graph_filter.h"

#include <QLoggingCategory>
#include <QString>

namespace {
Q_LOGGING_CATEGORY(lcFilter, "ondarix.graph")
}

// gst_object_ref_sink turns a floating reference into the one the filter holds; on an element
// already sunk it adds a reference.
TGraphFilter::TGraphFilter(const QUuid& classId, TFilterRole role, GstElement* element)
    : fClassId(classId), fRole(role), fElement(GST_ELEMENT(gst_object_ref_sink(element)))
{
}

TGraphFilter::~TGraphFilter() = default;

int TGraphFilter::PinCount(TPinDirection direction) const
{
    return int((direction == TPinDirection::Input ? fInputs : fOutputs).size());
}

GstPad* TGraphFilter::Pin(TPinDirection direction, int index) const
{
    const auto& pins = direction == TPinDirection::Input ? fInputs : fOutputs;
    // Negative or past-the-end indices give null; the pad returned carries no reference of its
    // own.
    return index >= 0 && size_t(index) < pins.size() ? pins[size_t(index)].get() : nullptr;
}

bool TGraphFilter::HasConnectedPin() const
{
    for (const auto* pins : {&fInputs, &fOutputs})
        for (const auto& pad : *pins)
            if (gst_pad_is_linked(pad.get())) return true;
    return false;
}

GstCaps* TGraphFilter::PinCaps(TPinDirection direction, int index) const
{
    GstPad* pad = Pin(direction, index);
    return pad ? gst_util::CapsOf(pad) : nullptr;
}

bool TGraphFilter::PrepareInput(int, GstCaps*) { return true; }

void* TGraphFilter::QueryInterface(const QUuid&) { return nullptr; }

void TGraphFilter::AddPin(TPinDirection direction, GstPad* pad)
{
    (direction == TPinDirection::Input ? fInputs : fOutputs).push_back(TGstPtr<GstPad>::Ref(pad));
}

namespace gst_util {

GstElement* Make(const char* factory, const char* name)
{
    GstElement* element = gst_element_factory_make(factory, name);
    if (!element) qCWarning(lcFilter) << "element not available:" << factory;
    return element;
}

GstCaps* CapsOf(GstPad* pad)
{
    GstCaps* caps = gst_pad_get_current_caps(pad);
    // Current caps exist once the pad is negotiated; before that the query with no filter says
    // what it can take.
    return caps ? caps : gst_pad_query_caps(pad, nullptr);
}

QString MediaTypeOf(const GstCaps* caps)
{
    // Only the first structure names the type.
    if (!caps || gst_caps_get_size(caps) == 0 || gst_caps_is_any(caps)) return {};
    return QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
}

} // namespace gst_util
