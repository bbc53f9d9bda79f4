// Gapless joints as a listener hears them: the player started on the halves of a continuous sine,
// beside mpv --gapless-audio=yes on the same files, both recorded from the test sound server's
// sink; then twenty joints with two cores kept busy. Run under scripts/with-test-services.
#include "process_measure.h"
#include "support/joint_measure.h"
#include "support/low_latency_sink.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

using namespace process_measure;

namespace {

constexpr int kFrequency = 1000;
constexpr double kAmplitude = 0.5;

// `parts` files of `seconds` each, cut from one sine at whole samples, in the given format.
QStringList Parts(const QString& extension, const QStringList& codec, int rate, int parts, double seconds)
{
    TMediaFixtures& media = TMediaFixtures::Instance();
    const QString whole = media.Make(QStringLiteral("whole_%1_%2.wav").arg(rate).arg(parts),
                                     {"-f", "lavfi", "-i",
                                      QStringLiteral("aevalsrc=%1*sin(2*PI*%2*t):s=%3:d=%4").arg(kAmplitude).arg(kFrequency).arg(rate).arg(parts * seconds),
                                      "-c:a", "pcm_s16le"});
    QStringList files;
    const int length = int(seconds * rate);
    for (int p = 0; p < parts; ++p) {
        const QString wav = media.Make(QStringLiteral("part_%1_%2_%3.wav").arg(rate).arg(parts).arg(p),
                                       {"-i", whole, "-af", QStringLiteral("atrim=start_sample=%1:end_sample=%2,asetpts=PTS-STARTPTS").arg(p * length).arg((p + 1) * length),
                                        "-c:a", "pcm_s16le"});
        const QString name = QFileInfo(wav).completeBaseName() + extension;
        if (extension == u".mp3") {
            const QString path = media.Path(name);
            QProcess lame;
            lame.start(QStringLiteral("lame"), {"--quiet", "-b", "192", wav, path});
            lame.waitForFinished(60000);
            files << path;
        } else {
            files << media.Make(name, QStringList{"-i", wav} + codec);
        }
    }
    return files;
}

// The files as an M3U list beside them: the program takes one name at its start.
QString ListOf(const QStringList& files)
{
    const QString path = QFileInfo(files.first()).absolutePath() + QStringLiteral("/list_%1.m3u").arg(files.size());
    QFile list(path);
    if (list.open(QIODevice::WriteOnly)) list.write((files.join(u'\n') + u'\n').toUtf8());
    return path;
}

// Plays the files as one list and measures the recording of the sink.
TJointMeasure Heard(const QString& program, const QStringList& arguments, const QProcessEnvironment& env, double seconds,
                    const std::vector<double>& joints)
{
    TSinkMonitor monitor;
    monitor.Start();
    QProcess player;
    player.setProcessEnvironment(env);
    player.start(program, arguments);
    player.waitForStarted();
    // A benchmark, not a test: the files' length and time for a loaded machine to start.
    QThread::msleep(qint64(1000 * seconds) + 6000);
    player.terminate();
    player.waitForFinished(5000);
    return TJointMeasure::Of(monitor.StopRecording(), kFrequency, kAmplitude, 0.0, joints);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString player = QCoreApplication::applicationDirPath() + QStringLiteral("/ondarix");
    if (!QFile::exists(player) || QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty() || !TSinkMonitor::Available()) {
        std::printf("gapless joints: needs bin/ondarix, mpv, lame and the test sound server; skipped\n");
        return 0;
    }
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("data/Ondarix")));
    QDir().mkpath(home.filePath(QStringLiteral("run")));
    // Full volume, as mpv plays.
    QFile options(home.filePath(QStringLiteral("data/Ondarix/Options.ini")));
    if (options.open(QIODevice::WriteOnly)) options.write("[Global]\nVolumeLevel=100\n");
    options.close();
    const QProcessEnvironment env = PlayerEnvironment(home);
    TLowLatencySink busySink;

    const struct {
        const char* what;
        const char* extension;
        QStringList codec;
        int rate;
    } formats[] = {
        {"FLAC", ".flac", {}, 44100},
        {"MP3 (LAME)", ".mp3", {}, 44100},
        {"MP3 (FFmpeg)", ".lavc.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}, 44100},
        {"Ogg Vorbis", ".ogg", {"-c:a", "libvorbis"}, 44100},
        {"Opus", ".opus", {"-c:a", "libopus"}, 48000},
        {"M4A (AAC)", ".m4a", {"-c:a", "aac", "-b:a", "192k"}, 44100},
    };
    std::printf("longest gap at the joint of two halves of a sine, and the largest second difference beside the sine's own\n");
    for (const auto& f : formats) {
        const QStringList files = Parts(QString::fromLatin1(f.extension), f.codec, f.rate, 2, 2.0);
        const TJointMeasure ours = Heard(player, {ListOf(files)}, env, 4.0, {2.0});
        const TJointMeasure mpv = Heard(QStringLiteral("mpv"), QStringList{"--no-config", "--vo=null", "--really-quiet", "--gapless-audio=yes"} + files, env, 4.0, {2.0});
        std::printf("%-12s ondarix gap %6.2f ms, step %.4f, sound %.2f s | mpv gap %6.2f ms, step %.4f, sound %.2f s | the sine's step %.4f\n",
                    f.what, ours.longestGapMs, ours.largestStep, ours.soundSeconds, mpv.longestGapMs, mpv.largestStep, mpv.soundSeconds,
                    ours.sineStep);
    }

    // Twenty joints while two processes keep both cores busy, as a parallel build does.
    const int joints = argc > 1 ? std::atoi(argv[1]) : 20;
    const QStringList files = Parts(QStringLiteral(".flac"), {}, 44100, joints + 1, 1.0);
    std::vector<std::unique_ptr<QProcess>> load;
    for (int core = 0; core < 2; ++core) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start(QStringLiteral("sh"), {"-c", "while :; do :; done"});
    }
    std::vector<double> at;
    for (int joint = 1; joint <= joints; ++joint) at.push_back(joint);
    const TJointMeasure ours = Heard(player, {ListOf(files)}, env, joints + 1.0, at);
    const TJointMeasure mpv = Heard(QStringLiteral("mpv"), QStringList{"--no-config", "--vo=null", "--really-quiet", "--gapless-audio=yes"} + files, env, joints + 1.0, at);
    for (auto& p : load) {
        p->kill();
        p->waitForFinished();
    }
    std::printf("%d joints, two cores busy: worst gap at a joint ondarix %.2f ms at %.3f s (sound %.1f s of %d s), mpv %.2f ms (sound %.1f s)\n",
                joints, ours.longestGapMs, ours.gapAtSeconds, ours.soundSeconds, joints + 1, mpv.longestGapMs, mpv.soundSeconds);
    return 0;
}
