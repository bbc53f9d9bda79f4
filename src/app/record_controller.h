#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class IQxBassSource;
class QWidget;
class TControlPanel;
class TDeviceRecordThread;

// The record button's device recordings: what is heard, the recording device, or both at once
// (synchronously, into two files with one time stamp), as WAV or MP3 by the options. While a
// recording runs the button's picture blinks every 500 ms and the elapsed time counts on the
// stop-time label and LED. Close File, a new medium and the program's close end it; a capture
// that fails or fills the disk ends every capture, releases the button and says why.
//
// While a station plays, the button records the station instead (raw for MP3 and AAC, re-encoded
// to MP3 at the chosen quality for anything else) into a folder named after the station under
// the stream recordings' folder; the "R" mark shows meanwhile. A file that cannot be written
// (a full disk) ends it as it ends a capture, what was written kept; the station plays on.
//
// Everything here runs on the UI thread. The capture threads report through queued signals;
// each start has its own number, so a report of an earlier recording changes nothing.
class TRecordController : public QObject {
    Q_OBJECT
public:
    TRecordController(QWidget& window, TControlPanel& panel);
    ~TRecordController() override;

    // The playing station's source filter, null while no station plays.
    using TStreamSource = std::function<IQxBassSource*()>;
    void SetStreamSource(TStreamSource source) { fStreamSource = std::move(source); }

    bool Recording() const;
    // The record button's click: starts or stops by the button's new state.
    void sbRecClick();
    // Releases the button and ends every capture, each file finished.
    void StopRecording();

private:
    // The capture threads, in the order they are ended: WAV what is heard, WAV device, MP3 what
    // is heard, MP3 device.
    enum TSlot { FWavRecordThread, FWavDubRecordThread, FMP3RecordThread, FMP3DubRecordThread, kSlots };

    void StartRecording();
    void StartStreamRecording(IQxBassSource& source);
    // Ends the station's recording, its file complete.
    void StopStreamRecording();
    // A recording that cannot start: the button is released and the reason shown.
    void StreamRecordingFailed(std::uint32_t code);
    // A station's recording that a full disk or a failed write ended is reported as a capture's.
    void CheckStreamRecording();
    void EndThreads();
    void Capturing(int serial);
    void Failed(int serial, bool diskFull);
    void ResetDisplay();
    void TimerRecFlashTimer();
    TDeviceRecordThread* StartThread(TSlot slot, const QString& fileName, int format, std::shared_ptr<class TStartGate> gate);

    QWidget& fWindow;
    TControlPanel& fPanel;
    QTimer TimerRecFlash;
    std::array<std::unique_ptr<TDeviceRecordThread>, kSlots> fThreads;
    quint32 fRecordingMs = 0; // elapsed, counted by the blink timer
    int fSerial = 0;
    int fCapturing = 0; // captures of this start whose sound flows
    TStreamSource fStreamSource;
    bool fStreamRecording = false;
};
