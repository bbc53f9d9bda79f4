#pragma once

#include "support/spawned_tool.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

// Records what the test sound server's null sink plays (its monitor source) and measures it
// with sox. The test services put the sink "test_sink" behind PULSE_SERVER.
class TSinkMonitor {
public:
    static bool Available() { return qEnvironmentVariableIsSet("PULSE_SERVER"); }

    void Start()
    {
        fRecorder.Start(QStringLiteral("parecord"), {"--device=test_sink.monitor", "--file-format=wav", "--channels=1", fDir.filePath("monitor.wav")});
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
        StopRecording();
        QByteArray errors;
        // sox prints its statistics on standard error.
        TSpawnedTool::Run(QStringLiteral("sox"), {fDir.filePath("monitor.wav"), "-n", "trim", QString::number(fromSeconds), "stat"}, 10000, &errors);
        const QString report = QString::fromUtf8(errors);
        return {Field(report, "RMS     amplitude"), Field(report, "Rough   frequency"),
                std::max(Field(report, "Maximum amplitude"), -Field(report, "Minimum amplitude"))};
    }

private:
    static double Field(const QString& report, const char* name)
    {
        const QRegularExpression line(QString::fromLatin1(name) + QStringLiteral(":\\s*([-0-9.e]+)"));
        const auto match = line.match(report);
        return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    }

    QTemporaryDir fDir;
    TSpawnedTool fRecorder;
};
