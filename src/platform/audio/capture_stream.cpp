/*
 * Opens one record stream on its own server connection, first at the device's own channel count
 * and, if that is above the limit, again with the server mixing down. It then sizes a ring for the
 * format it got. The server's event thread runs StateChanged, StartAnswered and Readable: Readable
 * fills the ring, and the other two record an outcome and wake the owner, who waits under the
 * connection's lock. The owner calls RequestStart, then AwaitStart, drains with Read, and Close
 * disconnects while the ring keeps what arrived.
 */
#include "platform/audio/capture_stream.h"

#include "platform/audio/pulse_connection.h"
#include "platform/audio/sample_ring.h"

#include <QLoggingCategory>
#include <pulse/pulseaudio.h>

namespace {
Q_LOGGING_CATEGORY(lcCapture, "ondarix.recording")

// The server hands over about 20 fragments a second: short enough that a stop loses little,
// long enough that the event thread sleeps most of the time.
constexpr pa_usec_t kFragmentUsec = 50 * PA_USEC_PER_MSEC;
} // namespace

TCaptureStream::TCaptureStream(TCaptureEndpoint endpoint, unsigned maxChannels, std::chrono::milliseconds ringLength)
    : fConnection(std::make_unique<TPulseConnection>()), fEndpoint(endpoint), fRingLength(ringLength)
{
    // Without a connection the stream stays null, so Opened() is false and Read() returns 0.
    if (!fConnection->Connected()) {
        fError = QStringLiteral("no sound server");
        return;
    }
    // First as the device delivers; a device with more channels than wanted is opened again
    // with the server mixing down.
    if (!Connect(2, true)) return;
    if (fFormat.channels > maxChannels) {
        Disconnect();
        if (!Connect(maxChannels, false)) return;
    }
    // The ring holds fRingLength of sound in whole frames: 44100 Hz stereo is 176400 bytes a
    // second, times 8000 ms / 1000, giving 1411200 bytes.
    fRing = std::make_unique<TSampleRing>(std::size_t(fFormat.BytesPerSecond()) * std::size_t(fRingLength.count()) / 1000, fFormat.BlockAlign());
    qCInfo(lcCapture).noquote() << QStringLiteral("capturing %1: %2 Hz, %3 channels").arg(fSourceName).arg(fFormat.rate).arg(fFormat.channels);
}

TCaptureStream::~TCaptureStream() { Close(); }

bool TCaptureStream::Connect(unsigned channels, bool fixChannels)
{
    TPulseConnection::TLock lock(*fConnection);
    pa_context* context = fConnection->Context();
    // Rate and channels are placeholders the server replaces by the device's own.
    const pa_sample_spec wanted{PA_SAMPLE_S16LE, 44100, uint8_t(channels)};
    fStream = pa_stream_new(context, "Ondarix recording", &wanted, nullptr);
    if (!fStream) {
        fError = QString::fromUtf8(pa_strerror(pa_context_errno(context)));
        return false;
    }
    pa_stream_set_state_callback(fStream, StateChanged, this);
    pa_stream_set_read_callback(fStream, Readable, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    // The fragment size is computed from the requested spec, before the server fixes rate and
    // channels: 50 ms at 44100 Hz and 2 channels is 8820 bytes.
    attributes.fragsize = uint32_t(pa_usec_to_bytes(kFragmentUsec, &wanted));
    int flags = PA_STREAM_START_CORKED | PA_STREAM_FIX_RATE | PA_STREAM_ADJUST_LATENCY;
    if (fixChannels) flags |= PA_STREAM_FIX_CHANNELS;
    const char* device = fEndpoint == TCaptureEndpoint::WhatIsHeard ? "@DEFAULT_MONITOR@" : nullptr;
    if (pa_stream_connect_record(fStream, device, &attributes, pa_stream_flags_t(flags)) == 0) {
        // Waiting releases the loop's lock until StateChanged signals, so the event thread can
        // move the stream out of CREATING.
        pa_stream_state_t state;
        while ((state = pa_stream_get_state(fStream)) == PA_STREAM_CREATING) pa_threaded_mainloop_wait(fConnection->Loop());
        if (state == PA_STREAM_READY) {
            const pa_sample_spec* spec = pa_stream_get_sample_spec(fStream);
            fFormat = {spec->rate, spec->channels};
            fSourceName = QString::fromUtf8(pa_stream_get_device_name(fStream));
            // A reconnected stream starts unbroken, whatever the previous stream reported.
            fBroken = false;
            return true;
        }
    }
    fError = QString::fromUtf8(pa_strerror(pa_context_errno(context)));
    // The callbacks are cleared before the last reference goes, so no event reaches this object
    // through a freed stream.
    pa_stream_set_state_callback(fStream, nullptr, nullptr);
    pa_stream_set_read_callback(fStream, nullptr, nullptr);
    pa_stream_unref(fStream);
    fStream = nullptr;
    return false;
}

void TCaptureStream::Disconnect()
{
    TPulseConnection::TLock lock(*fConnection);
    if (fStartOperation) {
        // Its answer would reach a stream that is gone.
        pa_operation_cancel(fStartOperation);
        pa_operation_unref(fStartOperation);
        fStartOperation = nullptr;
    }
    // Clearing the state callback first stops the TERMINATED state that disconnecting causes from
    // marking the capture broken.
    pa_stream_set_state_callback(fStream, nullptr, nullptr);
    pa_stream_set_read_callback(fStream, nullptr, nullptr);
    pa_stream_disconnect(fStream);
    pa_stream_unref(fStream);
    fStream = nullptr;
}

bool TCaptureStream::RequestStart()
{
    if (!fStream || fStartOperation) return false;
    TPulseConnection::TLock lock(*fConnection);
    // It is reset before the request, so AwaitStart waits for this answer and not an earlier one.
    fStartAnswer = -1;
    fStartOperation = pa_stream_cork(fStream, 0, StartAnswered, this);
    return fStartOperation != nullptr;
}

bool TCaptureStream::AwaitStart()
{
    if (!fStartOperation) return false;
    TPulseConnection::TLock lock(*fConnection);
    // The wait stops once the answer came or the operation ended without one.
    while (fStartAnswer < 0 && pa_operation_get_state(fStartOperation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(fConnection->Loop());
    pa_operation_unref(fStartOperation);
    fStartOperation = nullptr;
    // Any outcome but a successful answer, including no answer, counts as not started.
    return fStartAnswer == 1;
}

std::size_t TCaptureStream::Read(void* data, std::size_t bytes) { return fRing ? fRing->Take(data, bytes) : 0; }

std::size_t TCaptureStream::Lost() const { return fRing ? fRing->Lost() : 0; }

void TCaptureStream::Close()
{
    if (fStream) Disconnect();
}

void TCaptureStream::StateChanged(pa_stream* stream, void* self)
{
    auto* capture = static_cast<TCaptureStream*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    // This runs on the event thread. The atomic flag carries the failure to the owner's thread,
    // and the signal wakes Connect's wait for READY.
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) capture->fBroken = true;
    pa_threaded_mainloop_signal(capture->fConnection->Loop(), 0);
}

void TCaptureStream::StartAnswered(pa_stream*, int success, void* self)
{
    auto* capture = static_cast<TCaptureStream*>(self);
    capture->fStartAnswer = success ? 1 : 0;
    pa_threaded_mainloop_signal(capture->fConnection->Loop(), 0);
}

void TCaptureStream::Readable(pa_stream* stream, std::size_t, void* self)
{
    auto* capture = static_cast<TCaptureStream*>(self);
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0) {
        // A peek of zero bytes means nothing is queued, so the loop ends.
        if (bytes == 0) break;
        // A gap (no data) keeps its length as silence, so the recording's time stays true. The
        // ring exists once the stream is connected; sound never flows before RequestStart().
        if (capture->fRing) capture->fRing->Put(data, bytes);
        // Each peeked fragment, a hole included, must be dropped before the next peek.
        pa_stream_drop(stream);
    }
}
