/*
 * Wraps one file in a bin with one output ghost pad per stream kind (video, audio, subtitle), each
 * fed by an input-selector that picks among that kind's streams. Load builds either the MP4 audio
 * source from the file's own frame table or a filesrc feeding parsebin or decodebin, then blocks
 * until the streams are complete, an error arrives or a timeout passes. Parser callbacks, pad
 * probes and bus messages change the shared state under fMutex and wake the waiting thread through
 * fChanged. Each stream's buffers stay blocked until Starting removes the probes, while events
 * pass at once. Stream indices past the real streams stand for chapter editions.
 */
#include "platform/graph/splitter_filter.h"

#include "platform/graph/filter_class_ids.h"
#include "platform/graph/mp3_encoder_padding.h"
#include "platform/graph/mp4_audio_source.h"
#include "platform/store/local_name.h"

#include <QLoggingCategory>
#include <chrono>

namespace {

Q_LOGGING_CATEGORY(lcSplitter, "ondarix.graph.splitter")

// Longest wait for a file's streams to show; a readable local file shows them in milliseconds.
constexpr auto kLoadTimeout = std::chrono::seconds(10);
// Formats without a stream collection: streams that have not shown by then are not coming.
constexpr auto kSettleTime = std::chrono::milliseconds(1500);

// Both arrays are indexed by the stream kind's integer value, and the kind loops run 0 to 2 over
// them, so their order must follow TStreamKind's.
constexpr const char* kPinNames[] = {"video", "audio", "subtitle"};
constexpr const char* kPrefixes[] = {"V: ", "A: ", "S: "};

// Subtitle types are tested first because some of them, such as video/x-dvd-subpicture, start with
// "video/" and would otherwise be taken for video. Any other type gives nullopt, and AddStream
// then sends that stream to a fakesink.
std::optional<TStreamKind> KindOf(const QString& type)
{
    static const QStringList kSubtitleTypes{"video/x-dvd-subpicture", "subpicture/x-pgs", "subpicture/x-dvb",
                                            "application/x-ass", "application/x-ssa", "application/x-subtitle",
                                            "application/x-subtitle-vtt", "subtitle/x-kate"};
    if (type.startsWith(u"text/") || kSubtitleTypes.contains(type)) return TStreamKind::Subtitle;
    if (type.startsWith(u"video/")) return TStreamKind::Video;
    if (type.startsWith(u"audio/")) return TStreamKind::Audio;
    return std::nullopt;
}

// Gives an empty string when there is no tag list or the tag is absent; the GLib copy is freed
// once converted.
QString TagString(const GstTagList* tags, const char* tag)
{
    gchar* value = nullptr;
    if (!tags || !gst_tag_list_get_string(tags, tag, &value)) return {};
    QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// Installed by Starting on the selector of a pin with no peer: its buffers are thrown away, so
// upstream keeps flowing.
GstPadProbeReturn DropData(GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }

} // namespace

// Parse mode keeps streams compressed through parsebin under the splitter's class id; otherwise
// decodebin decodes them under the file source's id.
TSplitterFilter::TSplitterFilter(TMode mode)
    : TGraphFilter(mode == TMode::Parse ? filter_class::kSplitterSource : filter_class::kFileSource, TFilterRole::Source,
                   gst_bin_new(nullptr)),
      fMode(mode)
{
}

TSplitterFilter::~TSplitterFilter()
{
    // Only the parsebin/decodebin path connects signals; disconnecting stops pad-added and
    // no-more-pads from calling into a destroyed filter.
    if (fParser) g_signal_handlers_disconnect_by_data(fParser, this);
}

HResult TSplitterFilter::Load(const QString& fileName)
{
    if (fSource) return hr::VFW_E_ALREADY_CONNECTED;
    if (!IsLocalFile(fileName)) return hr::E_FILE_NOT_FOUND;
    fFileName = fileName;
    // The MP4 demuxer loses an M4A's last frame and keeps a priming sample: its frames are
    // sent from the file's own table instead.
    const auto mp4Audio = fMode == TMode::Parse ? TMp4AudioTrack::Read(fileName) : std::nullopt;
    if (mp4Audio) {
        // The track is shared between the source that sends its frames and the stream description
        // built from it.
        auto track = std::make_shared<const TMp4AudioTrack>(*mp4Audio);
        fSource = MakeMp4AudioSource(fileName, track);
        if (!fSource) return hr::E_FAIL;
        gst_bin_add(GST_BIN(Element()), fSource);
        GstPad* frames = gst_element_get_static_pad(fSource, "src");
        TGstPtr<GstStream> stream(Mp4AudioStream(*track));
        AddStream(frames, stream.get());
        gst_object_unref(frames);
        {
            std::lock_guard lock(fMutex);
            // The single stream is known in advance, so StreamsComplete only waits for its format
            // and first buffer.
            fExpectedStreams = 1;
            fNoMorePads = true;
        }
        gst_element_sync_state_with_parent(fSource);
    } else {
        fSource = gst_util::Make("filesrc");
        fParser = gst_util::Make(fMode == TMode::Parse ? "parsebin" : "decodebin");
        if (!fSource || !fParser) return hr::E_FAIL;
        g_object_set(fSource, "location", LocalNameBytes(fileName).constData(), nullptr);
        gst_bin_add_many(GST_BIN(Element()), fSource, fParser, nullptr);
        // The parser is linked and brought up before the source that feeds it.
        gst_element_link(fSource, fParser);
        g_signal_connect(fParser, "pad-added", G_CALLBACK(&TSplitterFilter::PadAdded), this);
        g_signal_connect(fParser, "no-more-pads", G_CALLBACK(&TSplitterFilter::NoMorePads), this);
        gst_element_sync_state_with_parent(fParser);
        gst_element_sync_state_with_parent(fSource);
    }

    // Waits until the earlier of the deadline and the settle time after the last new stream. For
    // example, with no stream collection, streams that show at 0.2 s and 0.4 s end the wait at 1.9
    // s if nothing else comes; with a collection the loop runs until the count is reached, an
    // error is posted, or 10 s pass.
    std::unique_lock lock(fMutex);
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    auto lastChange = std::chrono::steady_clock::now();
    size_t seen = 0;
    while (fError.isEmpty() && !StreamsComplete()) {
        const auto wakeAt = std::min(deadline, lastChange + kSettleTime);
        if (fChanged.wait_until(lock, wakeAt) == std::cv_status::timeout) {
            const auto now = std::chrono::steady_clock::now();
            // The settle rule applies only when some stream exists and no collection has given a
            // count (the count is negative then).
            if (!fStreams.empty() && fExpectedStreams < 0 && now >= lastChange + kSettleTime) break;
            if (now >= deadline) break;
        }
        // Only a change in the number of streams restarts the settle time; wakeups for events,
        // caps or errors do not.
        if (fStreams.size() != seen) {
            seen = fStreams.size();
            lastChange = std::chrono::steady_clock::now();
        }
    }
    // A posted error outranks any streams found; a wait that ends with no streams at all gives
    // unsupported stream instead.
    if (!fError.isEmpty()) {
        qCInfo(lcSplitter).noquote() << (fMode == TMode::Parse ? "cannot split" : "cannot decode") << fileName << ":" << fError;
        return hr::VFW_E_UNKNOWN_FILE_TYPE;
    }
    if (fStreams.empty()) return hr::VFW_E_UNSUPPORTED_STREAM;
    // Output pins exist only for kinds that got a selector, added in the order video, audio,
    // subtitle.
    for (int kind = 0; kind < 3; ++kind) {
        if (!fSelectors[size_t(kind)]) continue;
        GstPad* pin = gst_element_get_static_pad(Element(), kPinNames[kind]);
        AddPin(TPinDirection::Output, pin);
        gst_object_unref(pin);
    }
    // From here on OnBusMessage no longer reports errors as handled.
    fOpened = true;
    return hr::S_OK;
}

bool TSplitterFilter::StreamsComplete() const
{
    // Before no-more-pads the set counts only against a known positive count: a collection of 3
    // with 2 streams so far is not complete.
    if (!fNoMorePads && (fExpectedStreams <= 0 || int(fStreams.size()) < fExpectedStreams)) return false;
    // Every stream must know its format; audio and video must also have their first buffer
    // waiting, so chapters and tags sent ahead of it are known. Subtitles are sparse: their first
    // cue may be minutes in, so their format is enough.
    for (const TStream& s : fStreams) {
        if (!gst_pad_has_current_caps(s.parserPad.get())) return false;
        // primed->done is set by HoldData once the stream's first buffer reaches its block probe.
        if (s.kind != TStreamKind::Subtitle && !s.primed->done) return false;
    }
    return true;
}

void TSplitterFilter::PadAdded(GstElement*, GstPad* pad, gpointer self) { static_cast<TSplitterFilter*>(self)->AddStream(pad); }

void TSplitterFilter::NoMorePads(GstElement*, gpointer self)
{
    auto* splitter = static_cast<TSplitterFilter*>(self);
    std::lock_guard lock(splitter->fMutex);
    splitter->fNoMorePads = true;
    splitter->fChanged.notify_all();
}

void TSplitterFilter::AddStream(GstPad* pad, GstStream* info)
{
    GstBin* bin = GST_BIN(Element());
    GstCaps* caps = gst_util::CapsOf(pad);
    const QString type = gst_util::MediaTypeOf(caps);
    // Its format may not be fixed yet: the frame itself tells the layer.
    int mpegVersion = 0;
    // An mpegversion of 1 marks MPEG-1/2 layer audio such as MP3, as opposed to AAC's other
    // versions.
    const bool mpegAudio = type == u"audio/mpeg" && gst_structure_get_int(gst_caps_get_structure(caps, 0), "mpegversion", &mpegVersion) && mpegVersion == 1;
    if (caps) gst_caps_unref(caps);
    const auto kind = KindOf(type);
    // FFmpeg's MP3 files declare their encoder delay and padding where the parser does not look.
    if (mpegAudio && fMode == TMode::Parse)
        if (const auto padding = TMp3EncoderPadding::Read(fFileName)) TrimMp3EncoderPadding(pad, *padding);
    if (!kind) {
        // A stream we cannot use still must not stop the others with "not linked".
        GstElement* sink = gst_util::Make("fakesink");
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        gst_bin_add(bin, sink);
        gst_element_sync_state_with_parent(sink);
        GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
        gst_pad_link(pad, sinkPad);
        gst_object_unref(sinkPad);
        return;
    }

    // Adding and starting elements posts bus messages on this thread, which reach OnBusMessage:
    // the elements are built under their own lock, and fMutex is taken only to publish.
    std::lock_guard build(fBuildMutex);
    // Each stream gets its own queue, so one stream's data can wait without holding up the
    // parser's other pads.
    GstElement* queue = gst_util::Make("queue");
    // A subtitle stream is sparse, and the subtitle filter holds a cue back until the picture has
    // passed the one before (a cue may run for minutes over the next ones). A bounded queue would
    // fill meanwhile and stop the parser, and with it the video that frees the cue: the graph
    // would stand still. Subtitle data is small; its queue never counts as full.
    if (*kind == TStreamKind::Subtitle) g_object_set(queue, "max-size-buffers", 0U, "max-size-bytes", 0U, "max-size-time", guint64(0), nullptr);
    gst_bin_add(bin, queue);
    gst_element_sync_state_with_parent(queue);
    GstPad* queueSink = gst_element_get_static_pad(queue, "sink");
    gst_pad_link(pad, queueSink);
    gst_object_unref(queueSink);

    GstElement* selector = fSelectors[size_t(*kind)];
    // The first stream of a kind creates that kind's selector and the ghost pad named after it;
    // fMutex guards only the publishing of the pointer.
    if (!selector) {
        selector = gst_util::Make("input-selector");
        gst_bin_add(bin, selector);
        gst_element_sync_state_with_parent(selector);
        GstPad* selectorSrc = gst_element_get_static_pad(selector, "src");
        GstPad* ghost = gst_ghost_pad_new(kPinNames[int(*kind)], selectorSrc);
        gst_object_unref(selectorSrc);
        gst_pad_set_active(ghost, TRUE);
        gst_element_add_pad(Element(), ghost);
        std::lock_guard lock(fMutex);
        fSelectors[size_t(*kind)] = selector;
    }
    // The stream keeps the requested selector pad and the queue's source pad; TGstPtr takes both
    // references.
    GstPad* selectorSink = gst_element_request_pad_simple(selector, "sink_%u");
    GstPad* queueSrc = gst_element_get_static_pad(queue, "src");
    gst_pad_link(queueSrc, selectorSink);

    // The stream's description comes from the MP4 source's stream when given, otherwise from the
    // pad; blockProbe starts at 0 and TPrimed points back to this filter for HoldData.
    TStream stream{*kind, TGstPtr<GstPad>::Ref(pad), TGstPtr<GstPad>(selectorSink), TGstPtr<GstPad>(queueSrc), 0,
                   info ? TGstPtr<GstStream>::Ref(info) : TGstPtr<GstStream>(gst_pad_get_stream(pad)), std::make_unique<TPrimed>(this)};
    // Buffers wait until the graph runs; events pass, so every pin knows its format at once.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, WatchEvents, this, nullptr);
    // The kind's first stream is enabled until one flagged as the default comes along.
    const bool preferred = stream.info && (gst_stream_get_stream_flags(stream.info.get()) & GST_STREAM_FLAG_SELECT);
    // active-pad hands back a reference, dropped below.
    GstPad* active = nullptr;
    g_object_get(selector, "active-pad", &active, nullptr);
    // A flagged stream takes over even from an earlier flagged one, so the last default stream of
    // a kind ends up enabled.
    if (!active || preferred) g_object_set(selector, "active-pad", selectorSink, nullptr);
    if (active) gst_object_unref(active);
    std::lock_guard lock(fMutex);
    // Streams that appear after Starting are not held: their data flows at once.
    if (!fStarted)
        stream.blockProbe = gst_pad_add_probe(queueSrc, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                                              HoldData, stream.primed.get(), nullptr);
    fStreams.push_back(std::move(stream));
    fChanged.notify_all();
}

// The probe returns OK without removing itself, so the pad stays blocked on that buffer until
// Starting removes the probe.
GstPadProbeReturn TSplitterFilter::HoldData(GstPad*, GstPadProbeInfo*, gpointer primed)
{
    // The stream's first buffer is here: every event before it (format, chapters) has passed.
    auto* flag = static_cast<TPrimed*>(primed);
    std::lock_guard lock(flag->owner->fMutex);
    flag->done = true;
    flag->owner->fChanged.notify_all();
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn TSplitterFilter::WatchEvents(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    auto* splitter = static_cast<TSplitterFilter*>(self);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // The first table of contents wins, by the same rule as the bus message in OnBusMessage.
    if (GST_EVENT_TYPE(event) == GST_EVENT_TOC) {
        GstToc* toc = nullptr;
        gst_event_parse_toc(event, &toc, nullptr);
        std::lock_guard lock(splitter->fMutex);
        if (toc && splitter->fChapters.EditionCount() == 0) splitter->fChapters.Read(toc);
        if (toc) gst_toc_unref(toc);
    }
    std::lock_guard lock(splitter->fMutex);
    splitter->fChanged.notify_all();
    return GST_PAD_PROBE_OK;
}

// Joins title, [language] and (codec) with spaces: tags "Commentary", "eng", "AAC" give "A:
// Commentary [eng] (AAC)". Without any tag the media type stands in, for example "A: audio/mpeg".
QString TSplitterFilter::Describe(const TStream& stream)
{
    QString description;
    if (stream.info) {
        const GstTagList* tags = gst_stream_get_tags(stream.info.get());
        const QString title = TagString(tags, GST_TAG_TITLE);
        const QString language = TagString(tags, GST_TAG_LANGUAGE_CODE);
        const QString codec = TagString(tags, stream.kind == TStreamKind::Video ? GST_TAG_VIDEO_CODEC
                                              : stream.kind == TStreamKind::Audio ? GST_TAG_AUDIO_CODEC
                                                                                  : GST_TAG_SUBTITLE_CODEC);
        for (const QString& part : {title, language.isEmpty() ? QString() : u'[' + language + u']',
                                    codec.isEmpty() ? QString() : u'(' + codec + u')'})
            if (!part.isEmpty()) description += (description.isEmpty() ? QString() : QStringLiteral(" ")) + part;
    }
    if (description.isEmpty()) {
        GstCaps* caps = gst_util::CapsOf(stream.parserPad.get());
        description = gst_util::MediaTypeOf(caps);
        if (caps) gst_caps_unref(caps);
    }
    return QString::fromLatin1(kPrefixes[int(stream.kind)]) + description;
}

bool TSplitterFilter::OnBusMessage(GstMessage* message)
{
    // Messages from outside this bin are left to other filters.
    if (!gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(Element()))) return false;
    std::lock_guard lock(fMutex);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STREAM_COLLECTION) {
        GstStreamCollection* collection = nullptr;
        gst_message_parse_stream_collection(message, &collection);
        if (collection) {
            // A collection gives the number of streams to expect, which StreamsComplete checks
            // against.
            fExpectedStreams = int(gst_stream_collection_get_size(collection));
            gst_object_unref(collection);
        }
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_TOC) {
        GstToc* toc = nullptr;
        gst_message_parse_toc(message, &toc, nullptr);
        if (toc) {
            if (fChapters.EditionCount() == 0) fChapters.Read(toc);
            gst_toc_unref(toc);
        }
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && fError.isEmpty()) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        fError = error ? QString::fromUtf8(error->message) : QStringLiteral("error");
        if (error) g_error_free(error);
    }
    // Every message wakes Load's wait, so it rechecks its conditions; errors count as handled only
    // while Load is still waiting.
    fChanged.notify_all();
    return GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && !fOpened;
}

// A stable sort groups streams by kind and keeps arrival order within a kind: arrivals audio,
// video, audio give the order 1, 0, 2.
std::vector<size_t> TSplitterFilter::OrderedStreams() const
{
    std::vector<size_t> order(fStreams.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fStreams[a].kind < fStreams[b].kind; });
    return order;
}

int TSplitterFilter::StreamCount() const
{
    std::lock_guard lock(fMutex);
    return int(fStreams.size()) + ListedEditions();
}

TSplitterFilter::TStreamInfo TSplitterFilter::StreamInfo(int index) const
{
    std::lock_guard lock(fMutex);
    if (index < 0) return {};
    // Indices past the streams are editions: with 3 streams, index 4 is edition 1, listed as "E:
    // Edition 2".
    if (size_t(index) >= fStreams.size()) {
        const int edition = index - int(fStreams.size());
        if (edition >= ListedEditions()) return {};
        return {TStreamKind::Edition, {}, QStringLiteral("E: Edition %1").arg(edition + 1), edition == fChapters.CurrentEdition()};
    }
    // Going through OrderedStreams makes the index match the order StreamCount and EnableStream
    // use; a stream's kind always has a selector, since adding the stream made one.
    const TStream& s = fStreams[OrderedStreams()[size_t(index)]];
    GstPad* active = nullptr;
    g_object_get(fSelectors[size_t(s.kind)], "active-pad", &active, nullptr);
    const bool enabled = active == s.selectorPad.get();
    if (active) gst_object_unref(active);
    GstCaps* caps = gst_util::CapsOf(s.parserPad.get());
    const QString type = gst_util::MediaTypeOf(caps);
    if (caps) gst_caps_unref(caps);
    return {s.kind, type, Describe(s), enabled};
}

HResult TSplitterFilter::EnableStream(int index)
{
    std::lock_guard lock(fMutex);
    if (index < 0) return hr::E_INVALIDARG;
    if (size_t(index) >= fStreams.size()) {
        const int edition = index - int(fStreams.size());
        if (edition >= ListedEditions()) return hr::E_INVALIDARG;
        // Choosing the current edition again changes nothing and answers S_FALSE.
        if (edition == fChapters.CurrentEdition()) return hr::S_FALSE;
        fChapters.SelectEdition(edition);
        return hr::S_OK;
    }
    const TStream& s = fStreams[OrderedStreams()[size_t(index)]];
    GstElement* selector = fSelectors[size_t(s.kind)];
    GstPad* active = nullptr;
    g_object_get(selector, "active-pad", &active, nullptr);
    const bool already = active == s.selectorPad.get();
    if (active) gst_object_unref(active);
    if (already) return hr::S_FALSE;
    // Switching the selector's active pad is the whole change; the pin itself and its links stay
    // as they are.
    g_object_set(selector, "active-pad", s.selectorPad.get(), nullptr);
    return hr::S_OK;
}

int TSplitterFilter::MarkerCount() const
{
    std::lock_guard lock(fMutex);
    return fChapters.MarkerCount();
}

int TSplitterFilter::CurrentMarker() const
{
    gint64 position = 0;
    GstElement* pipeline = GST_ELEMENT(GST_ELEMENT_PARENT(Element()));
    // With no parent or a failed position query the position counts as 0, so the first marker that
    // time falls in is reported.
    if (!pipeline || !gst_element_query_position(pipeline, GST_FORMAT_TIME, &position)) position = 0;
    std::lock_guard lock(fMutex);
    return fChapters.CurrentMarker(double(position) / GST_SECOND);
}

HResult TSplitterFilter::MarkerTime(int marker, double* seconds) const
{
    if (!seconds) return hr::E_POINTER;
    std::lock_guard lock(fMutex);
    const auto* chapter = fChapters.Marker(marker);
    if (!chapter) return hr::E_INVALIDARG;
    *seconds = chapter->seconds;
    return hr::S_OK;
}

HResult TSplitterFilter::MarkerName(int marker, QString* name) const
{
    if (!name) return hr::E_POINTER;
    std::lock_guard lock(fMutex);
    const auto* chapter = fChapters.Marker(marker);
    if (!chapter) return hr::E_INVALIDARG;
    *name = chapter->name;
    return hr::S_OK;
}

GstCaps* TSplitterFilter::PinCaps(TPinDirection direction, int index) const
{
    GstPad* pin = Pin(direction, index);
    // Only output pins have a format here; the caps returned belong to the caller, as callers of
    // CapsOf unref them.
    if (!pin || direction != TPinDirection::Output) return nullptr;
    // A pin carries the format of its kind's enabled stream.
    std::lock_guard lock(fMutex);
    for (const TStream& s : fStreams) {
        // A pin is matched to its kind by its name.
        if (std::string_view(GST_PAD_NAME(pin)) != kPinNames[int(s.kind)]) continue;
        GstPad* active = nullptr;
        g_object_get(fSelectors[size_t(s.kind)], "active-pad", &active, nullptr);
        const bool enabled = active == s.selectorPad.get();
        if (active) gst_object_unref(active);
        if (enabled) return gst_util::CapsOf(s.parserPad.get());
    }
    return nullptr;
}

void TSplitterFilter::Starting()
{
    std::unique_lock lock(fMutex);
    // Later calls do nothing: the holds are released once.
    if (fStarted) return;
    fStarted = true;
    // A pin nobody rendered drops its data; otherwise its stream would stop the others.
    for (int kind = 0; kind < 3; ++kind) {
        if (!fSelectors[size_t(kind)]) continue;
        GstPad* src = gst_element_get_static_pad(fSelectors[size_t(kind)], "src");
        GstPad* pin = gst_element_get_static_pad(Element(), kPinNames[kind]);
        if (!gst_pad_is_linked(pin))
            gst_pad_add_probe(src, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), DropData, nullptr, nullptr);
        gst_object_unref(pin);
        gst_object_unref(src);
    }
    // The probes are gathered and cleared under fMutex so no stream's probe id is read or reset
    // while AddStream may still add one.
    std::vector<std::pair<GstPad*, gulong>> holds;
    for (TStream& s : fStreams) {
        if (s.blockProbe) holds.emplace_back(s.blockedPad.get(), s.blockProbe);
        s.blockProbe = 0;
    }
    // Released without fMutex: a held stream's probe takes it.
    lock.unlock();
    for (const auto& [pad, probe] : holds) gst_pad_remove_probe(pad, probe);
}
