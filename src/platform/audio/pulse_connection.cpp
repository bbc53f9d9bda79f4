/*
 * Starts an event thread with a context on it and connects without spawning a server. It then
 * waits under the loop's lock until the context is ready, fails or the timeout passes. The state
 * callback and a one-shot alarm both only signal the loop, which wakes that wait so it reads the
 * state and the deadline again. TLock wraps the loop's lock and does nothing for a loop that was
 * never created.
 */
#include "platform/audio/pulse_connection.h"

#include <QLoggingCategory>
#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

namespace {
Q_LOGGING_CATEGORY(lcPulse, "ondarix.audio")

void StateChanged(pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

void TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}
} // namespace

TPulseConnection::TPulseConnection(std::chrono::milliseconds timeout)
{
    fLoop = pa_threaded_mainloop_new();
    if (!fLoop) return;
    fContext = pa_context_new(pa_threaded_mainloop_get_api(fLoop), "Ondarix");
    if (!fContext) return;
    pa_context_set_state_callback(fContext, StateChanged, fLoop);
    if (pa_threaded_mainloop_start(fLoop) < 0) return;

    // The deadline is taken before connecting, so the timeout covers the whole handshake.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    TLock lock(*this);
    if (pa_context_connect(fContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        qCInfo(lcPulse) << "no sound server:" << pa_strerror(pa_context_errno(fContext));
        return;
    }
    // A server that accepts the connection but never answers must not hold the start-up.
    pa_time_event* alarm = pa_context_rttime_new(fContext, pa_rtclock_now() + pa_usec_t(timeout.count()) * PA_USEC_PER_MSEC, TimedOut, fLoop);
    // Declared after the lock, the guard is destroyed first, so the alarm is freed on every return
    // while the lock is still held.
    struct TAlarmGuard {
        pa_threaded_mainloop* loop;
        pa_time_event* alarm;
        ~TAlarmGuard()
        {
            if (alarm) pa_threaded_mainloop_get_api(loop)->time_free(alarm);
        }
    } guard{fLoop, alarm};
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(fContext);
        if (state == PA_CONTEXT_READY) {
            fConnected = true;
            return;
        }
        // A failed or terminated context, or a passed deadline, ends the wait with fConnected left
        // false.
        if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() >= deadline) {
            qCInfo(lcPulse) << "no sound server:" << pa_strerror(pa_context_errno(fContext));
            return;
        }
        pa_threaded_mainloop_wait(fLoop); // state changes and the alarm signal
    }
}

TPulseConnection::~TPulseConnection()
{
    if (fContext) {
        {
            TLock lock(*this);
            pa_context_set_state_callback(fContext, nullptr, nullptr);
            pa_context_disconnect(fContext);
        }
        // The lock's scope ends before this call, because stopping waits for the event thread to
        // finish.
        if (fLoop) pa_threaded_mainloop_stop(fLoop);
        pa_context_unref(fContext);
    } else if (fLoop) {
        pa_threaded_mainloop_stop(fLoop);
    }
    if (fLoop) pa_threaded_mainloop_free(fLoop);
}

TPulseConnection::TLock::TLock(const TPulseConnection& connection) : fLoop(connection.fLoop)
{
    if (fLoop) pa_threaded_mainloop_lock(fLoop);
}

TPulseConnection::TLock::~TLock()
{
    if (fLoop) pa_threaded_mainloop_unlock(fLoop);
}
