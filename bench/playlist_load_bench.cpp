// Loading a persisted playlist of 100,000 existing files into the playlist window, against the
// bare cost of reading the same file and checking that each path exists, in one run.
#include "lists/playlist_file.h"
#include "lists/playlist_form.h"
#include "lists/playlist_model.h"
#include "lists/text_lines.h"
#include "platform/store/data_folder.h"
#include "platform/store/settings_store.h"
#include "summary_reporter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 1000;

// 100 folders of 1,000 files, listed in the persisted playlist with a duration on every other row.
void MakeList(const QString& root)
{
    std::vector<TMediaEntry> rows;
    rows.reserve(kFolders * kFilesPerFolder);
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = root + QStringLiteral("/Artist %1/Album").arg(f);
        QDir().mkpath(folder);
        for (int n = 0; n < kFilesPerFolder; ++n) {
            const QString path = folder + QStringLiteral("/%1 Track title.flac").arg(n, 4, 10, QLatin1Char('0'));
            const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0) ::close(fd);
            rows.push_back({path, n % 2 ? QStringLiteral("00:03:%1").arg(n % 60, 2, 10, QLatin1Char('0')) : QString()});
        }
    }
    EnsureDataFolder();
    SavePlaylistFile(DataFilePath(QStringLiteral("playlist")), rows);
    WriteSetting(QStringLiteral("Global"), QStringLiteral("RememberItems"), QStringLiteral("True"));
}

// The anchor: the file read and decoded, each line split and its path checked with stat().
qsizetype ReadAndCheck(const QString& path)
{
    qsizetype existing = 0;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return 0;
    struct stat info {};
    for (const QString& line : DecodeTextLines(*bytes)) {
        const QByteArray file = QFile::encodeName(line.left(line.lastIndexOf(u';')));
        if (::stat(file.constData(), &info) == 0 && S_ISREG(info.st_mode)) ++existing;
    }
    return existing;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Seconds(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e9; }

// The anchor and the window take turns, so a change in the shared machine's load touches both.
// The window is shown, and its events run after the load, so the view's own work is counted.
void BM_LoadIntoWindowAgainstReadAndCheck(benchmark::State& state)
{
    TPlaylistForm form;
    form.resize(320, 600);
    form.show();
    QApplication::processEvents();
    const QString path = DataFilePath(QStringLiteral("playlist"));
    std::vector<double> anchor, window;
    qsizetype anchorRows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        anchorRows = ReadAndCheck(path);
        anchor.push_back(Seconds(clock));

        clock.restart();
        form.LoadPersistedList();
        QApplication::processEvents();
        window.push_back(Seconds(clock));
        state.SetIterationTime(window.back());
    }
    if (form.Model().Count() != anchorRows || anchorRows != kFolders * kFilesPerFolder)
        state.SkipWithError("the window and the anchor saw different rows");
    state.counters["rows"] = double(form.Model().Count());
    state.counters["anchor_ms"] = Median(anchor) * 1e3;
    state.counters["window_ms"] = Median(window) * 1e3;
    state.counters["ratio"] = Median(window) / Median(anchor);
}

// Jumping from the top to the bottom of the loaded list and painting it: the view lays out only
// what it shows.
void BM_ScrollToEndAndPaint(benchmark::State& state)
{
    TPlaylistForm form;
    form.resize(320, 600);
    form.show();
    form.LoadPersistedList();
    QApplication::processEvents();
    for (auto _ : state) {
        form.SelectRow(form.Model().Count() - 1);
        form.repaint();
        form.SelectRow(0);
        form.repaint();
    }
}

BENCHMARK(BM_LoadIntoWindowAgainstReadAndCheck)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(11);
BENCHMARK(BM_ScrollToEndAndPaint)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir files;
    MakeList(files.path());
    TSummaryReporter reporter([](const benchmark::BenchmarkReporter::Run& run) {
        const auto& c = run.counters;
        if (c.count("ratio"))
            std::printf("persisted playlist of %.0f rows: read and check %.1f ms, into the window %.1f ms, ratio %.2f"
                        " (target <= 2)\n",
                        double(c.at("rows")), double(c.at("anchor_ms")), double(c.at("window_ms")), double(c.at("ratio")));
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
