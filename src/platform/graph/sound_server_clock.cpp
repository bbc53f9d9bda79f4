#include "platform/graph/sound_server_clock.h"

#include <QLoggingCategory>
#include <gst/audio/audio.h>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcSoundClock, "ondarix.graph")

// How far a reading may run ahead of the system's clock: the server's own timing updates and
// the scheduling of a busy machine, with room to spare.
constexpr GstClockTime kSlack = 2 * GST_SECOND;

struct TGuard {
    GstAudioClockGetTimeFunc serverTime;
    gpointer serverData;
    GDestroyNotify serverDestroy;
    std::mutex mutex;
    // The last sound reading and when it was taken (monotonic, in nanoseconds).
    GstClockTime lastTime = 0;
    GstClockTime lastTaken = 0;
    bool told = false;
};

GstClockTime Now() { return GstClockTime(g_get_monotonic_time()) * GST_USECOND; }

GstClockTime GuardedTime(GstClock* clock, gpointer data)
{
    auto* guard = static_cast<TGuard*>(data);
    const GstClockTime reading = guard->serverTime(clock, guard->serverData);
    const GstClockTime now = Now();
    std::lock_guard lock(guard->mutex);
    // No reading yet: the clock keeps its last time.
    if (reading == GST_CLOCK_TIME_NONE) return reading;
    if (reading <= guard->lastTime + (now - guard->lastTaken) + kSlack) {
        guard->lastTime = reading;
        guard->lastTaken = now;
        return reading;
    }
    if (!guard->told) {
        guard->told = true;
        qCWarning(lcSoundClock) << "the sound server's clock jumped" << reading / GST_SECOND << "s ahead; the system's clock stands in";
    }
    return guard->lastTime + (now - guard->lastTaken);
}

void FreeGuard(gpointer data)
{
    auto* guard = static_cast<TGuard*>(data);
    if (guard->serverDestroy) guard->serverDestroy(guard->serverData);
    delete guard;
}

} // namespace

void GuardSoundServerClock(GstElement* sink)
{
    if (!GST_IS_AUDIO_BASE_SINK(sink)) return;
    GstClock* provided = GST_AUDIO_BASE_SINK(sink)->provided_clock;
    if (!provided || !GST_IS_AUDIO_CLOCK(provided)) return;
    // The clock's time function is there for the sink that made it to set; it stands in front.
    auto* clock = GST_AUDIO_CLOCK(provided);
    auto* guard = new TGuard{clock->func, clock->user_data, clock->destroy_notify};
    guard->lastTaken = Now();
    clock->func = &GuardedTime;
    clock->user_data = guard;
    clock->destroy_notify = &FreeGuard;
}
