#pragma once

#include <QString>
#include <chrono>

struct pa_context;
struct pa_threaded_mainloop;

// A connection to the sound server (PulseAudio, or PipeWire's pulse server) with its own event
// thread. Callers lock it around every call into the context and wait on it for replies; the
// helpers below do that. Without a server the connection is simply not Connected().
class TPulseConnection {
public:
    explicit TPulseConnection(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
    ~TPulseConnection();
    TPulseConnection(const TPulseConnection&) = delete;
    TPulseConnection& operator=(const TPulseConnection&) = delete;

    bool Connected() const { return fConnected; }
    pa_context* Context() const { return fContext; }
    pa_threaded_mainloop* Loop() const { return fLoop; }

    // Holds the event thread's lock for a scope.
    class TLock {
    public:
        explicit TLock(const TPulseConnection& connection);
        ~TLock();
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        pa_threaded_mainloop* fLoop;
    };

private:
    pa_threaded_mainloop* fLoop = nullptr;
    pa_context* fContext = nullptr;
    bool fConnected = false;
};
