#include "platform/graph/audio_joint.h"

#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcJoint, "ondarix.graph.joint")

// How often the UI thread looks whether the joint is being heard; the sink holds about 100 ms
// of sound ahead, so the wait is short.
constexpr int kHeardPollMs = 10;

// Running time just after `buffer` in the pad's current segment, or NONE.
GstClockTime RunningEnd(GstPad* pad, GstBuffer* buffer)
{
    if (!GST_BUFFER_PTS_IS_VALID(buffer)) return GST_CLOCK_TIME_NONE;
    GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
    if (!event) return GST_CLOCK_TIME_NONE;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    GstClockTime end = GST_BUFFER_PTS(buffer) + (GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : 0);
    if (GST_CLOCK_TIME_IS_VALID(segment->stop) && end > segment->stop) end = segment->stop;
    GstClockTime running = segment->format == GST_FORMAT_TIME ? gst_segment_to_running_time(segment, GST_FORMAT_TIME, end) : GST_CLOCK_TIME_NONE;
    gst_event_unref(event);
    // A pad offset moves everything the pad sends, a joint before this one included.
    if (GST_CLOCK_TIME_IS_VALID(running)) running = GstClockTime(std::max<gint64>(0, gint64(running) + gst_pad_get_offset(pad)));
    return running;
}

} // namespace

TAudioJoint::TAudioJoint(GstElement* pipeline, GstPad* current, GstPad* next, QObject* parent)
    : QObject(parent), fPipeline(pipeline), fCurrent(current), fNext(next), fShared(std::make_shared<TShared>())
{
    gst_object_ref(fPipeline);
    gst_object_ref(fCurrent);
    gst_object_ref(fNext);
    fShared->owner = this;
    fShared->next = fNext;
    const auto share = [this] { return new std::shared_ptr<TShared>(fShared); };
    const auto release = [](gpointer data) { delete static_cast<std::shared_ptr<TShared>*>(data); };
    fShared->holdProbe = gst_pad_add_probe(fNext, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                                           &TAudioJoint::Hold, nullptr, nullptr);
    fWatchProbe = gst_pad_add_probe(fCurrent, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                                    &TAudioJoint::Watch, share(), release);
    fHeardTimer.setInterval(kHeardPollMs);
    connect(&fHeardTimer, &QTimer::timeout, this, &TAudioJoint::CheckHeard);
}

TAudioJoint::~TAudioJoint()
{
    {
        std::lock_guard lock(fShared->mutex);
        fShared->owner = nullptr;
        fShared->cancelled = true;
        if (fShared->holdProbe) gst_pad_remove_probe(fNext, fShared->holdProbe);
        fShared->holdProbe = 0;
    }
    gst_pad_remove_probe(fCurrent, fWatchProbe);
    gst_object_unref(fNext);
    gst_object_unref(fCurrent);
    gst_object_unref(fPipeline);
}

bool TAudioJoint::Joined() const
{
    std::lock_guard lock(fShared->mutex);
    return fShared->joined;
}

void TAudioJoint::SetJoinAction(std::function<void()> action)
{
    std::lock_guard lock(fShared->mutex);
    fShared->action = std::move(action);
}

bool TAudioJoint::Cancel()
{
    std::lock_guard lock(fShared->mutex);
    if (fShared->joined) return false;
    fShared->cancelled = true;
    return true;
}

GstPadProbeReturn TAudioJoint::Hold(GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_OK; }

GstPadProbeReturn TAudioJoint::Watch(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    TShared& shared = **static_cast<std::shared_ptr<TShared>*>(data);
    if (info->type & (GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST)) {
        GstBuffer* buffer = nullptr;
        if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
            buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        } else {
            GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
            if (const guint count = gst_buffer_list_length(list); count > 0) buffer = gst_buffer_list_get(list, count - 1);
        }
        const GstClockTime end = buffer ? RunningEnd(pad, buffer) : GST_CLOCK_TIME_NONE;
        std::lock_guard lock(shared.mutex);
        if (GST_CLOCK_TIME_IS_VALID(end)) shared.end = end;
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_EOS) return GST_PAD_PROBE_OK;
    // The chain does not end: the next file goes on in it.
    return Join(shared, pad) ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

bool TAudioJoint::Join(TShared& shared, GstPad* current)
{
    std::lock_guard lock(shared.mutex);
    if (shared.cancelled || shared.joined || !shared.owner || !GST_CLOCK_TIME_IS_VALID(shared.end)) return false;
    GstPad* peer = gst_pad_get_peer(current);
    if (!peer) return false;
    gst_pad_unlink(current, peer);
    gst_pad_set_offset(shared.next, gint64(shared.end));
    const GstPadLinkReturn linked = gst_pad_link(shared.next, peer);
    if (linked != GST_PAD_LINK_OK) {
        qCWarning(lcJoint) << "the next file cannot join the chain:" << gst_pad_link_get_name(linked);
        gst_pad_link(current, peer);
        gst_object_unref(peer);
        shared.cancelled = true;
        return false;
    }
    gst_object_unref(peer);
    if (shared.action) shared.action();
    // The held buffer goes on, its format and segment ahead of it.
    gst_pad_remove_probe(shared.next, shared.holdProbe);
    shared.holdProbe = 0;
    shared.joined = true;
    TAudioJoint* owner = shared.owner;
    const GstClockTime at = shared.end;
    // Posted under the lock: the joint cannot end before the call is queued, and a queued call
    // to a joint that has ended is dropped.
    QMetaObject::invokeMethod(owner, [owner, at] {
        owner->fHeardAt = at;
        owner->fHeardTimer.start();
        owner->CheckHeard();
    }, Qt::QueuedConnection);
    return true;
}

GstClockTime TAudioJoint::RunningTime() const
{
    GstState state = GST_STATE_NULL;
    gst_element_get_state(fPipeline, &state, nullptr, 0);
    if (state != GST_STATE_PLAYING) return gst_element_get_start_time(fPipeline);
    return gst_element_get_current_running_time(fPipeline);
}

void TAudioJoint::CheckHeard()
{
    if (fAudible) return;
    const GstClockTime now = RunningTime();
    // The sink's clock counts what has been played: the running time of the joint is the
    // moment the first sample of the next file is heard.
    if (!GST_CLOCK_TIME_IS_VALID(now) || now < fHeardAt) return;
    fAudible = true;
    fHeardTimer.stop();
    emit audible();
}
