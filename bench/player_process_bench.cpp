// The player as a user starts it, beside mpv on the same file in the same run: time from process
// start to the first audible sample on the sound server's sink, and CPU time for 60 s of an MP3
// with the spectrum on. Run under scripts/with-test-services (make bench does).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
// A sample this far from silence counts as heard (the tone peaks near 16000).
constexpr int kAudible = 1000;

struct TCommand {
    const char* name;
    QString program;
    QStringList arguments;
};

QProcessEnvironment PlayerEnvironment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    return env;
}

bool Audible(const QByteArray& data, qsizetype* at = nullptr)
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
double FirstAudible(const TCommand& command, const QProcessEnvironment& env)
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
double CpuWhilePlaying(const TCommand& command, const QProcessEnvironment& env, int seconds)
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString player = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    if (!QFile::exists(player) || QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("player process: needs bin/ondarix, mpv and the test sound server; skipped\n");
        return 0;
    }
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data/Ondarix")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile options(home.filePath(QStringLiteral("data/Ondarix/Options.ini")));
    if (options.open(QIODevice::WriteOnly)) options.write("[Global]\nVisual=Spectrum\n");
    options.close();
    const QString song = home.filePath(QStringLiteral("song.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            "aevalsrc=0.5*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*2*t)):s=44100:d=70", "-c:a", "libmp3lame",
                                            "-b:a", "192k", song});
    ffmpeg.waitForFinished(120000);

    const QProcessEnvironment env = PlayerEnvironment(home);
    const TCommand commands[] = {
        {"ondarix", player, {song}},
        {"mpv --no-config --vo=null", QStringLiteral("mpv"), {"--no-config", "--vo=null", "--really-quiet", song}},
    };
    double start[2] = {};
    for (int c = 0; c < 2; ++c) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(FirstAudible(commands[c], env));
        start[c] = Median(runs);
    }
    std::printf("start to first audible sample (median of 5): ondarix %.3f s, mpv %.3f s, ratio %.2f (target <= 1.5)\n", start[0],
                start[1], start[0] / start[1]);

    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const double cpuPlayer = CpuWhilePlaying(commands[0], env, seconds);
    const double cpuMpv = CpuWhilePlaying(commands[1], env, seconds);
    std::printf("CPU for %d s of MP3, spectrum on: ondarix %.2f s, mpv %.2f s, ratio %.2f (target <= 2)\n", seconds, cpuPlayer, cpuMpv,
                cpuPlayer / cpuMpv);
    return 0;
}
