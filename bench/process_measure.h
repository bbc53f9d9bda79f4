#pragma once

// What the process benchmarks measure from outside a player: the first audible sample on the test
// sound server's sink after a command starts, and the CPU time a player uses while it plays.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace process_measure {

constexpr int kRate = 44100;
// A sample this far from silence counts as heard (the tone peaks near 16000).
constexpr int kAudible = 1000;

struct TCommand {
    const char* name;
    QString program;
    QStringList arguments;
};

// The player's environment with its data under `home`: on the X server `display` when one is
// named, else with no display at all.
inline QProcessEnvironment PlayerEnvironment(const QTemporaryDir& home, const QString& display = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    return env;
}

inline bool Audible(const QByteArray& data, qsizetype* at = nullptr)
{
    const auto* pcm = reinterpret_cast<const qint16*>(data.constData());
    for (qsizetype i = 0; i < data.size() / 2; ++i)
        if (std::abs(int(pcm[i])) > kAudible) {
            if (at) *at = i;
            return true;
        }
    return false;
}

// Seconds from starting the command to its first audible sample on the sink's monitor, by the
// wall clock at which the monitor delivers it (the same delivery delay for every command).
inline double FirstAudible(const TCommand& command, const QProcessEnvironment& env)
{
    QProcess monitor;
    monitor.start(QStringLiteral("parec"), {"--device=test_sink.monitor", "--format=s16le", "--channels=1", "--rate=44100", "--raw",
                                            "--latency-msec=5"});
    monitor.waitForStarted();
    // The sink must have been silent for a while, so nothing of an earlier run is counted.
    qint64 silent = 0;
    QElapsedTimer settle;
    settle.start();
    while (silent < kRate / 2 && settle.elapsed() < 10000) {
        monitor.waitForReadyRead(10);
        const QByteArray data = monitor.readAll();
        silent = Audible(data) ? 0 : silent + data.size() / 2;
    }

    QProcess player;
    player.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    player.start(command.program, command.arguments);
    double heard = -1;
    while (heard < 0 && clock.elapsed() < 20000) {
        monitor.waitForReadyRead(5);
        const QByteArray data = monitor.readAll();
        qsizetype at = 0;
        // The sample was played this long before its chunk arrived.
        if (Audible(data, &at)) heard = double(clock.elapsed()) / 1000.0 - double(data.size() / 2 - at) / kRate;
    }
    player.terminate();
    player.waitForFinished(5000);
    monitor.kill();
    monitor.waitForFinished();
    return heard;
}

// CPU seconds (user and system) the command used in `seconds` of playing.
inline double CpuWhilePlaying(const TCommand& command, const QProcessEnvironment& env, int seconds)
{
    QProcess player;
    player.setProcessEnvironment(env);
    player.start(command.program, command.arguments);
    player.waitForStarted();
    QThread::sleep(seconds);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(player.processId()));
    double cpu = -1;
    if (stat.open(QIODevice::ReadOnly)) {
        // Fields 14 and 15 (utime, stime) follow the command name in parentheses.
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        cpu = double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    player.terminate();
    player.waitForFinished(5000);
    return cpu;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace process_measure
