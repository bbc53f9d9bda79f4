#include "platform/audio/peak_meter.h"

#include "platform/audio/pulse_connection.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <pulse/pulseaudio.h>

namespace {
Q_LOGGING_CATEGORY(lcMeter, "ondarix.audio")

// The server computes one peak per fragment of one float: ten a second, each the highest of its
// 100 ms: every 125 ms look of the meters finds at least one new peak, and the connection's thread
// wakes 10 times a second per meter, not 25.
constexpr uint32_t kPeaksPerSecond = 10;
} // namespace

TPeakMeter::TPeakMeter(TPulseConnection& connection, const QString& source) : fConnection(connection)
{
    if (!fConnection.Connected() || source.isEmpty()) return;
    TPulseConnection::TLock lock(fConnection);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kPeaksPerSecond, 1};
    fStream = pa_stream_new(fConnection.Context(), "Ondarix peak meter", &spec, nullptr);
    if (!fStream) return;
    pa_stream_set_read_callback(fStream, Readable, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = uint32_t(-1);
    attributes.fragsize = sizeof(float);
    const pa_stream_flags_t flags = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(fStream, source.toUtf8().constData(), &attributes, flags) < 0) {
        qCInfo(lcMeter) << "no meter on" << source << ":" << pa_strerror(pa_context_errno(fConnection.Context()));
        pa_stream_set_read_callback(fStream, nullptr, nullptr);
        pa_stream_unref(fStream);
        fStream = nullptr;
    }
}

TPeakMeter::~TPeakMeter()
{
    if (!fStream) return;
    TPulseConnection::TLock lock(fConnection);
    pa_stream_set_read_callback(fStream, nullptr, nullptr);
    pa_stream_disconnect(fStream);
    pa_stream_unref(fStream);
}

void TPeakMeter::Readable(pa_stream* stream, size_t, void* self)
{
    auto* meter = static_cast<TPeakMeter*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0) {
        if (bytes == 0) break;
        float highest = 0.0f;
        // A hole in the stream comes without data; its bytes are dropped all the same.
        if (data)
            for (size_t i = 0; i + sizeof(float) <= bytes; i += sizeof(float)) {
                float value = 0.0f;
                std::memcpy(&value, static_cast<const char*>(data) + i, sizeof value);
                if (std::isfinite(value)) highest = std::max(highest, std::fabs(value));
            }
        pa_stream_drop(stream);
        float seen = meter->fPeak.load();
        while (highest > seen && !meter->fPeak.compare_exchange_weak(seen, highest)) {
        }
    }
}

void TPeakMeter::SetCorked(bool corked)
{
    if (!fStream) return;
    {
        TPulseConnection::TLock lock(fConnection);
        if (pa_operation* operation = pa_stream_cork(fStream, corked ? 1 : 0, nullptr, nullptr)) pa_operation_unref(operation);
    }
    fPeak = 0.0f;
}

float TPeakMeter::TakePeak() { return std::min(fPeak.exchange(0.0f), 1.0f); }
