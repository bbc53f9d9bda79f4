/*
 * Builds a bin that decodes one stream: sink ghost, identity front, decoder, converter and, for
 * audio, a channel capsfilter and a volume element, with the src ghost aimed at the last of these.
 * The decoder is chosen and linked only in PrepareInput, from the first caps. Replace swaps it for
 * another whenever a caps event arrives that it refuses. Probes on the sink ghost answer
 * accept-caps queries for any decodable format and catch caps events. A probe on the converter
 * records the decoded format for the gain; fDecoderMutex guards the decoder and fGainMutex the
 * gain state.
 */
#include "platform/graph/decoder_filter.h"

#include "platform/graph/mix_gain.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcDecoder, "ondarix.graph.decoder")
}

TDecoderFilter::TDecoderFilter(const QUuid& classId, TFilterRole role, bool ffmpegOnly)
    : TGraphFilter(classId, role, gst_bin_new(nullptr)), fFfmpegOnly(ffmpegOnly)
{
    // It passes everything through and gives the sink ghost a fixed target while the decoder
    // behind it is swapped.
    fFront = gst_util::Make("identity");
    // Decoded frames leave in whatever layout the renderers downstream ask for.
    fConvert = gst_util::Make(role == TFilterRole::VideoDecoder ? "videoconvert" : "audioconvert");
    gst_bin_add_many(GST_BIN(Element()), fFront, fConvert, nullptr);
    // The converter stays the exit for video; audio moves the exit to the gain element below.
    fExit = fConvert;
    if (role == TFilterRole::AudioDecoder) {
        // The mixer's choice of channels; the converter mixes down (or up) to it.
        fMix = gst_util::Make("capsfilter");
        // The mix at the level it has before the converter's level-keeping scaling, when chosen.
        fGain = gst_util::Make("volume");
        gst_bin_add_many(GST_BIN(Element()), fMix, fGain, nullptr);
        gst_element_link_many(fConvert, fMix, fGain, nullptr);
        fExit = fGain;
        GstPad* convertSink = gst_element_get_static_pad(fConvert, "sink");
        // Caps that reach the converter describe the decoder's output, which UpdateGain needs.
        gst_pad_add_probe(convertSink, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, WatchDecodedFormat, this, nullptr);
        gst_object_unref(convertSink);
    }
    GstPad* frontSink = gst_element_get_static_pad(fFront, "sink");
    GstPad* sinkGhost = gst_ghost_pad_new("sink", frontSink);
    gst_object_unref(frontSink);
    // The ghost has no target yet, because nothing can be exposed until PrepareInput links a
    // decoder.
    fSrcGhost = gst_ghost_pad_new_no_target("src", GST_PAD_SRC);
    gst_element_add_pad(Element(), sinkGhost);
    gst_element_add_pad(Element(), fSrcGhost);
    AddPin(TPinDirection::Input, sinkGhost);
    AddPin(TPinDirection::Output, fSrcGhost);
    // Upstream asks whether a new format is acceptable before sending it: it is when some
    // decoder takes it, whatever the decoder in use takes.
    gst_pad_add_probe(sinkGhost, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, AnswerAcceptCaps, this, nullptr);
    gst_pad_add_probe(sinkGhost, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, WatchCaps, this, nullptr);
}

// Accept-caps is answered here and marked handled, so the query never reaches the current decoder;
// any other query passes on.
GstPadProbeReturn TDecoderFilter::AnswerAcceptCaps(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_ACCEPT_CAPS) return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_query_parse_accept_caps(query, &caps);
    GstElementFactory* factory = static_cast<TDecoderFilter*>(self)->FindFactory(caps);
    // The factory is only looked up, never instantiated, and its reference is dropped at once.
    gst_query_set_accept_caps_result(query, factory != nullptr);
    if (factory) gst_object_unref(factory);
    return GST_PAD_PROBE_HANDLED;
}

GstElement* TDecoderFilter::MakeDecoder(GstCaps* caps) const
{
    GstElementFactory* factory = FindFactory(caps);
    if (!factory) return nullptr;
    GstElement* decoder = gst_element_factory_create(factory, nullptr);
    gst_object_unref(factory);
    return decoder;
}

GstElementFactory* TDecoderFilter::FindFactory(GstCaps* caps) const
{
    // Null, ANY or empty caps name no format, so there is no decoder for them.
    if (!caps || gst_caps_is_any(caps) || gst_caps_is_empty(caps)) return nullptr;
    // Stored uncompressed (PCM tracks of MXF, WAV, Matroska): nothing to decode, it passes.
    if (gst_util::MediaTypeOf(caps) == (Role() == TFilterRole::VideoDecoder ? u"video/x-raw" : u"audio/x-raw"))
        return gst_element_factory_find("identity");
    const GstElementFactoryListType type = GST_ELEMENT_FACTORY_TYPE_DECODER |
        (Role() == TFilterRole::VideoDecoder ? GST_ELEMENT_FACTORY_TYPE_MEDIA_VIDEO : GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO);
    // Only decoder factories of the matching media kind with a rank of marginal or higher are
    // considered.
    GList* all = gst_element_factory_list_get_elements(type, GST_RANK_MARGINAL);
    // The filter keeps factories whose sink templates can take these caps, not only those that
    // cover all of them.
    GList* fitting = gst_element_factory_list_filter(all, caps, GST_PAD_SINK, FALSE);
    // The list is sorted highest rank first, so the loop takes the best-ranked decoder that fits.
    fitting = g_list_sort(fitting, gst_plugin_feature_rank_compare_func);
    GstElementFactory* found = nullptr;
    for (GList* item = fitting; item && !found; item = item->next) {
        auto* factory = GST_ELEMENT_FACTORY(item->data);
        // With fFfmpegOnly set, any factory whose name lacks the "avdec_" prefix is skipped.
        if (fFfmpegOnly && !g_str_has_prefix(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "avdec_")) continue;
        // A reference is taken because both lists are freed below, and the caller must unref it.
        found = GST_ELEMENT_FACTORY(gst_object_ref(factory));
    }
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    return found;
}

bool TDecoderFilter::PrepareInput(int index, GstCaps* caps)
{
    // Only the single input pin, index 0, can be prepared.
    if (index != 0) return false;
    std::lock_guard lock(fDecoderMutex);
    // Later calls keep the existing decoder; a change of format goes through WatchCaps instead.
    if (fDecoder) return true;
    fDecoder = MakeDecoder(caps);
    if (!fDecoder) return false;
    gst_bin_add(GST_BIN(Element()), fDecoder);
    // The decoder goes between the front and the converter, which the constructor left unlinked.
    gst_element_link_many(fFront, fDecoder, fConvert, nullptr);
    GstPad* src = gst_element_get_static_pad(fExit, "src");
    // The ghost now exposes the last element: the volume for audio, the converter for video.
    gst_ghost_pad_set_target(GST_GHOST_PAD(fSrcGhost), src);
    gst_object_unref(src);
    // States are synced from the converter side back to the front, so elements downstream run
    // before data from upstream reaches them.
    if (fMix) gst_element_sync_state_with_parent(fMix);
    gst_element_sync_state_with_parent(fConvert);
    gst_element_sync_state_with_parent(fDecoder);
    gst_element_sync_state_with_parent(fFront);
    return true;
}

GstPadProbeReturn TDecoderFilter::WatchCaps(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // Only caps events matter here, and this probe sees them before the front and the decoder do.
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
    auto* filter = static_cast<TDecoderFilter*>(self);
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    std::lock_guard lock(filter->fDecoderMutex);
    // Before PrepareInput there is no decoder to check, so the caps pass on.
    if (!filter->fDecoder) return GST_PAD_PROBE_OK;
    GstPad* decoderSink = gst_element_get_static_pad(filter->fDecoder, "sink");
    // The current decoder is asked directly, so the question does not reach AnswerAcceptCaps,
    // which sits on the ghost.
    const bool accepted = gst_pad_query_accept_caps(decoderSink, caps);
    gst_object_unref(decoderSink);
    // Replace runs while the probe holds the event, so the new decoder is the first to see these
    // caps.
    if (!accepted) filter->Replace(caps);
    return GST_PAD_PROBE_OK;
}

void TDecoderFilter::Replace(GstCaps* caps)
{
    // Runs on the streaming thread that carries the new format, before it reaches the decoder,
    // under fDecoderMutex.
    GstElement* next = MakeDecoder(caps);
    // With no substitute, the old decoder stays in place and receives the caps it refused.
    if (!next) {
        qCWarning(lcDecoder) << "no decoder for the new format; the stream stops";
        return;
    }
    GstElement* old = fDecoder;
    // The old decoder is unlinked and stopped before removal, so it leaves the data path torn
    // down; removing it from the bin drops the bin's reference.
    gst_element_unlink_many(fFront, old, fConvert, nullptr);
    gst_element_set_state(old, GST_STATE_NULL);
    gst_bin_remove(GST_BIN(Element()), old);
    gst_bin_add(GST_BIN(Element()), next);
    gst_element_link_many(fFront, next, fConvert, nullptr);
    // The new decoder is brought to the bin's state before the held caps event goes on into it.
    gst_element_sync_state_with_parent(next);
    fDecoder = next;
}

QString TDecoderFilter::DecoderName() const
{
    std::lock_guard lock(fDecoderMutex);
    if (!fDecoder) return {};
    // The name is empty before a decoder exists, and raw input shows as identity.
    return QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(gst_element_get_factory(fDecoder))));
}

bool TDecoderFilter::LimitOutput(const GstCaps* accepted)
{
    // Only audio decoders have a mix stage, so video returns false.
    if (!fMix || !accepted) return false;
    // A copy of the caps is kept, and the current channel choice is applied again under the new
    // limit.
    fLimit = std::shared_ptr<GstCaps>(gst_caps_copy(accepted), gst_caps_unref);
    return SetOutputChannels(fOutputChannels);
}

bool TDecoderFilter::SetOutputChannels(int channels)
{
    // 0 lifts the channel constraint, and only 1 or 2 can be forced.
    if (!fMix || channels < 0 || channels > 2) return false;
    // Example: 2 channels under a limit of rate 48000 give audio/x-raw with channels 2 and rate
    // 48000.
    GstCaps* caps = channels == 0 ? gst_caps_new_any() : gst_caps_new_simple("audio/x-raw", "channels", G_TYPE_INT, channels, nullptr);
    if (fLimit) {
        GstCaps* limited = gst_caps_intersect(caps, fLimit.get());
        gst_caps_unref(caps);
        caps = limited;
    }
    // The new caps ask upstream to negotiate again: the running stream changes at its next buffer.
    g_object_set(fMix, "caps", caps, nullptr);
    gst_caps_unref(caps);
    fOutputChannels = channels;
    UpdateGain();
    return true;
}

bool TDecoderFilter::SetNormalised(bool normalised)
{
    if (!fGain) return false;
    fNormalised = normalised;
    UpdateGain();
    return true;
}

GstPadProbeReturn TDecoderFilter::WatchDecodedFormat(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return GST_PAD_PROBE_OK;
    auto* filter = static_cast<TDecoderFilter*>(self);
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    {
        std::lock_guard lock(filter->fGainMutex);
        // This is false when the caps do not parse as audio, and UpdateGain then falls back to
        // 1.0.
        filter->fDecodedKnown = gst_audio_info_from_caps(&filter->fDecoded, caps);
    }
    filter->UpdateGain();
    return GST_PAD_PROBE_OK;
}

void TDecoderFilter::UpdateGain()
{
    std::lock_guard lock(fGainMutex);
    const int channels = fOutputChannels;
    // The gain stays at 1.0 when normalisation is on, no channel count is forced or the decoded
    // format is unknown.
    const double gain = !fNormalised && channels > 0 && fDecodedKnown ? UnnormalisedMixGain(fDecoded, channels) : 1.0;
    // The volume element takes a new level at its next buffer, from any thread.
    g_object_set(fGain, "volume", gain, nullptr);
}
