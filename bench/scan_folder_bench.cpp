// ScanFolder over a generated tree of 100,000 files in 1,000 folders against `find` on the same
// tree, one run. Also: the cost of handling events after every entry, and the longest time the
// thread's events wait while a scan runs.
#include "engine/folder_scan.h"
#include "summary_reporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <vector>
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

// `find` on the tree, its output thrown away. Seconds, or a negative value when it failed.
double RunFind()
{
    const QByteArray root = QFile::encodeName(gRoot);
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(root.constData()), const_cast<char*>("-type"),
                    const_cast<char*>("f"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    int status = 0;
    const bool ok = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
                    status == 0;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    return ok ? seconds : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// `find` and ScanFolder take turns on the same tree, so a change in the machine's load (it is
// shared) touches both alike. The time shown is ScanFolder's; the counters hold both medians.
// Argument: the event interval in milliseconds (0 handles events after every entry).
void BM_ScanFolderAgainstFind(benchmark::State& state)
{
    const std::chrono::milliseconds interval(state.range(0));
    std::vector<double> find, scan;
    qsizetype files = 0;
    for (auto _ : state) {
        const double findSeconds = RunFind();
        if (findSeconds < 0) {
            state.SkipWithError("find failed");
            break;
        }
        find.push_back(findSeconds);
        QElapsedTimer clock;
        clock.start();
        {
            QStringList list;
            ScanFolder(gRoot, list, interval);
            files = list.size();
            benchmark::DoNotOptimize(list);
        }
        scan.push_back(double(clock.nsecsElapsed()) / 1e9);
        state.SetIterationTime(scan.back());
    }
    state.counters["files"] = double(files);
    state.counters["find_ms"] = Median(find) * 1e3;
    state.counters["scan_ms"] = Median(scan) * 1e3;
    state.counters["ratio"] = Median(scan) / Median(find);
}

// A zero-interval timer runs whenever the thread handles its events; the longest gap between its
// runs is how long a click or a repaint would have waited during the scan. The median over the
// scans, as another program taking the core away now and then would lengthen any single one.
void BM_LongestEventWait(benchmark::State& state)
{
    std::vector<double> longest;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0, gap = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - last);
            last = now;
        });
        timer.start(0);
        QStringList list;
        clock.start();
        ScanFolder(gRoot, list);
        longest.push_back(double(std::max(gap, clock.nsecsElapsed() - last)) / 1e6);
    }
    state.counters["longest_wait_ms"] = Median(longest);
}

BENCHMARK(BM_ScanFolderAgainstFind)
    ->Arg(kScanEventInterval.count())
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(21);
BENCHMARK(BM_LongestEventWait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(11);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    gRoot = dir.path();
    MakeTree(gRoot);
    TSummaryReporter reporter([](const benchmark::BenchmarkReporter::Run& run) {
        const auto& c = run.counters;
        if (c.count("ratio")) {
            const bool everyEntry = run.run_name.args == "0";
            std::printf("100,000 files in 1,000 folders, events %s: find %.1f ms, ScanFolder %.1f ms, ratio %.2f%s\n",
                        everyEntry ? "after every entry" : ("every " + run.run_name.args + " ms").c_str(),
                        double(c.at("find_ms")), double(c.at("scan_ms")), double(c.at("ratio")),
                        everyEntry ? "" : " (target <= 1.5)");
        } else if (c.count("longest_wait_ms")) {
            std::printf("longest wait for events during a scan: %.1f ms\n", double(c.at("longest_wait_ms")));
        }
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
