/*
 * Wraps one GStreamer element as a graph filter, turning each of its pads into a pin at
 * construction. Also builds the subtitle overlay filter from such an element.
 */
#include "platform/graph/element_filter.h"

#include "platform/graph/filter_class_ids.h"


TElementFilter::TElementFilter(const QUuid& classId, TFilterRole role, GstElement* element, TInterfaceResolver interfaces)
    : TGraphFilter(classId, role, element), fInterfaces(std::move(interfaces))
{
    // Only pads present at this point become pins: sink pads are inputs and all others are
    // outputs.
    GstIterator* pads = gst_element_iterate_pads(Element());
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
        auto* pad = GST_PAD(g_value_get_object(&item));
        AddPin(GST_PAD_DIRECTION(pad) == GST_PAD_SINK ? TPinDirection::Input : TPinDirection::Output, pad);
        // Dropping the held pad reference lets the value take the next item.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
}

void* TElementFilter::QueryInterface(const QUuid& iid) { return fInterfaces ? fInterfaces(iid) : nullptr; }

std::unique_ptr<TElementFilter> MakeSubtitleFilter()
{
    GstElement* overlay = gst_util::Make("subtitleoverlay");
    if (!overlay) return nullptr;
    // No resolver is passed, so QueryInterface answers null for every id.
    return std::make_unique<TElementFilter>(filter_class::kSubtitleFilter, TFilterRole::Subtitle, overlay);
}
