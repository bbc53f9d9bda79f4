// ScanFolder over a generated tree of 100,000 files in 1,000 folders against `find` on the same
// tree, one run. Also: the cost of handling events after every entry, and the longest time the
// thread's events wait while a scan runs.
#include "engine/folder_scan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QString gRoot;

// Ten folders of 99 subfolders each: 1,000 folders of 100 files; one file in ten is not media.
void MakeTree(const QString& root)
{
    static const char* const kMedia[] = {"mp3", "flac", "ogg", "m4a", "mkv", "mp4", "opus", "wav", "avi"};
    for (int top = 0; top < 10; ++top) {
        const QString artist = root + QStringLiteral("/Artist %1").arg(top);
        for (int sub = -1; sub < 99; ++sub) {
            const QString folder = sub < 0 ? artist : artist + QStringLiteral("/Album %1").arg(sub);
            QDir().mkpath(folder);
            for (int n = 0; n < 100; ++n) {
                const QString name = n % 10 == 9 ? QStringLiteral("cover %1.jpg").arg(n)
                                                 : QStringLiteral("%1 Track.%2").arg(n).arg(QLatin1String(kMedia[n % 9]));
                const int fd = ::open(QFile::encodeName(folder + u'/' + name).constData(), O_CREAT | O_WRONLY, 0644);
                if (fd >= 0) ::close(fd);
            }
        }
    }
}

void BM_Find(benchmark::State& state)
{
    const QByteArray root = QFile::encodeName(gRoot);
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(root.constData()), const_cast<char*>("-type"),
                    const_cast<char*>("f"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            status != 0) {
            state.SkipWithError("find failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Argument: the event interval in milliseconds (0 handles events after every entry).
void BM_ScanFolder(benchmark::State& state)
{
    const std::chrono::milliseconds interval(state.range(0));
    qsizetype files = 0;
    for (auto _ : state) {
        QStringList list;
        ScanFolder(gRoot, list, interval);
        files = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["files"] = double(files);
}

// A zero-interval timer runs whenever the thread handles its events; the longest gap between its
// runs is how long a click or a repaint would have waited during the scan.
void BM_LongestEventWait(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, double(now - last) / 1e6);
            last = now;
        });
        timer.start(0);
        QStringList list;
        clock.start();
        ScanFolder(gRoot, list);
        longest = std::max(longest, double(clock.nsecsElapsed() - last) / 1e6);
    }
    state.counters["longest_wait_ms"] = longest;
}

BENCHMARK(BM_Find)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanFolder)->Arg(kScanEventInterval.count())->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongestEventWait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            fTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (auto it = run.counters.find("longest_wait_ms"); it != run.counters.end()) fLongestWait = it->second;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double find = fTimes["BM_Find/real_time"];
        const double scan = fTimes["BM_ScanFolder/" + std::to_string(kScanEventInterval.count()) + "/real_time"];
        const double everyEntry = fTimes["BM_ScanFolder/0/real_time"];
        if (find <= 0) return;
        std::printf("100,000 files in 1,000 folders: find %.1f ms, ScanFolder %.1f ms, ratio %.2f (target <= 1.5)\n", find,
                    scan, scan / find);
        std::printf("events after every entry: ScanFolder %.1f ms, ratio %.2f\n", everyEntry, everyEntry / find);
        std::printf("longest wait for events during a scan: %.1f ms\n", fLongestWait);
    }

private:
    std::map<std::string, double> fTimes;
    double fLongestWait = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    gRoot = dir.path();
    MakeTree(gRoot);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
