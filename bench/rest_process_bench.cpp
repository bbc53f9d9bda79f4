// What the player costs at rest and while it plays, as a user runs it on an X server, beside mpv
// with a window in the same run: paused on an MP3, open with nothing loaded, and playing an MP3
// with the visualisation "None", "Spectrum" and "Wave" (mpv --no-video). For each: CPU seconds
// over the window, wake-ups per second (context switches of all threads) and resident memory at
// its end. Ours and mpv alternate; three rounds, min and median.
// The X server's CPU over the same window is shown beside ours: painting costs there too, and a
// change that moves work from our process to the server saves the user nothing.
// Runs under scripts/with-test-services (make bench does); starts its own Xvfb. A first argument
// shortens the window (seconds, 60 by default); a second runs only the scenarios whose name
// contains it (e.g. "Spectrum").
#include "process_measure.h"
#include "support/virtual_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace process_measure;

namespace {

constexpr int kRounds = 3;
// A process has shown its window and opened its medium by then.
constexpr int kSettleMs = 4000;

struct TSample {
    double cpu = 0;
    double serverCpu = 0; // the X server's, over the same window
    double wakeups = 0; // per second
    double rssMiB = 0;
};

struct TScenario {
    const char* name;
    const char* visual; // the stored visualisation mode
    QStringList ours;
    QStringList mpv;
    bool pause = false;
};

double CpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    // Fields 14 and 15 (utime, stime) follow the command name in parentheses.
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    return double(fields.value(11).toLongLong() + fields.value(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Context switches of every thread: each one is a wake-up or a preemption.
// Context switches of each thread, by thread id.
std::map<QString, qint64> ContextSwitches(qint64 pid)
{
    std::map<QString, qint64> byThread;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:")) byThread[task] += line.split(':').last().trimmed().toLongLong();
    }
    return byThread;
}

// The switches made between two looks: a thread that ended meanwhile takes its count with it,
// so only the threads alive at the end count (a thread born meanwhile counts from zero).
qint64 SwitchesBetween(const std::map<QString, qint64>& before, const std::map<QString, qint64>& after)
{
    qint64 total = 0;
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        total += count - (earlier == before.end() ? 0 : earlier->second);
    }
    return total;
}

double ResidentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

QByteArray Run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(15000);
    return process.readAllStandardOutput();
}

void WriteOptions(const QTemporaryDir& home, const char* visual)
{
    QFile options(home.filePath(QStringLiteral("data/Ondarix/Options.ini")));
    if (options.open(QIODevice::WriteOnly)) options.write(QByteArray("[Global]\nVisual=") + visual + "\nVolumeLevel=100\n");
}

// Starts the command, lets it settle (pausing it with its Play/Pause key when asked), then
// measures `seconds`.
TSample Measure(const QString& program, const QStringList& arguments, bool pauseByKey, const QProcessEnvironment& env, int seconds,
                qint64 server)
{
    QProcess player;
    player.setProcessEnvironment(env);
    player.start(program, arguments);
    player.waitForStarted();
    const qint64 pid = player.processId();
    QThread::msleep(kSettleMs);
    if (pauseByKey) {
        const QString window = QString::fromLatin1(Run(QStringLiteral("xdotool"),
                                                       {"search", "--sync", "--onlyvisible", "--pid", QString::number(pid)}, env))
                                   .section(u'\n', 0, 0);
        Run(QStringLiteral("xdotool"), {"key", "--window", window, "space"}, env);
        QThread::msleep(1000);
    }
    TSample sample;
    const double cpu = CpuSeconds(pid);
    const double serverCpu = CpuSeconds(server);
    const auto switches = ContextSwitches(pid);
    QThread::sleep(seconds);
    sample.cpu = CpuSeconds(pid) - cpu;
    sample.serverCpu = CpuSeconds(server) - serverCpu;
    sample.wakeups = double(SwitchesBetween(switches, ContextSwitches(pid))) / seconds;
    sample.rssMiB = ResidentMiB(pid);
    player.terminate();
    if (!player.waitForFinished(10000)) {
        player.kill();
        player.waitForFinished(5000);
    }
    return sample;
}

struct TFigures {
    std::vector<double> cpu, serverCpu, wakeups, rss;
    void Add(const TSample& s)
    {
        cpu.push_back(s.cpu);
        serverCpu.push_back(s.serverCpu);
        wakeups.push_back(s.wakeups);
        rss.push_back(s.rssMiB);
    }
};

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    for (const char* tool : {"mpv", "Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("rest process: needs %s; skipped\n", tool);
            return 0;
        }
    if (!QFile::exists(program) || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("rest process: needs bin/ondarix and the test sound server; skipped\n");
        return 0;
    }
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    TVirtualDisplay display;
    if (!display.Valid()) {
        std::printf("rest process: Xvfb did not start; skipped\n");
        return 0;
    }
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data/Ondarix")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    const QString song = home.filePath(QStringLiteral("song.mp3"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("aevalsrc=0.5*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*2*t)):s=44100:d=%1").arg(seconds + 30), "-ac", "2",
                  "-c:a", "libmp3lame", "-b:a", "192k", "-metadata", "title=A title long enough to scroll in the marquee line", song});
    ffmpeg.waitForFinished(300000);

    const QProcessEnvironment env = PlayerEnvironment(home, display.Name());

    const QStringList mpvBase = {"--no-config", "--really-quiet"};
    const TScenario scenarios[] = {
        {"paused on an MP3 (mpv --pause --force-window)", "Spectrum", {song}, mpvBase + QStringList{"--pause", "--force-window=yes", song}, true},
        {"idle, nothing loaded (mpv --idle --force-window)", "Spectrum", {}, mpvBase + QStringList{"--idle", "--force-window=yes"}},
        {"playing an MP3, visualisation None (mpv --no-video)", "None", {song}, mpvBase + QStringList{"--no-video", song}},
        {"playing an MP3, visualisation Spectrum (mpv --no-video)", "Spectrum", {song}, mpvBase + QStringList{"--no-video", song}},
        {"playing an MP3, visualisation Wave (mpv --no-video)", "Wave", {song}, mpvBase + QStringList{"--no-video", song}},
    };
    constexpr int kScenarios = int(std::size(scenarios));
    TFigures ours[kScenarios], theirs[kScenarios];
    for (int round = 0; round < kRounds; ++round)
        for (int s = 0; s < kScenarios; ++s) {
            if (!QString::fromLatin1(scenarios[s].name).contains(only)) continue;
            WriteOptions(home, scenarios[s].visual);
            ours[s].Add(Measure(program, scenarios[s].ours, scenarios[s].pause, env, seconds, display.ProcessId()));
            theirs[s].Add(Measure(QStringLiteral("mpv"), scenarios[s].mpv, false, env, seconds, display.ProcessId()));
        }

    std::printf("rest and playing costs over %d s on Xvfb, %d rounds alternating (min / median)\n", seconds, kRounds);
    for (int s = 0; s < kScenarios; ++s) {
        const TFigures& o = ours[s];
        const TFigures& m = theirs[s];
        if (o.cpu.empty()) continue;
        std::printf("%s\n", scenarios[s].name);
        std::printf("  CPU s:       ondarix %.2f / %.2f, mpv %.2f / %.2f, ratio of medians %.2f\n", Min(o.cpu), Median(o.cpu), Min(m.cpu),
                    Median(m.cpu), Median(o.cpu) / std::max(Median(m.cpu), 0.01));
        std::printf("  X server CPU s: with ondarix %.2f / %.2f, with mpv %.2f / %.2f\n", Min(o.serverCpu), Median(o.serverCpu),
                    Min(m.serverCpu), Median(m.serverCpu));
        std::printf("  wake-ups/s:  ondarix %.1f / %.1f, mpv %.1f / %.1f\n", Min(o.wakeups), Median(o.wakeups), Min(m.wakeups),
                    Median(m.wakeups));
        std::printf("  RSS MiB:     ondarix %.1f / %.1f, mpv %.1f / %.1f\n", Min(o.rss), Median(o.rss), Min(m.rss), Median(m.rss));
    }
    std::printf("targets: paused <= 2x mpv, wake-ups <= mpv + 5; idle <= 1.5x; None <= 1.05x; Spectrum, Wave <= 1.4x; "
                "RSS of the MP3 <= 1.1x\n");
    return 0;
}
