#pragma once

#include "platform/audio/pcm_format.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>

class TPulseConnection;
class TSampleRing;
struct pa_operation;
struct pa_stream;

// Where a recording listens: what the default playback device plays (the monitor of the
// default sink), or the default recording device (the default source).
enum class TCaptureEndpoint { WhatIsHeard, Device };

// One capture of a sound device as 16-bit PCM at the device's own rate and channel count (at
// most `maxChannels`; the server mixes more down). It has its own connection to the sound
// server; the server's event thread puts what it captures into a ring, which the owner's thread
// drains with Read() often enough (the ring holds `ringLength` of sound). The stream opens
// paused, so several captures can be started together. All calls come from the owner's thread,
// except RequestStart(), which a partner may make while the owner waits for it.
class TCaptureStream {
public:
    TCaptureStream(TCaptureEndpoint endpoint, unsigned maxChannels, std::chrono::milliseconds ringLength = std::chrono::seconds(8));
    ~TCaptureStream();
    TCaptureStream(const TCaptureStream&) = delete;
    TCaptureStream& operator=(const TCaptureStream&) = delete;

    // False when there is no sound server or the device cannot be recorded; Error() says why.
    bool Opened() const { return fStream != nullptr; }
    const QString& Error() const { return fError; }
    TPcmFormat Format() const { return fFormat; }
    const QString& SourceName() const { return fSourceName; }

    // Asks the server to let the sound flow, without waiting for its answer.
    bool RequestStart();
    // Waits for the answer to RequestStart(); true when the sound flows.
    bool AwaitStart();
    // Takes up to `bytes` bytes of whole frames captured so far.
    std::size_t Read(void* data, std::size_t bytes);
    // The server or the device went away: nothing more will come.
    bool Broken() const { return fBroken.load(); }
    // Bytes the ring could not keep because the owner did not read in time.
    std::size_t Lost() const;
    // Ends the capture; what it delivered before stays readable.
    void Close();

private:
    bool Connect(unsigned channels, bool fixChannels);
    void Disconnect();
    static void StateChanged(pa_stream* stream, void* self);
    static void StartAnswered(pa_stream* stream, int success, void* self);
    static void Readable(pa_stream* stream, std::size_t bytes, void* self);

    std::unique_ptr<TPulseConnection> fConnection;
    TCaptureEndpoint fEndpoint;
    pa_stream* fStream = nullptr;
    TPcmFormat fFormat;
    QString fSourceName;
    QString fError;
    std::chrono::milliseconds fRingLength;
    std::unique_ptr<TSampleRing> fRing;
    pa_operation* fStartOperation = nullptr;
    int fStartAnswer = -1;
    std::atomic<bool> fBroken{false};
};
