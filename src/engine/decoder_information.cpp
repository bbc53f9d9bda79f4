/*
 * Builds text about the decoders of a GStreamer-based media graph. The audio hint reads the fixed
 * caps on the audio renderer's input pin into a TAudioOutputFormat, then walks back from the
 * renderer or the DSP filter to the filter feeding it. VideoDecoderName makes the same walk from
 * the video renderer or the subtitle filter. Upstream resolves a filter's first input pin to the
 * graph filter that owns the peer output pin.
 */
#include "engine/decoder_information.h"

#include "engine/audio_processing_filter.h"
#include "platform/graph/decoder_filter.h"
#include "platform/graph/filter_class_ids.h"
#include "platform/graph/media_graph.h"

#include <gst/audio/audio.h>

namespace {

TAudioOutputFormat FormatOf(GstCaps* caps)
{
    TAudioOutputFormat format;
    const QString type = gst_util::MediaTypeOf(caps);
    GstAudioInfo info;
    // Raw PCM fills every field from GstAudioInfo and returns before the passthrough flags, so raw
    // audio is never marked SPDIF or DTS.
    if (type == u"audio/x-raw" && gst_audio_info_from_caps(&info, caps)) {
        format.rate = GST_AUDIO_INFO_RATE(&info);
        format.channels = GST_AUDIO_INFO_CHANNELS(&info);
        format.bits = GST_AUDIO_INFO_WIDTH(&info);
        format.isFloat = GST_AUDIO_FORMAT_INFO_IS_FLOAT(info.finfo);
        return format;
    }
    // For compressed caps, only rate and channels are read; bits stays 0, and a field missing from
    // the structure keeps its 0 because gst_structure_get_int leaves it unset.
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    gst_structure_get_int(s, "rate", &format.rate);
    gst_structure_get_int(s, "channels", &format.channels);
    format.spdif = type == u"audio/x-ac3" || type == u"audio/x-eac3";
    format.dts = type == u"audio/x-dts";
    return format;
}

// The graph filter an input pin is connected to.
const TGraphFilter* Upstream(const TMediaGraph& graph, const TGraphFilter& filter)
{
    GstPad* pin = filter.Pin(TPinDirection::Input, 0);
    // gst_pad_get_peer returns a reference, which is released after the search; the peer is only
    // compared as a pointer.
    GstPad* peer = pin ? gst_pad_get_peer(pin) : nullptr;
    if (!peer) return nullptr;
    const TGraphFilter* found = nullptr;
    for (const auto& entry : graph.Filters())
        for (int i = 0; !found && i < entry.filter->PinCount(TPinDirection::Output); ++i)
            if (entry.filter->Pin(TPinDirection::Output, i) == peer) found = entry.filter;
    gst_object_unref(peer);
    return found;
}

} // namespace

QString AudioDecoderHint(const QString& decoder, const QString& input, const TAudioOutputFormat& output)
{
    const QString number = output.isFloat ? QStringLiteral("Float") : QStringLiteral("Integer");
    // SPDIF is checked before DTS, so when both flags are set only " - SPDIF" appears.
    const QString suffix = output.spdif ? QStringLiteral(" - SPDIF") : output.dts ? QStringLiteral(" - DTS") : QString();
    QString hint = QStringLiteral("Audio Decoder: ") + decoder + QStringLiteral("\r\n");
    if (!input.isEmpty()) hint += QStringLiteral("Input: ") + input + QStringLiteral("\r\n");
    // A stereo AC-3 passthrough reads "Output: PCM, 48000Hz - 0 Bit Integer - 2 Channels - SPDIF",
    // since bits stays 0 for compressed caps; a single channel gets "Channel" without the "s".
    return hint + QStringLiteral("Output: PCM, %1Hz - %2 Bit %3 - %4 Channel%5%6")
                      .arg(output.rate)
                      .arg(output.bits)
                      .arg(number)
                      .arg(output.channels)
                      .arg(output.channels >= 2 ? QStringLiteral("s") : QString(), suffix);
}

QString BuildAudioDecoderHint(const TMediaGraph& graph, const QString& input)
{
    const TGraphFilter* renderer = graph.FindFilter(filter_class::kAudioRenderer);
    if (!renderer || !renderer->HasConnectedPin()) return {};
    // The caps returned here are released on each path with gst_caps_unref.
    GstCaps* caps = renderer->PinCaps(TPinDirection::Input, 0);
    if (!caps) return {};
    // Before the first buffers the pin offers every format it could take, which is no format.
    if (!gst_caps_is_fixed(caps)) {
        gst_caps_unref(caps);
        return {};
    }
    const TAudioOutputFormat output = FormatOf(caps);
    gst_caps_unref(caps);
    QString decoder;
    for (const auto& entry : graph.Filters()) {
        // Both the renderer and the DSP filter are tried; when the renderer's source is the DSP
        // filter, its name is skipped and the DSP filter's own source gives the decoder.
        if (entry.filter->ClassId() != filter_class::kAudioRenderer && entry.filter->ClassId() != dsp_filter_ids::kClass) continue;
        const TGraphFilter* source = Upstream(graph, *entry.filter);
        // With no source found, `decoder` stays empty and the first line reads "Audio Decoder: "
        // alone.
        if (source && graph.FilterName(source) != kDSPFilterName) {
            decoder = graph.FilterName(source);
            break;
        }
    }
    return AudioDecoderHint(decoder, input, output);
}

QString VideoDecoderName(const TMediaGraph& graph)
{
    for (const auto& entry : graph.Filters()) {
        if (entry.filter->ClassId() != filter_class::kVideoRenderer && entry.filter->ClassId() != filter_class::kSubtitleFilter) continue;
        const TGraphFilter* source = Upstream(graph, *entry.filter);
        // A subtitle filter in front of the video renderer is passed over, so the name comes from
        // the filter feeding the subtitle filter.
        if (!source || source->ClassId() == filter_class::kSubtitleFilter) continue;
        QString name = graph.FilterName(source);
        // The inner name is added only when the source is a TDecoderFilter and has exactly this
        // name.
        if (const auto* decoder = dynamic_cast<const TDecoderFilter*>(source); decoder && name == u"LAV Video Decoder")
            name += QStringLiteral(" [") + decoder->DecoderName() + QStringLiteral("]");
        return name;
    }
    return {};
}
