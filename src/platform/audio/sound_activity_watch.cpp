/*
 * Follows the default playback and recording devices of a PulseAudio server and calls the given
 * function when sound may begin. The constructor installs a subscription callback and asks for
 * sink, source and server events. Every such event, whatever its kind, reruns Query, which asks
 * the server for both default devices by their special names. The replies land in SinkInfo and
 * SourceInfo, which compare them with the last state seen and fire the callback only on the
 * transitions that matter. Requests still in flight are kept in fPending so that the destructor
 * can cancel them.
 */
#include "platform/audio/sound_activity_watch.h"

#include "platform/audio/pulse_connection.h"

#include <QLoggingCategory>
#include <algorithm>
#include <pulse/pulseaudio.h>

namespace {
Q_LOGGING_CATEGORY(lcWatch, "ondarix.audio")
} // namespace

TSoundActivityWatch::TSoundActivityWatch(TPulseConnection& connection, std::function<void()> soundMayBegin)
    : fConnection(connection), fSoundMayBegin(std::move(soundMayBegin))
{
    // Without a connection nothing is subscribed and no query runs, so SinkRunning stays false.
    if (!fConnection.Connected()) return;
    TPulseConnection::TLock lock(fConnection);
    // The callback is set before subscribing so that no event arrives unhandled; the lambda
    // captures nothing, so it converts to the plain function pointer the library takes.
    pa_context_set_subscribe_callback(
        fConnection.Context(), [](pa_context* c, pa_subscription_event_type_t t, uint32_t i, void* self) { Event(c, int(t), i, self); }, this);
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    if (pa_operation* subscribed = pa_context_subscribe(fConnection.Context(), mask, nullptr, nullptr)) pa_operation_unref(subscribed);
    else qCInfo(lcWatch) << "no device events:" << pa_strerror(pa_context_errno(fConnection.Context()));
    // The first query gives the starting state without waiting for an event.
    Query();
}

TSoundActivityWatch::~TSoundActivityWatch()
{
    if (!fConnection.Connected()) return;
    TPulseConnection::TLock lock(fConnection);
    pa_context_set_subscribe_callback(fConnection.Context(), nullptr, nullptr);
    // Replies still on their way must not reach a watch that is gone.
    for (pa_operation* operation : fPending) {
        pa_operation_cancel(operation);
        pa_operation_unref(operation);
    }
}

void TSoundActivityWatch::Keep(pa_operation* operation)
{
    // Finished or cancelled operations are released and dropped here, so the list holds only
    // requests still running; a null operation (a request that could not be sent) is not kept.
    std::erase_if(fPending, [](pa_operation* o) {
        if (pa_operation_get_state(o) == PA_OPERATION_RUNNING) return false;
        pa_operation_unref(o);
        return true;
    });
    if (operation) fPending.push_back(operation);
}

void TSoundActivityWatch::Query()
{
    pa_context* context = fConnection.Context();
    Keep(pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", SinkInfo, this));
    Keep(pa_context_get_source_info_by_name(context, "@DEFAULT_SOURCE@", SourceInfo, this));
}

void TSoundActivityWatch::Event(pa_context*, int, unsigned, void* self) { static_cast<TSoundActivityWatch*>(self)->Query(); }

void TSoundActivityWatch::SinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self)
{
    if (eol != 0 || !info) return;
    auto* watch = static_cast<TSoundActivityWatch*>(self);
    const bool running = info->state == PA_SINK_RUNNING;
    // exchange returns the previous value, so the callback fires only on a change from not running
    // to running.
    if (running && !watch->fSinkRunning.exchange(running)) watch->fSoundMayBegin();
    watch->fSinkRunning = running;
}

void TSoundActivityWatch::SourceInfo(pa_context*, const pa_source_info* info, int eol, void* self)
{
    if (eol != 0 || !info) return;
    auto* watch = static_cast<TSoundActivityWatch*>(self);
    const bool running = info->state == PA_SOURCE_RUNNING;
    const int muted = info->mute ? 1 : 0;
    // fSourceMuted starts at -1, so the first reply records the mute state without counting as a
    // change; after that a flip either way, such as 0 to 1, counts.
    const bool began = (running && !watch->fSourceRunning) || (watch->fSourceMuted >= 0 && muted != watch->fSourceMuted);
    watch->fSourceRunning = running;
    watch->fSourceMuted = muted;
    if (began) watch->fSoundMayBegin();
}
