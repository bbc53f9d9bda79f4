#include "app/level_meters.h"

#include "app/peak_meter_bar.h"
#include "platform/audio/audio_devices.h"
#include "platform/audio/peak_meter.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/sound_activity_watch.h"

#include <QEvent>
#include <cmath>

namespace {
constexpr int kIntervalMs = 125;
// Three seconds of silence let the meters rest.
constexpr int kLooksBeforeRest = 3000 / kIntervalMs;

float Peak(TPeakMeter* meter) { return meter ? meter->TakePeak() : 0.0f; }
int Level(float peak) { return int(std::lround(peak * 100.0f)); }
} // namespace

TLevelMeters::TLevelMeters(TPeakMeterBar& playback, TPeakMeterBar& recording, QObject* parent)
    : QObject(parent), fPlaybackBar(playback), fRecordingBar(recording), fConnection(std::make_unique<TPulseConnection>())
{
    fTimer.setInterval(kIntervalMs);
    connect(&fTimer, &TFrameTimer::timeout, this, &TLevelMeters::PeakTimerTimer);
    if (fConnection->Connected())
        fWatch = std::make_unique<TSoundActivityWatch>(*fConnection, [this] { QMetaObject::invokeMethod(this, &TLevelMeters::Wake, Qt::QueuedConnection); });
    fShown = fPlaybackBar.isVisible();
    fPlaybackBar.installEventFilter(this);
    FollowDefaults();
}

void TLevelMeters::FollowDefaults()
{
    fTimer.stop();
    fRecording.reset();
    fPlayback.reset();
    fResting = false;
    fSilentLooks = 0;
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
    UpdateRunning();
}

// The watch and the meters go before the connection they use.
TLevelMeters::~TLevelMeters()
{
    fWatch.reset();
    fRecording.reset();
    fPlayback.reset();
}

void TLevelMeters::UpdateRunning()
{
    const bool run = fPlayback && fShown && !fResting;
    if (run == fTimer.isActive()) return;
    for (TPeakMeter* meter : {fPlayback.get(), fRecording.get()})
        if (meter) meter->SetCorked(!run);
    if (run) fTimer.start();
    else fTimer.stop();
}

void TLevelMeters::Wake()
{
    if (!fResting) return;
    fResting = false;
    fSilentLooks = 0;
    UpdateRunning();
}

bool TLevelMeters::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window hides its widgets with spontaneous events and keeps them "visible".
    if (watched == &fPlaybackBar && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        fShown = event->type() == QEvent::Show;
        fSilentLooks = 0;
        UpdateRunning();
    }
    return false;
}

void TLevelMeters::PeakTimerTimer()
{
    const float playback = Peak(fPlayback.get());
    const float recording = Peak(fRecording.get());
    fPlaybackBar.SetPosition(Level(playback));
    fRecordingBar.SetPosition(Level(recording));
    // Silence is no sound at all; a stream playing into the device, even a quiet one, is not.
    const bool silent = playback == 0.0f && recording == 0.0f && fWatch && !fWatch->SinkRunning();
    fSilentLooks = silent ? fSilentLooks + 1 : 0;
    if (fSilentLooks >= kLooksBeforeRest && fTimer.isActive()) {
        fResting = true;
        UpdateRunning();
    }
}
