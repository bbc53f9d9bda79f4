#include "app/level_meters.h"

#include "app/peak_meter_bar.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/peak_meter.h"
#include "platform/audio/pulse_connection.h"

#include <cmath>

namespace {
constexpr int kIntervalMs = 125;

int Level(TPeakMeter* meter) { return meter ? int(std::lround(meter->TakePeak() * 100.0f)) : 0; }
} // namespace

TLevelMeters::TLevelMeters(TPeakMeterBar& playback, TPeakMeterBar& recording, QObject* parent)
    : QObject(parent), fPlaybackBar(playback), fRecordingBar(recording), fConnection(std::make_unique<TPulseConnection>())
{
    fTimer.setInterval(kIntervalMs);
    connect(&fTimer, &QTimer::timeout, this, &TLevelMeters::PeakTimerTimer);
    FollowDefaults();
}

void TLevelMeters::FollowDefaults()
{
    fTimer.stop();
    fRecording.reset();
    fPlayback.reset();
    fPlaybackBar.SetPosition(0);
    fRecordingBar.SetPosition(0);
    if (!fConnection->Connected()) return;
    const TAudioDevices devices(*fConnection);
    if (const QString sink = devices.DefaultPlayback(); !sink.isEmpty()) {
        fPlayback = std::make_unique<TPeakMeter>(*fConnection, devices.MonitorOf(sink));
        if (!fPlayback->Active()) fPlayback.reset();
    }
    // Only a playback meter starts the looks; the recording one joins when it exists.
    if (!fPlayback) return;
    if (const QString source = devices.DefaultRecording(); !source.isEmpty()) {
        fRecording = std::make_unique<TPeakMeter>(*fConnection, source);
        if (!fRecording->Active()) fRecording.reset();
    }
    fTimer.start();
}

// The meters go before the connection they stream on.
TLevelMeters::~TLevelMeters()
{
    fRecording.reset();
    fPlayback.reset();
}

void TLevelMeters::PeakTimerTimer()
{
    fPlaybackBar.SetPosition(Level(fPlayback.get()));
    fRecordingBar.SetPosition(Level(fRecording.get()));
}
