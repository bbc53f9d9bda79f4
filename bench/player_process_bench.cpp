// The player as a user starts it, beside mpv on the same file in the same run: time from process
// start to the first audible sample on the sound server's sink, and CPU time for 60 s of an MP3
// with the spectrum on. Run under scripts/with-test-services (make bench does).
#include "process_measure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>

using namespace process_measure;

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
