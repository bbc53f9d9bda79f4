#include "platform/graph/decoder_filter.h"

#include <QString>

TDecoderFilter::TDecoderFilter(const QUuid& classId, TFilterRole role, bool ffmpegOnly)
    : TGraphFilter(classId, role, gst_bin_new(nullptr)), fFfmpegOnly(ffmpegOnly)
{
    fSinkGhost = gst_ghost_pad_new_no_target("sink", GST_PAD_SINK);
    fSrcGhost = gst_ghost_pad_new_no_target("src", GST_PAD_SRC);
    gst_element_add_pad(Element(), fSinkGhost);
    gst_element_add_pad(Element(), fSrcGhost);
    AddPin(TPinDirection::Input, fSinkGhost);
    AddPin(TPinDirection::Output, fSrcGhost);
}

bool TDecoderFilter::PrepareInput(int index, GstCaps* caps)
{
    if (index != 0 || fDecoder || !caps) return index == 0 && fDecoder;
    const GstElementFactoryListType type = GST_ELEMENT_FACTORY_TYPE_DECODER |
        (Role() == TFilterRole::VideoDecoder ? GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO : GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO);
    GList* all = gst_element_factory_list_get_elements(type, GST_RANK_MARGINAL);
    GList* fitting = gst_element_factory_list_filter(all, caps, GST_PAD_SINK, FALSE);
    fitting = g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
    for (GList* item = fitting; item && !fDecoder; item = item->next) {
        auto* factory = GST_ELEMENT_FACTORY(item->data);
        const char* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
        if (fFfmpegOnly && !g_str_has_prefix(name, "avdec_")) continue;
        fDecoder = gst_element_factory_create(factory, nullptr);
    }
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    if (!fDecoder) return false;

    // Decoded frames leave in whatever layout the renderers downstream ask for.
    GstElement* convert = gst_element_factory_make(Role() == TFilterRole::VideoDecoder ? "videoconvert" : "audioconvert", nullptr);
    gst_bin_add_many(GST_BIN(Element()), fDecoder, convert, nullptr);
    gst_element_link(fDecoder, convert);
    GstPad* sink = gst_element_get_static_pad(fDecoder, "sink");
    GstPad* src = gst_element_get_static_pad(convert, "src");
    gst_ghost_pad_set_target(GST_GHOST_PAD(fSinkGhost), sink);
    gst_ghost_pad_set_target(GST_GHOST_PAD(fSrcGhost), src);
    gst_object_unref(sink);
    gst_object_unref(src);
    gst_element_sync_state_with_parent(convert);
    gst_element_sync_state_with_parent(fDecoder);
    return true;
}

QString TDecoderFilter::DecoderName() const
{
    if (!fDecoder) return {};
    return QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(gst_element_get_factory(fDecoder))));
}
