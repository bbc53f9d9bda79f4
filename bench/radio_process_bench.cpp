// Internet radio as a user meets it, beside mpv on the same local station in the same run: time
// to the first audible sample on the sound server's sink when the player starts with the address,
// and when a running player is handed the address by a later start (which keeps the 500 ms the
// hand-over waits before each name), and CPU time while a 128-kbit/s MP3 station plays with the
// spectrum on.
// Run under scripts/with-test-services (make bench does); an argument shortens the CPU run
// (seconds, 60 by default).
#include "process_measure.h"
#include "support/icy_test_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

using namespace process_measure;

namespace {

constexpr int kRuns = 5;

// A 128-kbit/s MP3 of a loud tone, long enough for the CPU run and its start.
QByteArray StationBody(const QString& file, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=%1").arg(seconds), "-ac", "2",
                                            "-c:a", "libmp3lame", "-b:a", "128k", file});
    ffmpeg.waitForFinished(300000);
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The player started idle: true once it listens for later starts.
bool StartIdlePlayer(QProcess& player, const QString& program, const QProcessEnvironment& env, const QTemporaryDir& home)
{
    const QString socket = home.filePath(QStringLiteral("run/ondarix/instance"));
    QFile::remove(socket);
    player.setProcessEnvironment(env);
    player.start(program, {});
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(socket) && waited.elapsed() < 15000) QThread::msleep(20);
    // The windows are made once the socket listens; let the first show settle.
    QThread::msleep(1000);
    return QFile::exists(socket);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    if (!QFile::exists(program) || QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("radio process: needs bin/ondarix, mpv and the test sound server; skipped\n");
        return 0;
    }
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data/Ondarix")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    QFile options(home.filePath(QStringLiteral("data/Ondarix/Options.ini")));
    if (options.open(QIODevice::WriteOnly)) options.write("[Global]\nVisual=Spectrum\nVolumeLevel=100\n");
    options.close();
    TIcyTestServer server(StationBody(home.filePath(QStringLiteral("station.mp3")), seconds + 30));
    server.SetConnectionSeconds(seconds + 20);
    const QString address = server.Url();
    const QProcessEnvironment env = PlayerEnvironment(home);

    // Every figure includes a process start: the player's with the address, or the later start
    // that hands it over; mpv's on the address.
    const TCommand withAddress{"ondarix", program, {address}};
    const TCommand mpv{"mpv --no-config --no-video", QStringLiteral("mpv"), {"--no-config", "--no-video", "--really-quiet", address}};
    std::vector<double> started, handedOver, theirs;
    for (int i = 0; i < kRuns; ++i) {
        started.push_back(FirstAudible(withAddress, env));
        QProcess player;
        if (!StartIdlePlayer(player, program, env, home)) {
            std::printf("radio process: the player did not start; skipped\n");
            return 0;
        }
        handedOver.push_back(FirstAudible(withAddress, env));
        player.terminate();
        player.waitForFinished(10000);
        theirs.push_back(FirstAudible(mpv, env));
    }
    const double anchor = Median(theirs);
    std::printf("start with the address to first audible sample (median of %d): ondarix %.3f s, mpv %.3f s, ratio %.2f (target <= 1.2)\n",
                kRuns, Median(started), anchor, Median(started) / anchor);
    std::printf("address handed to the running player to first audible sample (median of %d): ondarix %.3f s, mpv %.3f s, ratio %.2f\n",
                kRuns, Median(handedOver), anchor, Median(handedOver) / anchor);

    const double cpuPlayer = CpuWhilePlaying(withAddress, env, seconds);
    const double cpuMpv = CpuWhilePlaying(mpv, env, seconds);
    std::printf("CPU for %d s of a 128-kbit/s MP3 station, spectrum on: ondarix %.2f s, mpv %.2f s, ratio %.2f (target <= 1.6)\n", seconds,
                cpuPlayer, cpuMpv, cpuPlayer / cpuMpv);
    return 0;
}
