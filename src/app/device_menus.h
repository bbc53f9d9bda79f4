#pragma once

#include <QObject>

class QMenu;
class TLevelMeters;
class TPeakMeterBar;

// The two sound-device menus of the peak meters: a right press on the playback meter lists the
// playback devices, on the recording meter the recording devices, each with the default
// checked. Choosing one makes it the default, moves what the player plays to a new playback
// device, and the meters follow the new defaults. Built anew each time from the sound server;
// without one the menus are empty. UI thread.
class TDeviceMenus : public QObject {
    Q_OBJECT
public:
    TDeviceMenus(TPeakMeterBar& playback, TPeakMeterBar& recording, TLevelMeters& meters, QObject* parent);

    // The menu a right press opens, filled from the server now; the caller owns it.
    QMenu* BuildMenu(bool playback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose(bool playback, const QString& device);

    TPeakMeterBar& fPlayback;
    TPeakMeterBar& fRecording;
    TLevelMeters& fMeters;
};
