#pragma once

#include <atomic>
#include <functional>
#include <vector>

class TPulseConnection;
struct pa_context;
struct pa_operation;
struct pa_sink_info;
struct pa_source_info;

// Watches the default devices on the sound server's events, so level meters can rest while
// nothing sounds: whether a stream plays into the default playback device (its state is
// running), and when sound may begin: that device starts running, another program starts
// recording from the default recording device, or that device is muted or unmuted.
//
// Threads: `soundMayBegin` runs on the sound server's event thread and must only hand over.
// SinkRunning() may be read from any thread.
class TSoundActivityWatch {
public:
    TSoundActivityWatch(TPulseConnection& connection, std::function<void()> soundMayBegin);
    ~TSoundActivityWatch();
    TSoundActivityWatch(const TSoundActivityWatch&) = delete;
    TSoundActivityWatch& operator=(const TSoundActivityWatch&) = delete;

    bool SinkRunning() const { return fSinkRunning.load(); }

private:
    static void Event(pa_context* context, int type, unsigned index, void* self);
    static void SinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void SourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    // Asks for both default devices; called with the event thread's lock held.
    void Query();
    void Keep(pa_operation* operation);

    TPulseConnection& fConnection;
    std::function<void()> fSoundMayBegin;
    std::atomic<bool> fSinkRunning{false};
    // Event thread only (under its lock).
    bool fSourceRunning = false;
    int fSourceMuted = -1; // unknown
    std::vector<pa_operation*> fPending;
};
