#pragma once

#include "app/frame_timer.h"

#include <QObject>
#include <memory>

class TPeakMeter;
class TPeakMeterBar;
class TPulseConnection;
class TSoundActivityWatch;

// The control panel's two level meters: what the default playback device plays and what the
// default recording device hears, 0 to 100 every 125 ms. Without a sound server the meters
// are never made and the bars stay at 0. The looks run only while the bars are shown (not in a
// minimised window) and rest, their streams corked, once both devices have been silent for a
// while with nothing playing into the playback device; they wake when sound may begin there.
// Runs on the UI thread.
class TLevelMeters : public QObject {
    Q_OBJECT
public:
    TLevelMeters(TPeakMeterBar& playback, TPeakMeterBar& recording, QObject* parent = nullptr);
    ~TLevelMeters() override;

    bool Running() const { return fTimer.isActive(); }
    // Resting after silence, until sound may begin.
    bool Resting() const { return fResting; }
    // One look at both meters.
    void PeakTimerTimer();
    // The defaults changed: both meters start again, at 0, on the new default devices.
    void FollowDefaults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateRunning();
    void Wake();

    TPeakMeterBar& fPlaybackBar;
    TPeakMeterBar& fRecordingBar;
    std::unique_ptr<TPulseConnection> fConnection;
    std::unique_ptr<TSoundActivityWatch> fWatch;
    std::unique_ptr<TPeakMeter> fPlayback;
    std::unique_ptr<TPeakMeter> fRecording;
    TFrameTimer fTimer;
    // The last show or hide event of the playback bar was a show.
    bool fShown = false;
    bool fResting = false;
    int fSilentLooks = 0;
};
