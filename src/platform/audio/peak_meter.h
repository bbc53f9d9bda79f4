#pragma once

#include <QString>
#include <atomic>

class TPulseConnection;
struct pa_stream;

// The level of a sound device, as the meters in the control panel show it: a record stream
// with peak detection on the device (for a playback device, on its monitor), a few dozen
// peaks a second. The peaks arrive on the sound server's event thread; the UI thread takes the
// highest since its last look.
class TPeakMeter {
public:
    // `source` is a recording device or the monitor of a playback device. Without a server, or
    // when the device cannot be opened, the meter stays at 0 (Active() is false).
    TPeakMeter(TPulseConnection& connection, const QString& source);
    ~TPeakMeter();
    TPeakMeter(const TPeakMeter&) = delete;
    TPeakMeter& operator=(const TPeakMeter&) = delete;

    bool Active() const { return fStream != nullptr; }
    // A corked meter takes nothing from the server and wakes nobody; its peak is 0 meanwhile.
    void SetCorked(bool corked);
    // The highest peak (0.0 to 1.0) since the previous call.
    float TakePeak();

private:
    static void Readable(pa_stream* stream, size_t bytes, void* self);

    TPulseConnection& fConnection;
    pa_stream* fStream = nullptr;
    std::atomic<float> fPeak{0.0f};
};
