/*
 * Owns named filters in the order they were added, with their GStreamer elements in one pipeline,
 * and links their pads either pin by pin or by rendering. RenderFrom walks downstream from an
 * output by media type, reusing unconnected filters of the right role and adding decoders or audio
 * renderers, and records each step so RenderPin can undo a failed attempt. The video renderer is
 * created with the graph; its element joins the pipeline only while its input is connected. Run,
 * Pause and Stop drive the pipeline state and mirror it in fState. Bus messages go first to the
 * loading splitters on streaming threads, and the rest are queued to the graph's thread for
 * HandleMessage.
 */
#include "platform/graph/media_graph.h"

#include "platform/graph/audio_joint.h"
#include "platform/graph/audio_renderer_filter.h"
#include "platform/graph/decoder_filter.h"
#include "platform/graph/filter_class_ids.h"
#include "platform/graph/gst_runtime.h"
#include "platform/graph/splitter_filter.h"
#include "platform/graph/video_renderer_filter.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcGraph, "ondarix.graph")

const QString kVideoRendererName = QStringLiteral("VideoRenderer");
// Base name for renderers added while rendering; UniqueName turns a taken name into "DirectSound
// Audio Renderer 2", then " 3".
const QString kAudioRendererName = QStringLiteral("DirectSound Audio Renderer");

bool IsRaw(const QString& type) { return type == u"audio/x-raw" || type == u"video/x-raw"; }

} // namespace

TMediaGraph::TMediaGraph(QObject* parent) : QObject(parent)
{
    gst_runtime::Initialise();
    fPipeline = gst_pipeline_new(nullptr);
    // gst_pipeline_new returns a floating reference; sinking it gives the graph a full reference,
    // which the destructor's last unref releases.
    gst_object_ref_sink(fPipeline);
    GstBus* bus = gst_element_get_bus(fPipeline);
    // No destroy notify is set, because the destructor clears this handler before the graph goes
    // away.
    gst_bus_set_sync_handler(bus, &TMediaGraph::SyncHandler, this, nullptr);
    gst_object_unref(bus);

    auto renderer = std::make_unique<TVideoRendererFilter>();
    // Must be set before AddFilter, which compares against fVideoRenderer to keep the renderer's
    // element out of the pipeline until something connects to it.
    fVideoRenderer = renderer.get();
    connect(fVideoRenderer, &TVideoRendererFilter::videoSizeChanged, this, &TMediaGraph::videoSizeChanged);
    AddFilter(std::move(renderer), kVideoRendererName);
}

TMediaGraph::~TMediaGraph()
{
    // Stopping the pipeline first ends its streaming threads; only then are the sync handler and
    // the splitter list taken down, so no callback reaches a half-destroyed graph.
    gst_element_set_state(fPipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(fPipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    {
        std::lock_guard lock(fSyncMutex);
        fSplitters.clear();
    }
    fFilters.clear();
    gst_object_unref(fPipeline);
}

TGraphFilter* TMediaGraph::AddFilter(std::unique_ptr<TGraphFilter> filter, const QString& name)
{
    // On a null return, the filter passed in is destroyed when the parameter goes out of scope.
    if (!filter || FindFilter(name)) return nullptr;
    TGraphFilter* added = filter.get();
    if (added != fVideoRenderer) {
        gst_bin_add(GST_BIN(fPipeline), added->Element());
        // Brings a filter added to a paused or running graph up to the pipeline's state.
        gst_element_sync_state_with_parent(added->Element());
    }
    if (auto* splitter = dynamic_cast<TSplitterFilter*>(added)) {
        // Splitters are registered so the sync handler can pass bus messages to them while they
        // load.
        std::lock_guard lock(fSyncMutex);
        fSplitters.push_back(splitter);
    }
    fFilters.push_back({name, std::move(filter)});
    return added;
}

HResult TMediaGraph::RemoveFilter(TGraphFilter* filter)
{
    if (!filter || filter == fVideoRenderer) return hr::E_INVALIDARG;
    const auto it = std::find_if(fFilters.begin(), fFilters.end(), [&](const TEntry& e) { return e.filter.get() == filter; });
    if (it == fFilters.end()) return hr::VFW_E_NOT_FOUND;
    // Listeners are told while the filter is still intact and in the graph.
    emit filterRemoving(filter);
    {
        std::lock_guard lock(fSyncMutex);
        // Unregistered before its element stops, so the sync handler no longer calls into a filter
        // that is about to be destroyed.
        std::erase(fSplitters, filter);
    }
    gst_element_set_state(filter->Element(), GST_STATE_NULL);
    gst_bin_remove(GST_BIN(fPipeline), filter->Element());
    // Erasing the entry destroys the filter.
    fFilters.erase(it);
    return hr::S_OK;
}

QList<TMediaGraph::TFilterEntry> TMediaGraph::Filters() const
{
    QList<TFilterEntry> entries;
    // The raw pointers stay valid only until the filters are removed.
    for (const TEntry& e : fFilters) entries.push_back({e.name, e.filter.get()});
    return entries;
}

TGraphFilter* TMediaGraph::FindFilter(const QString& name) const
{
    // Names are kept unique by AddFilter and RenameFilter, so at most one entry matches.
    for (const TEntry& e : fFilters)
        if (e.name == name) return e.filter.get();
    return nullptr;
}

TGraphFilter* TMediaGraph::FindFilter(const QUuid& classId) const
{
    // Several filters can share a class id; the first one added wins.
    for (const TEntry& e : fFilters)
        if (e.filter->ClassId() == classId) return e.filter.get();
    return nullptr;
}

QString TMediaGraph::FilterName(const TGraphFilter* filter) const
{
    // An empty result also means the filter is not in the graph; LoadSource relies on this.
    for (const TEntry& e : fFilters)
        if (e.filter.get() == filter) return e.name;
    return {};
}

bool TMediaGraph::RenameFilter(TGraphFilter* filter, const QString& name)
{
    // Renaming a filter to its own current name succeeds; a name held by another filter fails.
    if (const TGraphFilter* holder = FindFilter(name)) return holder == filter;
    for (TEntry& e : fFilters) {
        if (e.filter.get() != filter) continue;
        e.name = name;
        return true;
    }
    // Reached only when the filter is not in the graph and the name is free.
    return false;
}

std::unique_ptr<TAudioJoint> TMediaGraph::PrepareJoint(TGraphFilter* current, TGraphFilter* next)
{
    GstPad* from = current ? current->Pin(TPinDirection::Output, 0) : nullptr;
    GstPad* to = next ? next->Pin(TPinDirection::Output, 0) : nullptr;
    // Output 0 of `current` must already be linked and output 0 of `next` must not be.
    if (!from || !to || !gst_pad_is_linked(from) || gst_pad_is_linked(to)) return nullptr;
    return std::make_unique<TAudioJoint>(fPipeline, from, to);
}

QString TMediaGraph::UniqueName(const QString& base) const
{
    QString name = base;
    // Counting starts at 2, so the first duplicate of "Video Decoder" becomes "Video Decoder 2".
    for (int n = 2; FindFilter(name); ++n) name = base + QStringLiteral(" %1").arg(n);
    return name;
}

HResult TMediaGraph::LoadSource(TGraphFilter* source, const QString& fileName)
{
    auto* splitter = dynamic_cast<TSplitterFilter*>(source);
    if (!splitter || FilterName(source).isEmpty()) return hr::E_INVALIDARG;
    // Streams only show while data flows; they are held at the splitter until the graph runs.
    if (fState == TGraphState::Stopped) {
        if (const HResult result = SetState(GST_STATE_PAUSED); hr::Failed(result)) return result;
        SetGraphState(TGraphState::Paused);
    }
    return splitter->Load(fileName);
}

TGraphFilter* TMediaGraph::UnconnectedFilter(TFilterRole role, int input) const
{
    // Returns the first filter of the role, in add order, that has the input pin and has it free.
    for (const TEntry& e : fFilters) {
        if (e.filter->Role() != role) continue;
        GstPad* pad = e.filter->Pin(TPinDirection::Input, input);
        if (pad && !gst_pad_is_linked(pad)) return e.filter.get();
    }
    return nullptr;
}

HResult TMediaGraph::Connect(TGraphFilter* from, int output, TGraphFilter* to, int input)
{
    GstPad* source = from ? from->Pin(TPinDirection::Output, output) : nullptr;
    GstPad* sink = to ? to->Pin(TPinDirection::Input, input) : nullptr;
    if (!source || !sink) return hr::VFW_E_CANNOT_CONNECT;
    if (gst_pad_is_linked(source) || gst_pad_is_linked(sink)) return hr::VFW_E_ALREADY_CONNECTED;
    // The renderer's element is put into the pipeline before linking and taken out again on any
    // failure below, so it is present only while connected.
    if (to == fVideoRenderer) ShowVideoRenderer(true);
    GstCaps* caps = from->PinCaps(TPinDirection::Output, output);
    // Formats known on both sides must agree before anything is linked; an upstream format not
    // known yet is left to the link to check.
    GstCaps* accepted = gst_pad_query_caps(sink, nullptr);
    // Null caps (format not known yet) or ANY caps count as fitting; otherwise both sides must
    // have a format in common.
    const bool fits = !caps || gst_caps_is_any(caps) || gst_caps_can_intersect(caps, accepted);
    gst_caps_unref(accepted);
    // Decoders are asked to prepare even when the formats do not intersect; for any other role a
    // mismatch fails without calling PrepareInput.
    const bool prepared = fits || to->Role() == TFilterRole::VideoDecoder || to->Role() == TFilterRole::AudioDecoder
        ? to->PrepareInput(input, caps)
        : false;
    // Released only after PrepareInput has used it.
    if (caps) gst_caps_unref(caps);
    if (!prepared || gst_pad_link(source, sink) != GST_PAD_LINK_OK) {
        if (to == fVideoRenderer) ShowVideoRenderer(false);
        return hr::VFW_E_CANNOT_CONNECT;
    }
    return hr::S_OK;
}

HResult TMediaGraph::ConnectPins(TGraphFilter* from, int output, TGraphFilter* to, int input)
{
    // Null filters get E_POINTER here, where Connect itself would answer VFW_E_CANNOT_CONNECT.
    if (!from || !to) return hr::E_POINTER;
    return Connect(from, output, to, input);
}

HResult TMediaGraph::RenderPin(TGraphFilter* filter, int outputIndex)
{
    GstPad* pad = filter ? filter->Pin(TPinDirection::Output, outputIndex) : nullptr;
    if (!pad) return hr::E_INVALIDARG;
    if (gst_pad_is_linked(pad)) return hr::VFW_E_ALREADY_CONNECTED;
    TRenderAttempt attempt;
    const HResult result = RenderFrom(filter, outputIndex, attempt);
    if (hr::Failed(result)) {
        // Back out what this attempt did, so a failed render leaves the graph as it was.
        for (GstPad* linked : attempt.linked) {
            if (GstPad* peer = gst_pad_get_peer(linked)) {
                gst_pad_unlink(linked, peer);
                gst_object_unref(peer);
            }
        }
        for (TGraphFilter* f : attempt.added) RemoveFilter(f);
        // The renderer may have been connected by this attempt; it stays in the pipeline only if
        // its input is still linked after the undo.
        ShowVideoRenderer(fVideoRenderer->HasConnectedInput());
    }
    return result;
}

// Routes by media type, recursing from each newly connected filter's output 0. For example,
// "video/x-h264" adds or reuses a video decoder, whose raw output then goes to a free subtitle
// input 0 or to the video renderer.
HResult TMediaGraph::RenderFrom(TGraphFilter* filter, int output, TRenderAttempt& attempt)
{
    GstPad* pad = filter->Pin(TPinDirection::Output, output);
    GstCaps* caps = filter->PinCaps(TPinDirection::Output, output);
    // The subtitle filter answers any format before it runs, but what leaves it is the video
    // with the subtitles drawn in.
    const QString type = filter->Role() == TFilterRole::Subtitle ? QStringLiteral("video/x-raw") : gst_util::MediaTypeOf(caps);
    if (caps) gst_caps_unref(caps);
    // A pin whose caps yield no media type cannot be routed.
    if (type.isEmpty()) return hr::VFW_E_CANNOT_RENDER;
    TGraphFilter* next = nullptr;
    int input = 0;
    // Text, anything that is neither audio nor video, and DVD subpictures all go to input 1 of a
    // free subtitle filter.
    if (type.startsWith(u"text/") || (!IsRaw(type) && !type.startsWith(u"audio/") && !type.startsWith(u"video/")) ||
        type == u"video/x-dvd-subpicture") {
        next = UnconnectedFilter(TFilterRole::Subtitle, 1);
        input = 1;
    } else if (type == u"video/x-raw") {
        next = UnconnectedFilter(TFilterRole::Subtitle, 0);
        if (!next) next = UnconnectedFilter(TFilterRole::VideoRenderer, 0);
    } else if (type == u"audio/x-raw") {
        next = UnconnectedFilter(TFilterRole::AudioProcessor, 0);
        if (!next) next = UnconnectedFilter(TFilterRole::AudioRenderer, 0);
        if (!next) {
            auto* renderer = static_cast<TAudioRendererFilter*>(
                AddFilter(std::make_unique<TAudioRendererFilter>(), UniqueName(kAudioRendererName)));
            // Recorded before the hardware check, so a renderer without an output is still removed
            // when RenderPin backs out.
            attempt.added.push_back(renderer);
            if (!renderer->HasOutput()) return hr::VFW_E_NO_AUDIO_HARDWARE;
            // Renderers added here start at the graph's current volume.
            renderer->SetVolume(fVolume);
            next = renderer;
        }
    } else {
        const bool video = type.startsWith(u"video/");
        const TFilterRole role = video ? TFilterRole::VideoDecoder : TFilterRole::AudioDecoder;
        // A decoder already in the graph is preferred; one that cannot take the format is passed over.
        next = UnconnectedFilter(role, 0);
        // When the reused decoder refuses the format, nothing was linked to it, and a system
        // decoder is added in its place.
        if (!next || hr::Failed(Connect(filter, output, next, 0))) {
            next = AddFilter(std::make_unique<TDecoderFilter>(filter_class::kSystemDecoder, role, false),
                             UniqueName(video ? QStringLiteral("Video Decoder") : QStringLiteral("Audio Decoder")));
            attempt.added.push_back(next);
            if (const HResult result = Connect(filter, output, next, 0); hr::Failed(result)) return result;
        }
        // The pad is recorded only after its link succeeded, so the undo unlinks just what this
        // attempt made.
        attempt.linked.push_back(pad);
        return RenderFrom(next, 0, attempt);
    }
    if (!next) return hr::VFW_E_CANNOT_RENDER;
    if (const HResult result = Connect(filter, output, next, input); hr::Failed(result)) return result;
    attempt.linked.push_back(pad);
    GstPad* out = next->Pin(TPinDirection::Output, 0);
    // The subtitle stream ends in the subtitle filter; its output belongs to the video chain.
    if (!out || (next->Role() == TFilterRole::Subtitle && input == 1) || gst_pad_is_linked(out)) return hr::S_OK;
    return RenderFrom(next, 0, attempt);
}

HResult TMediaGraph::RenderFile(const QString& fileName)
{
    auto source = std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Decode);
    TGraphFilter* filter = AddFilter(std::move(source), UniqueName(fileName));
    HResult result = LoadSource(filter, fileName);
    int rendered = 0;
    bool silent = false;
    // Each output is rendered separately; one pin's failure does not stop the others, and
    // RenderPin backs out that pin's own additions.
    for (int i = 0; hr::Succeeded(result) && i < filter->PinCount(TPinDirection::Output); ++i) {
        const HResult pin = RenderPin(filter, i);
        if (hr::Succeeded(pin)) ++rendered;
        silent = silent || pin == hr::VFW_E_NO_AUDIO_HARDWARE;
    }
    // Sound that cannot be heard is not left out quietly.
    if (hr::Succeeded(result) && silent) result = hr::VFW_E_NO_AUDIO_HARDWARE;
    // A file none of whose streams could be rendered fails; the splitter is then removed along
    // with whatever it holds.
    if (hr::Succeeded(result) && rendered == 0) result = hr::VFW_E_CANNOT_RENDER;
    if (hr::Failed(result)) RemoveFilter(filter);
    return result;
}

void TMediaGraph::ClearGraph()
{
    // The pipeline is stopped before any element leaves it.
    gst_element_set_state(fPipeline, GST_STATE_NULL);
    SetGraphState(TGraphState::Stopped);
    fRate = 1.0;
    // Filters are removed in reverse add order; the iterator is advanced before RemoveFilter
    // erases the entry it pointed to.
    for (auto it = fFilters.rbegin(); it != fFilters.rend();) {
        TGraphFilter* filter = it->filter.get();
        ++it;
        if (filter != fVideoRenderer) RemoveFilter(filter);
    }
    ShowVideoRenderer(false);
    fVideoRenderer->Reset();
}

void TMediaGraph::DisconnectAll()
{
    for (const TEntry& e : fFilters) {
        for (int i = 0; i < e.filter->PinCount(TPinDirection::Output); ++i) {
            GstPad* pad = e.filter->Pin(TPinDirection::Output, i);
            // gst_pad_get_peer returns a new reference, released after unlinking.
            if (GstPad* peer = gst_pad_get_peer(pad)) {
                gst_pad_unlink(pad, peer);
                gst_object_unref(peer);
            }
        }
    }
    ShowVideoRenderer(false);
}

void TMediaGraph::ShowVideoRenderer(bool inPipeline)
{
    // The renderer stays in the graph, but its sink is in the pipeline only while connected:
    // an unconnected sink would hold the pipeline back waiting for a first frame and an end.
    GstElement* element = fVideoRenderer->Element();
    // An element has a parent only while it sits in the pipeline bin, so the parent shows whether
    // the renderer is in.
    const bool present = GST_OBJECT_PARENT(element) != nullptr;
    if (inPipeline && !present) {
        gst_bin_add(GST_BIN(fPipeline), element);
        gst_element_sync_state_with_parent(element);
    } else if (!inPipeline && present) {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(fPipeline), element);
    }
}

HResult TMediaGraph::SetState(GstState state)
{
    // Only outright failure counts as an error; an asynchronous change is reported as success, and
    // WaitForState tells when it has completed.
    if (gst_element_set_state(fPipeline, state) == GST_STATE_CHANGE_FAILURE) {
        qCWarning(lcGraph) << "state change failed to" << gst_element_state_get_name(state);
        return hr::E_FAIL;
    }
    return hr::S_OK;
}

void TMediaGraph::SetGraphState(TGraphState state)
{
    if (state == fState) return;
    fState = state;
    emit stateChanged();
}

HResult TMediaGraph::Run()
{
    // Every filter is told before the pipeline starts moving; Pause does the same.
    for (const TEntry& e : fFilters) e.filter->Starting();
    if (const HResult result = SetState(GST_STATE_PLAYING); hr::Failed(result)) return result;
    SetGraphState(TGraphState::Running);
    return hr::S_OK;
}

HResult TMediaGraph::Pause()
{
    for (const TEntry& e : fFilters) e.filter->Starting();
    if (const HResult result = SetState(GST_STATE_PAUSED); hr::Failed(result)) return result;
    SetGraphState(TGraphState::Paused);
    return hr::S_OK;
}

HResult TMediaGraph::Stop()
{
    // Stopping keeps the medium open (a reset would forget the streams): the graph pauses.
    if (const HResult result = SetState(GST_STATE_PAUSED); hr::Failed(result)) return result;
    SetGraphState(TGraphState::Stopped);
    return hr::S_OK;
}

HResult TMediaGraph::WaitForState(int timeoutMs) const
{
    // A negative timeout is treated as 0, which returns the current result without waiting; 500 ms
    // becomes 500,000,000 ns.
    switch (gst_element_get_state(fPipeline, nullptr, nullptr, GstClockTime(std::max(timeoutMs, 0)) * GST_MSECOND)) {
    case GST_STATE_CHANGE_FAILURE: return hr::E_FAIL;
    case GST_STATE_CHANGE_ASYNC: return hr::VFW_S_STATE_INTERMEDIATE;
    default: return hr::S_OK;
    }
}

qint64 TMediaGraph::PositionMs() const
{
    gint64 position = 0;
    // A failed or negative query gives 0; nanoseconds are truncated, so 1,999,999 ns reads as 1
    // ms.
    return gst_element_query_position(fPipeline, GST_FORMAT_TIME, &position) && position >= 0 ? position / GST_MSECOND : 0;
}

qint64 TMediaGraph::DurationMs() const
{
    gint64 duration = 0;
    return gst_element_query_duration(fPipeline, GST_FORMAT_TIME, &duration) && duration >= 0 ? duration / GST_MSECOND : 0;
}

HResult TMediaGraph::SetPositionMs(qint64 position)
{
    // A flushing, accurate seek at the current rate; the stop is left unchanged and a negative
    // position is clamped to 0.
    const bool sought = gst_element_seek(fPipeline, fRate, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                         GST_SEEK_TYPE_SET, std::max<qint64>(position, 0) * GST_MSECOND, GST_SEEK_TYPE_NONE, -1);
    if (!sought) return hr::E_FAIL;
    emit positionSet();
    return hr::S_OK;
}

HResult TMediaGraph::StepFrame()
{
    if (!fVideoRenderer->HasConnectedInput()) return hr::S_FALSE;
    // The renderer's sink takes the step; the sound waits for the next run.
    GstEvent* step = gst_event_new_step(GST_FORMAT_BUFFERS, 1, 1.0, TRUE, FALSE);
    if (!gst_element_send_event(fVideoRenderer->Element(), step)) return hr::E_FAIL;
    emit positionSet();
    return hr::S_OK;
}

HResult TMediaGraph::SetRate(double rate)
{
    // Also rejects NaN, since any comparison with NaN is false.
    if (!(rate > 0.0)) return hr::E_INVALIDARG;
    const qint64 position = PositionMs();
    // The new rate takes effect through a seek to the current position; fRate changes only if that
    // seek succeeds.
    const bool sought = gst_element_seek(fPipeline, rate, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                         GST_SEEK_TYPE_SET, position * GST_MSECOND, GST_SEEK_TYPE_NONE, -1);
    if (!sought) return hr::E_FAIL;
    fRate = rate;
    return hr::S_OK;
}

void TMediaGraph::SetVolume(int volume)
{
    // Clamped, so 12000 becomes 10000 and -5 becomes 0; the stored value also reaches renderers
    // added later by RenderFrom.
    fVolume = std::clamp(volume, 0, 10000);
    for (const TEntry& e : fFilters)
        if (auto* renderer = dynamic_cast<TAudioRendererFilter*>(e.filter.get())) renderer->SetVolume(fVolume);
}

GstBusSyncReply TMediaGraph::SyncHandler(GstBus*, GstMessage* message, gpointer self)
{
    auto* graph = static_cast<TMediaGraph*>(self);
    bool reported = false;
    {
        std::lock_guard lock(graph->fSyncMutex);
        // Every splitter sees every message: the call comes before the ||, so one splitter's
        // report does not skip the others.
        for (TSplitterFilter* splitter : graph->fSplitters) reported = splitter->OnBusMessage(message) || reported;
    }
    // A file that does not open is told once, by the splitter that tried it.
    if (reported) {
        gst_message_unref(message);
        // A sync handler that returns GST_BUS_DROP must release the message itself.
        return GST_BUS_DROP;
    }
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_BUFFERING:
    case GST_MESSAGE_STATE_CHANGED: {
        // The queued call owns the message, also when the graph is gone before it runs.
        std::shared_ptr<GstMessage> queued(message, gst_message_unref);
        // The message is released when the last copy of the lambda goes, whether or not it has
        // run.
        QMetaObject::invokeMethod(graph, [graph, queued] { graph->HandleMessage(queued.get()); }, Qt::QueuedConnection);
        break;
    }
    default:
        // A dropped message is the handler's to release: it holds its source element, and with
        // it the element's whole medium.
        gst_message_unref(message);
        break;
    }
    return GST_BUS_DROP;
}

bool TMediaGraph::FromAudioRenderer(GstObject* source) const
{
    for (const TEntry& e : fFilters) {
        GstObject* renderer = GST_OBJECT(e.filter->Element());
        // The source can be a child element inside the renderer's element, not only the renderer
        // itself.
        if (e.filter->Role() == TFilterRole::AudioRenderer && (source == renderer || gst_object_has_as_ancestor(source, renderer)))
            return true;
    }
    return false;
}

void TMediaGraph::HandleMessage(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        emit graphComplete();
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        // Both the GError and the debug string are owned here and freed below.
        gst_message_parse_error(message, &error, &debug);
        const QString text = error ? QString::fromUtf8(error->message) : QString();
        qCWarning(lcGraph).noquote() << "error from" << GST_OBJECT_NAME(GST_MESSAGE_SRC(message)) << ":" << text << (debug ? debug : "");
        if (error) g_error_free(error);
        g_free(debug);
        // soundOutputLost is emitted before errorOccurred for the same error.
        if (FromAudioRenderer(GST_MESSAGE_SRC(message))) emit soundOutputLost();
        emit errorOccurred(hr::E_FAIL, text);
        break;
    }
    case GST_MESSAGE_BUFFERING: {
        gint percent = 0;
        gst_message_parse_buffering(message, &percent);
        // Below 100 means still buffering: 40 gives (true, 40), and 100 gives (false, 100).
        emit bufferingData(percent < 100, percent);
        break;
    }
    case GST_MESSAGE_STATE_CHANGED:
        // Children also post state changes; only the pipeline's own change from PLAYING to PAUSED
        // emits graphPaused.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(fPipeline)) {
            GstState oldState, newState;
            gst_message_parse_state_changed(message, &oldState, &newState, nullptr);
            if (oldState == GST_STATE_PLAYING && newState == GST_STATE_PAUSED) emit graphPaused();
        }
        break;
    default:
        break;
    }
}
