/*
 * Defines a GstPushSrc that reads an audio-only MP4's AAC frames straight from the file, using the
 * offsets a TMp4AudioTrack lists, one buffer per frame. Start opens the file and rewinds to the
 * content start. DoSeek turns the segment start into a sample and steps back one frame. Create
 * reads the next frame, stamps it relative to contentStart and attaches clipping meta for samples
 * before `from` or after contentEnd. Each instance's TSourceState lives on the heap from
 * InstanceInit to Finalize. MakeMp4AudioSource registers the type once and sets the path and
 * track.
 */
#include "platform/graph/mp4_audio_source.h"

#include "platform/store/local_name.h"

#include <QLoggingCategory>
#include <fcntl.h>
#include <gst/audio/audio.h>
#include <gst/base/gstpushsrc.h>
#include <gst/tag/tag.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcMp4Audio, "ondarix.graph.mp4audio")

// Streaming thread only, but for the track, which is set before the element starts.
struct TSourceState {
    QByteArray path;
    // A shared, read-only frame table. It is set once before start and read by every callback.
    std::shared_ptr<const TMp4AudioTrack> track;
    // Holds -1 whenever the file is closed.
    int fd = -1;
    std::size_t next = 0;   // the frame to send next
    std::int64_t from = 0;  // the first sample to be heard, on the frames' time line
    // Set by Start and by each seek, so the next buffer is flagged DISCONT.
    bool discont = true;
};

// `parent` comes first, so the GObject pointer and this struct's pointer are the same address,
// which StateOf relies on.
struct TMp4AudioSourceElement {
    GstPushSrc parent;
    TSourceState* state;
};

struct TMp4AudioSourceElementClass {
    GstPushSrcClass parent_class;
};

// Filled by ClassInit; Finalize and Query chain to it.
gpointer gParentClass = nullptr;

TSourceState& StateOf(gpointer object) { return *reinterpret_cast<TMp4AudioSourceElement*>(object)->state; }

GstCaps* TrackCaps(const TMp4AudioTrack& track)
{
    // The caps keep their own reference to the copied configuration, so the local reference is
    // dropped at once.
    GstBuffer* config = gst_buffer_new_memdup(track.codecData.data(), track.codecData.size());
    GstCaps* caps = gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 4, "stream-format", G_TYPE_STRING, "raw", "framed",
                                        G_TYPE_BOOLEAN, TRUE, "rate", G_TYPE_INT, int(track.rate), "channels", G_TYPE_INT, track.channels,
                                        "codec_data", GST_TYPE_BUFFER, config, nullptr);
    gst_buffer_unref(config);
    return caps;
}

GstFlowReturn Create(GstPushSrc* src, GstBuffer** out)
{
    TSourceState& state = StateOf(src);
    // Without a track there is nothing to negotiate. MakeMp4AudioSource sets the track before the
    // element starts.
    if (!state.track) return GST_FLOW_NOT_NEGOTIATED;
    const TMp4AudioTrack& track = *state.track;
    // EndFrame is the first frame starting at or after contentEnd, so frames lying wholly in the
    // end padding are never sent.
    if (state.next >= track.EndFrame()) return GST_FLOW_EOS;
    // `next` advances before the read, so a frame that fails to read is not retried.
    const std::size_t index = state.next++;
    const TMp4AudioTrack::TFrame& frame = track.frames[index];
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, frame.size, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    const bool read = ReadFileAt(state.fd, frame.offset, map.data, frame.size);
    gst_buffer_unmap(buffer, &map);
    if (!read) {
        gst_buffer_unref(buffer);
        GST_ELEMENT_ERROR(src, RESOURCE, READ, (nullptr), ("cannot read frame %zu of %s", index, state.path.constData()));
        return GST_FLOW_ERROR;
    }
    // Example with 1024-sample frames, contentStart 2112 and from 2112. Frames 0 and 1 are clipped
    // whole, keep 0 samples and get PTS 0. Frame 2 (start 2048) drops 64 samples and keeps 960 at
    // PTS 0. Frame 3 then starts at sample 960.
    const std::int64_t clipStart = track.ClipStart(index, state.from);
    const std::int64_t clipEnd = track.ClipEnd(index, state.from);
    const std::int64_t kept = track.samplesPerFrame - clipStart - clipEnd;
    const std::int64_t first = std::max<std::int64_t>(0, frame.start + clipStart - track.contentStart);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale_round(guint64(first), GST_SECOND, track.rate);
    GST_BUFFER_DTS(buffer) = GST_BUFFER_PTS(buffer);
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale_round(guint64(kept), GST_SECOND, track.rate);
    if (clipStart > 0 || clipEnd > 0) gst_buffer_add_audio_clipping_meta(buffer, GST_FORMAT_DEFAULT, guint64(clipStart), guint64(clipEnd));
    // Only the first buffer after Start or a seek carries DISCONT.
    if (state.discont) GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DISCONT);
    state.discont = false;
    *out = buffer;
    return GST_FLOW_OK;
}

GstCaps* GetCaps(GstBaseSrc* src, GstCaps* filter)
{
    const TSourceState& state = StateOf(src);
    // Before a track is set, the template's generic AAC caps are offered. The intersection keeps
    // the filter's order of preference.
    GstCaps* caps = state.track ? TrackCaps(*state.track) : gst_pad_get_pad_template_caps(GST_BASE_SRC_PAD(src));
    if (filter) {
        GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(caps);
        caps = both;
    }
    return caps;
}

gboolean IsSeekable(GstBaseSrc*) { return TRUE; }

gboolean DoSeek(GstBaseSrc* src, GstSegment* segment)
{
    TSourceState& state = StateOf(src);
    if (!state.track) return FALSE;
    const TMp4AudioTrack& track = *state.track;
    // The segment start, in nanoseconds, becomes a sample count of the content. For example, 1 s
    // at 44100 Hz is sample 44100, so `from` becomes contentStart + 44100.
    const auto target = std::int64_t(gst_util_uint64_scale(segment->start, track.rate, GST_SECOND));
    state.from = track.contentStart + target;
    const std::size_t frame = track.FrameAt(state.from);
    // The decoder overlaps each frame with the one before: that one goes first, dropped whole,
    // and the sound starts at the sample asked for rather than where the decoder would round.
    state.next = frame > 0 ? frame - 1 : 0;
    state.discont = true;
    segment->position = segment->start;
    return TRUE;
}

gboolean Query(GstBaseSrc* src, GstQuery* query)
{
    // Duration queries in time are answered from the track's ContentSamples at its rate. Other
    // formats, or no track, return FALSE. Every other query goes to the parent class.
    if (GST_QUERY_TYPE(query) == GST_QUERY_DURATION) {
        GstFormat format;
        gst_query_parse_duration(query, &format, nullptr);
        if (format != GST_FORMAT_TIME || !StateOf(src).track) return FALSE;
        const TMp4AudioTrack& track = *StateOf(src).track;
        gst_query_set_duration(query, GST_FORMAT_TIME, gint64(gst_util_uint64_scale_round(guint64(track.ContentSamples()), GST_SECOND, track.rate)));
        return TRUE;
    }
    return static_cast<GstBaseSrcClass*>(gParentClass)->query(src, query);
}

gboolean Start(GstBaseSrc* src)
{
    TSourceState& state = StateOf(src);
    if (!state.track) return FALSE;
    // The file is opened on each start, and a failure posts an element error.
    state.fd = ::open(state.path.constData(), O_RDONLY | O_CLOEXEC);
    if (state.fd < 0) {
        GST_ELEMENT_ERROR(src, RESOURCE, OPEN_READ, (nullptr), ("cannot open %s", state.path.constData()));
        return FALSE;
    }
    // Every start replays from frame 0, with the content start as the first sample heard.
    state.next = 0;
    state.from = state.track->contentStart;
    state.discont = true;
    return TRUE;
}

gboolean Stop(GstBaseSrc* src)
{
    TSourceState& state = StateOf(src);
    if (state.fd >= 0) ::close(state.fd);
    state.fd = -1;
    return TRUE;
}

void Finalize(GObject* object)
{
    // The state is deleted before chaining, and the track reference goes with it.
    delete reinterpret_cast<TMp4AudioSourceElement*>(object)->state;
    G_OBJECT_CLASS(gParentClass)->finalize(object);
}

void ClassInit(gpointer klass, gpointer)
{
    gParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    auto* elementClass = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(elementClass, "MP4 Audio Frames", "Source/Audio", "The AAC frames of an audio-only MP4 file, trimmed to its content", "Ondarix");
    // The template allows any raw MPEG-4 AAC; GetCaps narrows it to the track's caps.
    GstCaps* caps = gst_caps_from_string("audio/mpeg, mpegversion=(int)4, stream-format=(string)raw");
    gst_element_class_add_pad_template(elementClass, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, caps));
    gst_caps_unref(caps);
    auto* baseClass = GST_BASE_SRC_CLASS(klass);
    baseClass->get_caps = GetCaps;
    baseClass->is_seekable = IsSeekable;
    baseClass->do_seek = DoSeek;
    baseClass->query = Query;
    baseClass->start = Start;
    baseClass->stop = Stop;
    GST_PUSH_SRC_CLASS(klass)->create = Create;
}

void InstanceInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<TMp4AudioSourceElement*>(instance)->state = new TSourceState;
    // Time format makes seeks arrive as time segments, which DoSeek turns into samples.
    gst_base_src_set_format(GST_BASE_SRC(instance), GST_FORMAT_TIME);
}

GType Mp4AudioSourceType()
{
    // The GType is registered once, on first use, through a function-local static.
    static const GType type = [] {
        const GTypeInfo info = {sizeof(TMp4AudioSourceElementClass), nullptr, nullptr, ClassInit, nullptr, nullptr,
                                sizeof(TMp4AudioSourceElement), 0, InstanceInit, nullptr};
        return g_type_register_static(GST_TYPE_PUSH_SRC, "TMp4AudioSource", &info, GTypeFlags(0));
    }();
    return type;
}

} // namespace

GstElement* MakeMp4AudioSource(const QString& fileName, std::shared_ptr<const TMp4AudioTrack> track)
{
    // Registration happens once per process. If it fails, every later call returns nullptr.
    static const bool registered = gst_element_register(nullptr, kMp4AudioSourceFactory, GST_RANK_NONE, Mp4AudioSourceType());
    GstElement* element = registered ? gst_element_factory_make(kMp4AudioSourceFactory, nullptr) : nullptr;
    if (!element) return nullptr;
    TSourceState& state = StateOf(element);
    // The track must not be null: it is dereferenced for the log line below and read by every
    // callback.
    state.path = LocalNameBytes(fileName);
    state.track = std::move(track);
    qCDebug(lcMp4Audio) << "frames" << state.track->frames.size() << "content" << state.track->contentStart << "to" << state.track->contentEnd;
    return element;
}

GstStream* Mp4AudioStream(const TMp4AudioTrack& track)
{
    GstCaps* caps = TrackCaps(track);
    // The stream is selected by default and always has the id "mp4audio".
    GstStream* stream = gst_stream_new("mp4audio", caps, GST_STREAM_TYPE_AUDIO, GST_STREAM_FLAG_SELECT);
    // Named as the MP4 demuxer names them, so the stream menus read as before.
    GstTagList* tags = gst_tag_list_new(GST_TAG_AUDIO_CODEC, "MPEG-4 AAC audio", nullptr);
    if (!track.language.empty()) {
        // Uses a two-letter code when GStreamer knows one for the stored code, and otherwise the
        // code as stored.
        const gchar* shortCode = gst_tag_get_language_code_iso_639_1(track.language.c_str());
        gst_tag_list_add(tags, GST_TAG_MERGE_REPLACE, GST_TAG_LANGUAGE_CODE, shortCode ? shortCode : track.language.c_str(), nullptr);
    }
    gst_stream_set_tags(stream, tags);
    gst_tag_list_unref(tags);
    gst_caps_unref(caps);
    return stream;
}
