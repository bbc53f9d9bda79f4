#pragma once

#include "support/sound_measure.h"
#include "support/spawned_tool.h"

#include <QTemporaryDir>
#include <QThread>

// Records what the test sound server's null sink plays (its monitor source) and measures it
// with sox. The test services put the sink "test_sink" behind PULSE_SERVER.
class TSinkMonitor {
public:
    static bool Available() { return qEnvironmentVariableIsSet("PULSE_SERVER"); }

    // Another sink's monitor, where a test has more than one sink.
    explicit TSinkMonitor(const QString& monitor = QStringLiteral("test_sink.monitor")) : fMonitor(monitor) {}

    void Start()
    {
        fRecorder.Start(QStringLiteral("parecord"), {"--device=" + fMonitor, "--file-format=wav", "--channels=1", fDir.filePath("monitor.wav")});
    }

    struct TMeasure {
        double rms = 0.0;
        double frequency = 0.0;
        double peak = 0.0; // the largest sample, of either sign (full scale is 1)
    };

    // Stops recording; the WAV recorded (mono) stays at the path returned while this object lives.
    QString StopRecording()
    {
        fRecorder.Stop(SIGTERM, 5000);
        return fDir.filePath("monitor.wav");
    }

    // Stops recording and measures everything recorded, or the part from `fromSeconds` on.
    TMeasure Stop(double fromSeconds = 0.0)
    {
        const TSoundMeasure measure = TSoundMeasure::Of(StopRecording(), fromSeconds);
        return {measure.rms, measure.frequency, measure.peak};
    }

private:
    QString fMonitor;
    QTemporaryDir fDir;
    TSpawnedTool fRecorder;
};
