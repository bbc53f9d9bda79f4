// The player process playing 30 s of 1080p30 H.264 to its end, beside mpv on the same file in the
// same run and X server: `--vo=null` (decoding only) and `--vo=x11` at our picture's size (decoding
// and drawing without a GPU). CPU seconds of each process, whole life, and our frames painted and
// dropped as the player logs them when a video ends. Two screens of its own: on 1920x1080 the
// picture is 1824x1026, on 1024x594 it is 960x540 (the window fits the screen with its panel).
// Each video output: ours drawing on the processor beside mpv `--vo=x11`, and ours drawing with
// OpenGL beside mpv `--vo=gpu`, both on the software renderer (llvmpipe) a machine without a GPU
// has: an honest figure for such a machine, not the one a GPU gives. `bench_video_playback cpu`
// (or `gl`) measures that output alone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "support/virtual_display.h"
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kSeconds = 30;

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The video output the player is to use, in its settings file under `dataHome`.
bool ChooseOutput(const QString& dataHome, const char* output)
{
    QDir().mkpath(dataHome + QStringLiteral("/Ondarix"));
    QFile options(dataHome + QStringLiteral("/Ondarix/Options.ini"));
    if (!options.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return options.write(QByteArray("[Global]\r\nVideoOutput=") + output + "\r\n") > 0;
}

struct TRun {
    double cpu = -1;
    QString log;
};

// Runs the program until it exits, or until `endLine` appears on its error output (then it is
// terminated); the CPU time of the reaped child, threads included.
TRun Run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, const QString& endLine = {})
{
    const double before = ChildrenCpuSeconds();
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForStarted();
    TRun run;
    while (process.state() == QProcess::Running && process.waitForReadyRead(2 * kSeconds * 1000)) {
        run.log += QString::fromLocal8Bit(process.readAllStandardError());
        if (!endLine.isEmpty() && run.log.contains(endLine)) break;
    }
    process.terminate();
    process.waitForFinished(10000);
    run.log += QString::fromLocal8Bit(process.readAllStandardError());
    run.cpu = ChildrenCpuSeconds() - before;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An output's name ("cpu" or "gl") measures that one alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString player = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    if (!QFile::exists(player) || QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::printf("video playback: needs bin/ondarix, mpv and Xvfb; skipped\n");
        return 0;
    }
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    const QString film = home.filePath(QStringLiteral("film.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            QStringLiteral("testsrc2=size=1920x1080:rate=30:d=%1").arg(kSeconds), "-c:v", "libx264",
                                            "-preset", "veryfast", "-pix_fmt", "yuv420p", film});
    ffmpeg.waitForFinished(600000);

    for (const char* screen : {"1920x1080", "1024x594"}) {
        TVirtualDisplay display{QString::fromLatin1(screen)};
        if (!display.Valid()) {
            std::printf("video playback: no virtual display\n");
            return 1;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));

        // mpv takes a software renderer only when told to (--gpu-sw); its default scaling there
        // is bilinear, gpu-hq's is spline36 with a sharper filter for shrinking.
        const struct {
            const char* output;
            QStringList anchor;
            QStringList betterAnchor;
        } outputs[] = {{"cpu", {"--vo=x11"}, {}}, {"gl", {"--vo=gpu", "--gpu-sw"}, {"--vo=gpu", "--gpu-sw", "--profile=gpu-hq"}}};
        const QStringList mpv = {"--no-config", "--ao=null", "--really-quiet", film};
        QString geometry;
        for (const auto& o : outputs) {
            if (!only.isEmpty() && only != QLatin1String(o.output)) continue;
            if (!ChooseOutput(home.filePath(QStringLiteral("data")), o.output)) {
                std::printf("video playback: cannot write the settings\n");
                return 1;
            }
            QProcessEnvironment outputEnv = env;
            if (QByteArray(o.output) == "gl") outputEnv.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
            // Two rounds, alternating, and the lower CPU time of each program: a shared machine
            // adds seconds to single runs, seldom to both.
            const QRegularExpression stats(QStringLiteral("frames drawn (\\d+), dropped (\\d+), picture (\\d+)x(\\d+)"));
            TRun ours;
            TRun drawing;
            int painted = kSeconds * 30;
            int dropped = 0;
            for (int round = 0; round < 2; ++round) {
                const TRun run = Run(player, {film}, outputEnv, QStringLiteral("video ended:"));
                const QRegularExpressionMatch m = stats.match(run.log);
                if (!m.hasMatch()) {
                    std::printf("video playback: the player did not report the end of the video\n%s\n", qPrintable(run.log));
                    return 1;
                }
                painted = std::min(painted, m.captured(1).toInt());
                dropped = std::max(dropped, m.captured(2).toInt());
                if (ours.cpu < 0 || run.cpu < ours.cpu) ours = run;
                geometry = m.captured(3) + QLatin1Char('x') + m.captured(4);
                const TRun anchor = Run(QStringLiteral("mpv"), o.anchor + QStringList{"--geometry=" + geometry} + mpv, outputEnv);
                if (drawing.cpu < 0 || anchor.cpu < drawing.cpu) drawing = anchor;
            }
            std::printf("1080p30 H.264, %d s (%d frames), screen %s, picture %s, output %s%s; lower CPU time of two runs\n", kSeconds,
                        kSeconds * 30, screen, qPrintable(geometry), o.output, QByteArray(o.output) == "gl" ? " on llvmpipe" : "");
            std::printf("  ondarix: frames painted %d, dropped %d (the worse of two runs), CPU %.2f s\n", painted, dropped, ours.cpu);
            std::printf("  mpv %s --geometry=%s: CPU %.2f s; ratio %.2f%s\n", qPrintable(o.anchor.join(u' ')), qPrintable(geometry), drawing.cpu,
                        ours.cpu / drawing.cpu, QByteArray(o.output) == "cpu" ? " (target <= 1.0 with 0 dropped)" : "");
            if (!o.betterAnchor.isEmpty()) {
                const TRun better = Run(QStringLiteral("mpv"), o.betterAnchor + QStringList{"--geometry=" + geometry} + mpv, outputEnv);
                std::printf("  mpv %s (one run): CPU %.2f s; ratio %.2f\n", qPrintable(o.betterAnchor.join(u' ')), better.cpu, ours.cpu / better.cpu);
            }
            if (QByteArray(o.output) == "cpu") {
                const TRun decodeOnly = Run(QStringLiteral("mpv"), QStringList{"--vo=null"} + mpv, env);
                std::printf("  mpv --vo=null (one run): CPU %.2f s; ratio %.2f\n", decodeOnly.cpu, ours.cpu / decodeOnly.cpu);
            }
        }
    }
    return 0;
}
