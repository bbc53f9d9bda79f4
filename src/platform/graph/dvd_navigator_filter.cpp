#include "platform/graph/dvd_navigator_filter.h"

#include "platform/graph/filter_class_ids.h"
#include "platform/store/local_name.h"

#include <QLoggingCategory>
#include <algorithm>
#include <gst/video/navigation.h>
#include <gst/video/video-event.h>

namespace {

Q_LOGGING_CATEGORY(lcDvdNavigator, "ondarix.dvd")

constexpr const char* kPinNames[] = {"video", "audio", "subpicture"};

// A bin whose ghost pads are the pins, in the order they are added.
class TBinFilter : public TGraphFilter {
public:
    TBinFilter(const QUuid& classId, TFilterRole role, GstElement* bin) : TGraphFilter(classId, role, bin) {}
    void Add(TPinDirection direction, GstPad* pad) { AddPin(direction, pad); }
};

GstPad* Ghost(GstElement* bin, const char* name, GstElement* inner, const char* innerPad)
{
    GstPad* target = gst_element_get_static_pad(inner, innerPad);
    GstPad* ghost = gst_ghost_pad_new(name, target);
    gst_object_unref(target);
    gst_element_add_pad(bin, ghost);
    return ghost;
}

GstFormat NamedFormat(const char* nick) { return gst_format_get_by_nick(nick); }

constexpr const char* kDvdEvent = "application/x-gst-dvd";
constexpr const char* kSubpictureTrack = "dvd-set-subpicture-track";

// The disc's stream numbers `<kind>-N-stream` announced by a "dvd-lang-codes" event.
template <size_t N>
void ReadStreamIds(const GstStructure* s, const char* kind, std::atomic<int> (&ids)[N])
{
    for (size_t i = 0; i < N; ++i) {
        gchar* field = g_strdup_printf("%s-%zu-stream", kind, i);
        int id = -1;
        ids[i] = gst_structure_get_int(s, field, &id) ? id : -1;
        g_free(field);
    }
}

} // namespace

std::unique_ptr<TDvdNavigatorFilter> TDvdNavigatorFilter::Make(const QString& folder)
{
    GstElement* dvd = gst_util::Make("rsndvdbin");
    if (!dvd) return nullptr;
    g_object_set(dvd, "device", LocalNameBytes(folder).constData(), nullptr);
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(bin), dvd);
    return std::unique_ptr<TDvdNavigatorFilter>(new TDvdNavigatorFilter(bin, dvd, folder));
}

TDvdNavigatorFilter::TDvdNavigatorFilter(GstElement* bin, GstElement* dvd, const QString& folder)
    : TGraphFilter(filter_class::kDvdNavigator, TFilterRole::Source, bin), fFolder(folder), fDvd(dvd)
{
    // The navigator makes its pads while it starts; the pins stand for them from the beginning.
    for (const char* name : kPinNames) {
        GstPad* ghost = gst_ghost_pad_new_no_target(name, GST_PAD_SRC);
        gst_element_add_pad(bin, ghost);
        AddPin(TPinDirection::Output, ghost);
    }
    g_signal_connect(dvd, "pad-added", G_CALLBACK(&TDvdNavigatorFilter::PadAdded), this);
    g_signal_connect(bin, "deep-element-added", G_CALLBACK(&TDvdNavigatorFilter::ElementAdded), this);
    for (std::atomic<int>& id : fSubpictureIds) id = -1;
}

TDvdNavigatorFilter::~TDvdNavigatorFilter()
{
    // The graph has stopped the streaming thread before it lets its filters go.
    if (fSourcePad) gst_pad_remove_probe(fSourcePad.get(), fProbe);
    if (fDiscSubpicture) gst_structure_free(fDiscSubpicture);
}

void TDvdNavigatorFilter::PadAdded(GstElement*, GstPad* pad, gpointer self)
{
    // Runs on a streaming thread; the pins themselves never change.
    auto* filter = static_cast<TDvdNavigatorFilter*>(self);
    gchar* name = gst_pad_get_name(pad);
    for (int pin = 0; pin < 3; ++pin) {
        if (g_strcmp0(name, kPinNames[pin]) == 0)
            gst_ghost_pad_set_target(GST_GHOST_PAD(filter->Pin(TPinDirection::Output, pin)), pad);
    }
    g_free(name);
}

void TDvdNavigatorFilter::ElementAdded(GstBin*, GstBin*, GstElement* element, gpointer self)
{
    // The bin makes its source itself, without a factory, as it gets ready: before any block
    // is read, so every stream setting passes the probe.
    if (g_strcmp0(G_OBJECT_TYPE_NAME(element), "resinDvdSrc") != 0) return;
    auto* filter = static_cast<TDvdNavigatorFilter*>(self);
    std::lock_guard lock(filter->fSourceMutex);
    if (filter->fSourcePad) return;
    filter->fSourcePad = TGstPtr<GstPad>(gst_element_get_static_pad(element, "src"));
    if (filter->fSourcePad)
        filter->fProbe = gst_pad_add_probe(filter->fSourcePad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                                           &TDvdNavigatorFilter::KeepStreamChoice, filter, nullptr);
}

GstPad* TDvdNavigatorFilter::SourcePad() const
{
    std::lock_guard lock(fSourceMutex);
    if (!fSourcePad && !fSourceMissingTold) {
        fSourceMissingTold = true;
        qCWarning(lcDvdNavigator) << "the navigator of" << fFolder << "has no source";
    }
    return fSourcePad.get();
}

std::optional<gint64> TDvdNavigatorFilter::Query(GstFormat format, bool duration) const
{
    GstPad* pad = SourcePad();
    if (!pad) return std::nullopt;
    GstQuery* query = duration ? gst_query_new_duration(format) : gst_query_new_position(format);
    std::optional<gint64> value;
    if (gst_pad_query(pad, query)) {
        gint64 answer = -1;
        if (duration) gst_query_parse_duration(query, nullptr, &answer);
        else gst_query_parse_position(query, nullptr, &answer);
        if (answer >= 0) value = answer;
    }
    gst_query_unref(query);
    return value;
}

TDvdNavigatorLocation TDvdNavigatorFilter::Location() const
{
    TDvdNavigatorLocation location;
    location.title = int(Query(NamedFormat("title"), false).value_or(0));
    location.chapter = int(Query(NamedFormat("chapter"), false).value_or(0));
    if (GstPad* pad = SourcePad()) {
        // The title's time is the stream time the navigator gives its output.
        gint64 position = 0;
        if (GstPad* video = Pin(TPinDirection::Output, 0); video && gst_pad_peer_query_position(video, GST_FORMAT_TIME, &position) && position >= 0)
            location.timeMs = position / GST_MSECOND;
        else if (gst_pad_query_position(pad, GST_FORMAT_TIME, &position) && position >= 0)
            location.timeMs = position / GST_MSECOND;
    }
    location.totalMs = Query(GST_FORMAT_TIME, true).value_or(0) / GST_MSECOND;
    return location;
}

int TDvdNavigatorFilter::TitleCount() const { return int(Query(NamedFormat("title"), true).value_or(0)); }

HResult TDvdNavigatorFilter::Seek(GstFormat format, gint64 value)
{
    GstPad* pad = SourcePad();
    if (!pad || format == GST_FORMAT_UNDEFINED) return hr::VFW_E_WRONG_STATE;
    GstEvent* seek = gst_event_new_seek(1.0, format, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, value, GST_SEEK_TYPE_NONE, -1);
    return gst_pad_send_event(pad, seek) ? hr::S_OK : hr::E_FAIL;
}

HResult TDvdNavigatorFilter::Navigate(GstEvent* event)
{
    GstPad* pad = SourcePad();
    if (!pad) {
        gst_event_unref(event);
        return hr::VFW_E_WRONG_STATE;
    }
    return gst_pad_send_event(pad, event) ? hr::S_OK : hr::E_FAIL;
}

HResult TDvdNavigatorFilter::Jump(GstFormat format, gint64 value)
{
    const bool inTitle = InTitle();
    // In a menu the still may come any moment: it is let go there whether it has come or not.
    if (!fStill && inTitle) return Seek(format, value);
    GstPad* pad = SourcePad();
    if (!pad) return hr::VFW_E_WRONG_STATE;
    // The output is held meanwhile, so the navigator cannot read on to the still again before
    // the jump, whose flush drops what the release started.
    fJumper = std::this_thread::get_id();
    const gulong hold = gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BLOCK_DOWNSTREAM, &TDvdNavigatorFilter::HoldOutput, this, nullptr);
    // Without a still seen (a disc without menus, outside its titles) the jump is made as it is.
    const bool still = fStill;
    HResult result = hr::VFW_E_DVD_OPERATION_INHIBITED;
    if (LetStillGo(inTitle) || !still) result = Seek(format, value);
    else qCWarning(lcDvdNavigator) << "the navigator of" << fFolder << "cannot leave its still picture";
    gst_pad_remove_probe(pad, hold);
    fJumper = std::thread::id();
    return result;
}

bool TDvdNavigatorFilter::LetStillGo(bool inTitle)
{
    // The navigator branches on what it takes, which flushes its output; what it refuses
    // leaves no flush. A chapter back is refused in the first chapter, a menu a disc lacks too.
    const auto taken = [this](GstEvent* event) {
        const int before = fFlushes;
        return hr::Succeeded(Navigate(event)) && fFlushes != before;
    };
    if (inTitle)
        return taken(gst_navigation_event_new_key_press("comma", GST_NAVIGATION_MODIFIER_NONE)) ||
               taken(gst_navigation_event_new_key_press("period", GST_NAVIGATION_MODIFIER_NONE));
    return taken(gst_navigation_event_new_command(GST_NAVIGATION_COMMAND_DVD_TITLE_MENU)) ||
           taken(gst_navigation_event_new_command(GST_NAVIGATION_COMMAND_DVD_ROOT_MENU));
}

GstPadProbeReturn TDvdNavigatorFilter::HoldOutput(GstPad*, GstPadProbeInfo*, gpointer self)
{
    // The jumping thread's own events (a menu's highlight) pass, or it would wait for itself.
    return static_cast<TDvdNavigatorFilter*>(self)->fJumper.load() == std::this_thread::get_id() ? GST_PAD_PROBE_PASS : GST_PAD_PROBE_OK;
}

HResult TDvdNavigatorFilter::PlayTitle(int title) { return title > 0 ? Jump(NamedFormat("title"), title) : hr::E_INVALIDARG; }
HResult TDvdNavigatorFilter::PlayChapter(int chapter) { return chapter > 0 ? Jump(NamedFormat("chapter"), chapter) : hr::E_INVALIDARG; }
HResult TDvdNavigatorFilter::PlayAtTime(qint64 timeMs) { return Seek(GST_FORMAT_TIME, std::max<qint64>(timeMs, 0) * GST_MSECOND); }

HResult TDvdNavigatorFilter::PreviousChapter() { return Navigate(gst_navigation_event_new_key_press("comma", GST_NAVIGATION_MODIFIER_NONE)); }
HResult TDvdNavigatorFilter::NextChapter() { return Navigate(gst_navigation_event_new_key_press("period", GST_NAVIGATION_MODIFIER_NONE)); }

bool TDvdNavigatorFilter::InTitle() const { return Query(NamedFormat("title"), false).value_or(0) > 0; }

GstPadProbeReturn TDvdNavigatorFilter::KeepStreamChoice(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event) return GST_PAD_PROBE_OK;
    auto* filter = static_cast<TDvdNavigatorFilter*>(self);
    gboolean still = FALSE;
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        filter->fStill = false;
        ++filter->fFlushes;
        return GST_PAD_PROBE_OK;
    }
    if (gst_video_event_parse_still_frame(event, &still)) filter->fStill = bool(still);
    event = filter->ChosenStreams(event);
    GST_PAD_PROBE_INFO_DATA(info) = event;
    return event ? GST_PAD_PROBE_OK : GST_PAD_PROBE_DROP;
}

GstEvent* TDvdNavigatorFilter::ChosenStreams(GstEvent* event)
{
    const GstStructure* s = gst_event_get_structure(event);
    if (!s || !gst_structure_has_name(s, kDvdEvent)) return event;
    const gchar* kind = gst_structure_get_string(s, "event");
    if (g_strcmp0(kind, "dvd-lang-codes") == 0) {
        ReadStreamIds(s, "audio", fAudioIds);
        ReadStreamIds(s, "subpicture", fSubpictureIds);
        // A menu or a title of its own: its streams are the disc's again.
        if (fShownSubpicturesOn >= 0 && !InTitle()) ResendSubpicture();
        return event;
    }
    const bool audio = g_strcmp0(kind, "dvd-set-audio-track") == 0;
    const bool subpicture = g_strcmp0(kind, kSubpictureTrack) == 0;
    if (!audio && !subpicture) return event;
    // Ours carry no stream: they stand for the setting due now.
    if (subpicture && gst_structure_has_field(s, "physical-id")) {
        if (fDiscSubpicture) gst_structure_free(fDiscSubpicture);
        fDiscSubpicture = gst_structure_copy(s);
    }
    const int stream = audio ? fAudioStream.load() : fSubpictureStream.load();
    GstStructure* due = nullptr;
    if (stream >= 0 && InTitle()) {
        const int known = audio ? fAudioIds[stream].load() : fSubpictureIds[stream].load();
        due = gst_structure_copy(s);
        gst_structure_set(due, "logical-id", G_TYPE_INT, stream, "physical-id", G_TYPE_INT, known >= 0 ? known : stream, nullptr);
        if (subpicture) gst_structure_set(due, "forced-only", G_TYPE_BOOLEAN, gboolean(!fSubpicturesOn), nullptr);
    } else if (subpicture) {
        if (!fDiscSubpicture) {
            gst_event_unref(event);
            return nullptr;
        }
        due = gst_structure_copy(fDiscSubpicture);
    }
    if (due) {
        gst_event_unref(event);
        event = gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, due);
    }
    if (subpicture) {
        // The navigator's own logical number may carry flags: the stream is found by its id.
        int physical = 0;
        gboolean forcedOnly = FALSE;
        gst_structure_get_int(due, "physical-id", &physical);
        gst_structure_get_boolean(due, "forced-only", &forcedOnly);
        const auto known = std::find(std::begin(fSubpictureIds), std::end(fSubpictureIds), physical);
        fShownSubpicture = known != std::end(fSubpictureIds) ? int(known - std::begin(fSubpictureIds)) : physical;
        fShownSubpicturesOn = forcedOnly ? 0 : 1;
    }
    return event;
}

HResult TDvdNavigatorFilter::ResendSubpicture()
{
    GstPad* pad = SourcePad();
    GstElement* source = pad ? gst_pad_get_parent_element(pad) : nullptr;
    if (!source) return hr::VFW_E_WRONG_STATE;
    // The source sends an event of this kind on its streaming thread before its next block,
    // through KeepStreamChoice, which fills in the streams. It goes to the source's own handler,
    // which only queues it: gst_element_send_event would first take the element's state lock,
    // which a navigation command holds while it waits for the streaming thread this may run on.
    GstStructure* s = gst_structure_new(kDvdEvent, "event", G_TYPE_STRING, kSubpictureTrack, nullptr);
    GstElementClass* sourceClass = GST_ELEMENT_GET_CLASS(source);
    GstEvent* event = gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, s);
    bool sent = false;
    if (sourceClass->send_event) sent = sourceClass->send_event(source, event);
    else gst_event_unref(event);
    gst_object_unref(source);
    return sent ? hr::S_OK : hr::E_FAIL;
}

HResult TDvdNavigatorFilter::SelectSubpicture(int stream, bool on)
{
    if (stream < 0 || stream > 31) return hr::E_INVALIDARG;
    fSubpicturesOn = on;
    fSubpictureStream = stream;
    return ResendSubpicture();
}

void TDvdNavigatorFilter::FollowDiscSubpictures()
{
    // The navigator repeats nothing it has already said: the disc's setting is sent again.
    if (fSubpictureStream.exchange(-1) >= 0) ResendSubpicture();
}

std::optional<std::pair<int, bool>> TDvdNavigatorFilter::ShownSubpicture() const
{
    const int on = fShownSubpicturesOn;
    if (on < 0) return std::nullopt;
    return std::pair{fShownSubpicture.load(), on == 1};
}

HResult TDvdNavigatorFilter::SelectAudio(int stream)
{
    if (stream < 0 || stream > 7) return hr::E_INVALIDARG;
    fAudioStream = stream;
    // The navigator switches its audio by the stream's digit.
    const char key[2] = {char('1' + stream), '\0'};
    return Navigate(gst_navigation_event_new_key_press(key, GST_NAVIGATION_MODIFIER_NONE));
}

HResult TDvdNavigatorFilter::SelectAngle(int angle)
{
    GstPad* pad = SourcePad();
    if (!pad) return hr::VFW_E_WRONG_STATE;
    GstQuery* query = gst_navigation_query_new_angles();
    guint current = 0, count = 0;
    const bool known = gst_pad_query(pad, query) && gst_navigation_query_parse_angles(query, &current, &count);
    gst_query_unref(query);
    if (!known || current < 1) return hr::VFW_E_WRONG_STATE;
    if (angle < 1 || guint(angle) > count) return hr::E_INVALIDARG;
    // The navigator steps through the angles one by one, round from the last to the first.
    for (guint step = (guint(angle) + count - current) % count; step > 0; --step) {
        if (const HResult result = Navigate(gst_navigation_event_new_command(GST_NAVIGATION_COMMAND_NEXT_ANGLE)); hr::Failed(result))
            return result;
    }
    return hr::S_OK;
}

HResult TDvdNavigatorFilter::ShowMenu(TDvdMenu menu)
{
    static constexpr GstNavigationCommand kCommands[] = {
        GST_NAVIGATION_COMMAND_DVD_TITLE_MENU, GST_NAVIGATION_COMMAND_DVD_ROOT_MENU, GST_NAVIGATION_COMMAND_DVD_SUBPICTURE_MENU,
        GST_NAVIGATION_COMMAND_DVD_AUDIO_MENU, GST_NAVIGATION_COMMAND_DVD_ANGLE_MENU, GST_NAVIGATION_COMMAND_DVD_CHAPTER_MENU,
    };
    return Navigate(gst_navigation_event_new_command(kCommands[int(menu)]));
}

HResult TDvdNavigatorFilter::MouseMove(double x, double y)
{
    return Navigate(gst_navigation_event_new_mouse_move(x, y, GST_NAVIGATION_MODIFIER_NONE));
}

HResult TDvdNavigatorFilter::MouseClick(double x, double y)
{
    return Navigate(gst_navigation_event_new_mouse_button_release(1, x, y, GST_NAVIGATION_MODIFIER_NONE));
}

std::unique_ptr<TGraphFilter> MakeDvdVideoFilter()
{
    GstElement* mixer = gst_util::Make("dvdspu");
    if (!mixer) return nullptr;
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(bin), mixer);
    auto filter = std::make_unique<TBinFilter>(filter_class::kVideoDecoder, TFilterRole::VideoDecoder, bin);
    filter->Add(TPinDirection::Input, Ghost(bin, "video", mixer, "video"));
    filter->Add(TPinDirection::Input, Ghost(bin, "subpicture", mixer, "subpicture"));
    filter->Add(TPinDirection::Output, Ghost(bin, "src", mixer, "src"));
    return filter;
}

std::unique_ptr<TGraphFilter> MakeDvdAudioFilter()
{
    GstElement* convert = gst_util::Make("audioconvert");
    if (!convert) return nullptr;
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(bin), convert);
    auto filter = std::make_unique<TBinFilter>(filter_class::kAudioDecoder, TFilterRole::AudioDecoder, bin);
    filter->Add(TPinDirection::Input, Ghost(bin, "sink", convert, "sink"));
    filter->Add(TPinDirection::Output, Ghost(bin, "src", convert, "src"));
    return filter;
}
