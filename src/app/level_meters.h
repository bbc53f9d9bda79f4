#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class TPeakMeter;
class TPeakMeterBar;
class TPulseConnection;

// The control panel's two level meters: what the default playback device plays and what the
// default recording device hears, 0 to 100 every 125 ms. Without a sound server the meters
// are never made and the bars stay at 0. Runs on the UI thread.
class TLevelMeters : public QObject {
    Q_OBJECT
public:
    TLevelMeters(TPeakMeterBar& playback, TPeakMeterBar& recording, QObject* parent = nullptr);
    ~TLevelMeters() override;

    bool Running() const { return fTimer.isActive(); }
    // One look at both meters.
    void PeakTimerTimer();
    // The defaults changed: both meters start again, at 0, on the new default devices.
    void FollowDefaults();

private:
    TPeakMeterBar& fPlaybackBar;
    TPeakMeterBar& fRecordingBar;
    std::unique_ptr<TPulseConnection> fConnection;
    std::unique_ptr<TPeakMeter> fPlayback;
    std::unique_ptr<TPeakMeter> fRecording;
    QTimer fTimer;
};
