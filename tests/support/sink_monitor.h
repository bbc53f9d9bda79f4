#pragma once

#include "support/sound_measure.h"
#include "support/spawned_tool.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

// Records what the test sound server's null sink plays (its monitor source) and measures it
// with sox. The test services put the sink "test_sink" behind PULSE_SERVER.
class TSinkMonitor {
public:
    static bool Available() { return qEnvironmentVariableIsSet("PULSE_SERVER"); }

    // Another sink's monitor, where a test has more than one sink; its channels kept apart in
    // the recording when `channels` is more than one.
    explicit TSinkMonitor(const QString& monitor = QStringLiteral("test_sink.monitor"), int channels = 1) : fMonitor(monitor), fChannels(channels) {}

    // Returns once sound is being recorded (at most 5 s). An idle null sink renders two seconds
    // ahead, so its monitor's first data can come that late; measuring from the start of a
    // recording that had not begun yet would measure the wrong stretch, or nothing. The small
    // latency also keeps parecord from holding back the last fragments when it is stopped.
    void Start()
    {
        const QString file = fDir.filePath("monitor.wav");
        if (!fRecorder.Start(QStringLiteral("parecord"), {"--latency-msec=30", "--device=" + fMonitor, "--file-format=wav", "--channels=" + QString::number(fChannels), file})) return;
        for (int waited = 0; QFileInfo(file).size() <= kWavHeaderBytes && waited < 5000; waited += 20) QThread::msleep(20);
    }

    struct TMeasure {
        double rms = 0.0;
        double frequency = 0.0;
        double peak = 0.0; // the largest sample, of either sign (full scale is 1)
    };

    // Stops recording; the WAV recorded stays at the path returned while this object lives.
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

    // Stops recording and gives the level of the steady sound it holds (TSoundMeasure::SteadyLevelDb).
    double StopSteadyDb(double fromSeconds = 0.0) { return TSoundMeasure::SteadyLevelDb(StopRecording(), fromSeconds); }

    // Stops recording and measures its last `seconds`, whenever what is measured began.
    TMeasure StopLast(double seconds)
    {
        const QString file = StopRecording();
        const double length = TSoundMeasure::Of(file).seconds;
        const TSoundMeasure measure = TSoundMeasure::Of(file, std::max(0.0, length - seconds));
        return {measure.rms, measure.frequency, measure.peak};
    }

private:
    static constexpr qint64 kWavHeaderBytes = 44;
    QString fMonitor;
    int fChannels;
    QTemporaryDir fDir;
    TSpawnedTool fRecorder;
};
