#include "platform/graph/dvd_navigator_filter.h"

#include "platform/graph/filter_class_ids.h"
#include "platform/store/local_name.h"

#include <QLoggingCategory>
#include <gst/video/navigation.h>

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

GstPad* TDvdNavigatorFilter::SourcePad() const
{
    if (fSourcePad) return fSourcePad.get();
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(fDvd));
    GValue item = G_VALUE_INIT;
    while (!fSourcePad && gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        // The bin makes its source itself, without a factory.
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        if (g_strcmp0(G_OBJECT_TYPE_NAME(element), "resinDvdSrc") == 0)
            fSourcePad = TGstPtr<GstPad>(gst_element_get_static_pad(element, "src"));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
    if (!fSourcePad) qCWarning(lcDvdNavigator) << "the navigator of" << fFolder << "has no source";
    else gst_pad_add_probe(fSourcePad.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &TDvdNavigatorFilter::KeepAudioChoice, const_cast<TDvdNavigatorFilter*>(this), nullptr);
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

HResult TDvdNavigatorFilter::PlayTitle(int title) { return title > 0 ? Seek(NamedFormat("title"), title) : hr::E_INVALIDARG; }
HResult TDvdNavigatorFilter::PlayChapter(int chapter) { return chapter > 0 ? Seek(NamedFormat("chapter"), chapter) : hr::E_INVALIDARG; }
HResult TDvdNavigatorFilter::PlayAtTime(qint64 timeMs) { return Seek(GST_FORMAT_TIME, std::max<qint64>(timeMs, 0) * GST_MSECOND); }

HResult TDvdNavigatorFilter::PreviousChapter() { return Navigate(gst_navigation_event_new_key_press("comma", GST_NAVIGATION_MODIFIER_NONE)); }
HResult TDvdNavigatorFilter::NextChapter() { return Navigate(gst_navigation_event_new_key_press("period", GST_NAVIGATION_MODIFIER_NONE)); }

GstPadProbeReturn TDvdNavigatorFilter::KeepAudioChoice(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    auto* filter = static_cast<TDvdNavigatorFilter*>(self);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    const GstStructure* s = event ? gst_event_get_structure(event) : nullptr;
    if (!s || !gst_structure_has_name(s, "application/x-gst-dvd")) return GST_PAD_PROBE_OK;
    const gchar* kind = gst_structure_get_string(s, "event");
    if (g_strcmp0(kind, "dvd-lang-codes") == 0) {
        for (int i = 0; i < 8; ++i) {
            gchar* field = g_strdup_printf("audio-%d-stream", i);
            int id = -1;
            filter->fAudioIds[i] = gst_structure_get_int(s, field, &id) ? id : -1;
            g_free(field);
        }
        return GST_PAD_PROBE_OK;
    }
    const int stream = filter->fAudioStream;
    if (stream < 0 || g_strcmp0(kind, "dvd-set-audio-track") != 0) return GST_PAD_PROBE_OK;
    const int known = filter->fAudioIds[stream];
    const int id = known >= 0 ? known : stream;
    int current = -1;
    if (gst_structure_get_int(s, "physical-id", &current) && current == id) return GST_PAD_PROBE_OK;
    GstStructure* chosen = gst_structure_copy(s);
    gst_structure_set(chosen, "logical-id", G_TYPE_INT, stream, "physical-id", G_TYPE_INT, id, nullptr);
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, chosen);
    return GST_PAD_PROBE_OK;
}

HResult TDvdNavigatorFilter::SelectAudio(int stream)
{
    if (stream < 0 || stream > 7) return hr::E_INVALIDARG;
    fAudioStream = stream;
    // The navigator switches its audio by the stream's digit.
    const char key[2] = {char('1' + stream), '\0'};
    return Navigate(gst_navigation_event_new_key_press(key, GST_NAVIGATION_MODIFIER_NONE));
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
