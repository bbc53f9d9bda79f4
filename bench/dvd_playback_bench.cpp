// CPU time of DVD title playback: the player process given a DVD folder whose first play is a
// 30-s PAL title (720x576, 4:3, MPEG-2 and AC-3 as ffmpeg's pal-dvd target makes them), beside `mpv --vo=x11 dvd://` on the same folder at the same picture size, on
// one X server, both playing to the test sound server. Three rounds alternating; min and median.
// Run under scripts/with-test-services.
#include "process_measure.h"
#include "support/virtual_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace process_measure;

namespace {

constexpr int kSeconds = 25;
constexpr int kRounds = 3;

bool RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    return tool.waitForFinished(300000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A DVD folder whose first play is one 30-s title.
QString MakeDisc(const QTemporaryDir& dir)
{
    const QString title = dir.filePath(QStringLiteral("title.mpg"));
    const QString disc = dir.filePath(QStringLiteral("disc"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
    if (!RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=720x576:rate=25:duration=30", "-f", "lavfi",
                                            "-i", "sine=f=440:sample_rate=48000:duration=30", "-target", "pal-dvd", "-aspect", "4:3", title}) ||
        !RunTool(QStringLiteral("dvdauthor"), {"-o", disc, "-t", title}, env) || !RunTool(QStringLiteral("dvdauthor"), {"-o", disc, "-T"}, env))
        return {};
    return disc;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString player = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    for (const char* tool : {"mpv", "Xvfb", "ffmpeg", "dvdauthor"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() || !QFile::exists(player)) {
            std::printf("dvd playback: needs bin/ondarix, mpv, Xvfb, ffmpeg and dvdauthor; skipped\n");
            return 0;
        }
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    const QString disc = MakeDisc(home);
    if (disc.isEmpty()) {
        std::printf("dvd playback: the test disc could not be made\n");
        return 1;
    }
    TVirtualDisplay display{QStringLiteral("1280x1024")};
    if (!display.Valid()) {
        std::printf("dvd playback: no virtual display\n");
        return 1;
    }
    const QProcessEnvironment env = PlayerEnvironment(home, display.Name());

    // A 4:3 PAL picture is shown 768x576 at 100 %.
    const TCommand ours{"ondarix", player, {disc + QStringLiteral("/VIDEO_TS")}};
    const TCommand mpv{"mpv --vo=x11", QStringLiteral("mpv"),
                       {"--no-config", "--really-quiet", "--vo=x11", "--geometry=768x576", "--dvd-device=" + disc, "dvd://"}};
    std::vector<double> oursCpu;
    std::vector<double> mpvCpu;
    for (int round = 0; round < kRounds; ++round) {
        oursCpu.push_back(CpuWhilePlaying(ours, env, kSeconds));
        mpvCpu.push_back(CpuWhilePlaying(mpv, env, kSeconds));
    }
    const auto minimum = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("DVD title (720x576 PAL MPEG-2, shown 768x576), CPU seconds in the first %d s, %d rounds alternating\n", kSeconds, kRounds);
    std::printf("  ondarix:       min %.2f s, median %.2f s\n", minimum(oursCpu), Median(oursCpu));
    std::printf("  mpv --vo=x11:  min %.2f s, median %.2f s\n", minimum(mpvCpu), Median(mpvCpu));
    std::printf("  ratio of medians %.2f, of minimums %.2f (target <= 1.3)\n", Median(oursCpu) / Median(mpvCpu), minimum(oursCpu) / minimum(mpvCpu));
    return 0;
}
