// Start to the window mapped, warm, beside `mpv --idle --force-window` in the same run and X server:
// seconds from starting each program to the X server's MapNotify of the first window it maps, as
// `xev` watching the root window reports it. One start of each comes first and is not counted (it
// warms the file cache, and the player makes its account's files); then the two alternate.
#include "process_measure.h"
#include "support/virtual_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

using namespace process_measure;

namespace {

constexpr int kRounds = 5;
constexpr int kMapTimeoutMs = 10000;

// The windows mapped on the root window of a display, as xev prints them.
class TMapWatch {
public:
    explicit TMapWatch(const QProcessEnvironment& env)
    {
        fXev.setProcessEnvironment(env);
        fXev.start(QStringLiteral("xev"), {"-root", "-event", "substructure"});
        fXev.waitForStarted();
    }
    ~TMapWatch()
    {
        fXev.kill();
        fXev.waitForFinished(5000);
    }
    bool Valid() const { return fXev.state() == QProcess::Running; }

    // Forgets what the display reported so far (the previous program's windows going).
    void Clear()
    {
        while (fXev.waitForReadyRead(300)) fXev.readAllStandardOutput();
        fSeen.clear();
    }

    // Waits until a window is mapped; false when none is within kMapTimeoutMs.
    bool WaitForMap()
    {
        static const QRegularExpression mapped(QStringLiteral("(^|\\n)MapNotify event"));
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kMapTimeoutMs) {
            fSeen += QString::fromLocal8Bit(fXev.readAllStandardOutput());
            if (fSeen.contains(mapped)) return true;
            fXev.waitForReadyRead(int(std::max<qint64>(1, kMapTimeoutMs - waited.elapsed())));
        }
        return false;
    }

private:
    QProcess fXev;
    QString fSeen;
};

// Seconds from starting the program to its first window mapped, or -1 when none came.
double SecondsToWindow(TMapWatch& watch, const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    watch.Clear();
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    const bool mapped = watch.WaitForMap();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return mapped ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    if (!QFile::exists(program) || QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xev")).isEmpty()) {
        std::printf("window start: needs bin/ondarix, mpv and xev; skipped\n");
        return 0;
    }
    TVirtualDisplay display;
    if (!display.Valid()) {
        std::printf("window start: no virtual display\n");
        return 1;
    }
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    const QProcessEnvironment env = PlayerEnvironment(home, display.Name());
    TMapWatch watch(env);
    if (!watch.Valid()) {
        std::printf("window start: xev did not start\n");
        return 1;
    }

    const QStringList mpv = {"--no-config", "--really-quiet", "--idle", "--force-window=yes"};
    std::vector<double> ours, theirs;
    for (int round = -1; round < kRounds; ++round) {
        const double o = SecondsToWindow(watch, program, {}, env);
        const double m = SecondsToWindow(watch, QStringLiteral("mpv"), mpv, env);
        if (o < 0 || m < 0) {
            std::printf("window start: %s mapped no window within %d s\n", o < 0 ? "ondarix" : "mpv", kMapTimeoutMs / 1000);
            return 1;
        }
        if (round < 0) continue; // the cold start
        ours.push_back(o);
        theirs.push_back(m);
    }
    const auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("start to the window mapped, warm, on Xvfb, %d rounds alternating (min / median)\n", kRounds);
    std::printf("  ondarix %.3f / %.3f s, mpv --idle --force-window %.3f / %.3f s, ratio of medians %.2f (target <= 1.3)\n", least(ours),
                Median(ours), least(theirs), Median(theirs), Median(ours) / Median(theirs));
    return 0;
}
