// CPU time of a "what is heard" recording to MP3 at 320 kbit/s while a file plays, beside
// `parecord | lame` recording the same sink at the same time: the program's recording thread
// (capture, ring, encoder and file) measured in this process, the anchor as its two processes.
// Run under scripts/with-test-services (make bench does); the argument is the length in seconds.
#include "platform/audio/device_record_thread.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double Seconds(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double OwnCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage);
}

// Starts `argv` with its standard input and output on the given descriptors (-1: /dev/null).
pid_t Spawn(std::vector<const char*> argv, int in, int out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
    else posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

double Reap(pid_t pid)
{
    int status = 0;
    rusage usage{};
    if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    return Seconds(usage);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    for (const char* tool : {"paplay", "parecord", "lame", "ffmpeg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            std::printf("device recording: needs %s and the test sound server; skipped\n", tool);
            return 0;
        }
    QTemporaryDir dir;
    const QByteArray song = QFile::encodeName(dir.filePath(QStringLiteral("song.ogg")));
    const QByteArray duration = QByteArray::number(seconds + 10);
    Reap(Spawn({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*2*t)):s=44100:c=stereo",
                "-t", duration.constData(), "-c:a", "libvorbis", song.constData()},
               -1, -1));
    const pid_t player = Spawn({"paplay", "--latency-msec=20", song.constData()}, -1, -1);
    QThread::sleep(3); // the null sink settles to the player's low latency

    // The anchor: the same sink, the same fragment size, the same encoder settings.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return 1;
    const QByteArray anchorMp3 = QFile::encodeName(dir.filePath(QStringLiteral("anchor.mp3")));
    const pid_t recorder = Spawn({"parecord", "--device=test_sink.monitor", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=50"},
                                 -1, pipe[1]);
    const pid_t encoder = Spawn({"lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian", "-m", "s", "-b", "320",
                                 "--cbr", "--nores", "-", anchorMp3.constData()},
                                pipe[0], -1);
    ::close(pipe[0]);
    ::close(pipe[1]);

    const QString ownMp3 = dir.filePath(QStringLiteral("own.mp3"));
    const double before = OwnCpu();
    {
        TDeviceRecordThread thread(TCaptureEndpoint::WhatIsHeard, ownMp3, 8);
        thread.start();
        QThread::sleep(seconds);
        thread.Terminate();
        thread.wait();
    }
    const double own = OwnCpu() - before;
    ::kill(recorder, SIGTERM);
    const double anchor = Reap(recorder) + Reap(encoder);
    ::kill(player, SIGTERM);
    Reap(player);

    std::printf("CPU for %d s of what is heard to MP3 at 320 kbit/s while a file plays: ondarix %.2f s (%lld bytes), "
                "parecord | lame %.2f s (%lld bytes), ratio %.2f (target <= 1.2)\n",
                seconds, own, static_cast<long long>(QFile(ownMp3).size()), anchor, static_cast<long long>(QFile(QString::fromLocal8Bit(anchorMp3)).size()),
                own / anchor);
    return 0;
}
