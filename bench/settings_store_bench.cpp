// Reading one value from a large, hostile settings file (thousands of window sections), against
// the bare cost of reading the same file's bytes and decoding them, in one run: a read of the
// file as the previous read saw it, and a read after another writer changed it (a full parse).
#include "platform/store/settings_store.h"
#include "platform/store/text_decoding.h"
#include "summary_reporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Sections of placement-like keys until the file holds `megabytes`, the value asked for last.
QByteArray HostileSettings(int megabytes)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (int n = 0; bytes.size() < megabytes * 1024 * 1024; ++n)
        bytes += "[Window" + QByteArray::number(n) + "]\r\nShow=0\r\nLeft=10\r\nTop=20\r\nRight=300\r\nBottom=400\r\n\r\n";
    return bytes + "[Global]\r\nSkin=Air\r\n";
}

class TSettingsHome {
public:
    explicit TSettingsHome(int megabytes) : fBytes(HostileSettings(megabytes))
    {
        qputenv("XDG_DATA_HOME", fDir.path().toLocal8Bit());
        WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), QStringLiteral("Air"));
        Write(fBytes);
    }

    // Another writer changes the file (its last byte alternates).
    void Change()
    {
        fBytes[fBytes.size() - 3] = fBytes[fBytes.size() - 3] == 'r' ? 'R' : 'r';
        Write(fBytes);
    }

private:
    void Write(const QByteArray& bytes) const
    {
        QFile file(SettingsFilePath());
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

    QTemporaryDir fDir;
    QByteArray fBytes;
};

// Anchor: read the file and decode its text, the least any read of it costs.
void BM_ReadAndDecodeAnchor(benchmark::State& state)
{
    TSettingsHome home(int(state.range(0)));
    for (auto _ : state) {
        QFile file(SettingsFilePath());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(DecodeTextFile(file.readAll()).size());
    }
}

void BM_ReadSetting(benchmark::State& state)
{
    TSettingsHome home(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadSetting(QStringLiteral("Global"), QStringLiteral("Skin")).size());
}

void BM_ReadSettingAfterAChange(benchmark::State& state)
{
    TSettingsHome home(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        home.Change();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadSetting(QStringLiteral("Global"), QStringLiteral("Skin")).size());
    }
}

BENCHMARK(BM_ReadAndDecodeAnchor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSetting)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSettingAfterAChange)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::map<std::string, double> anchors;
    TSummaryReporter reporter([&](const benchmark::BenchmarkReporter::Run& run) {
        const std::string name = run.benchmark_name();
        const std::string size = name.substr(name.find('/') + 1);
        if (name.rfind("BM_ReadAndDecodeAnchor", 0) == 0) {
            anchors[size] = run.GetAdjustedRealTime();
            return;
        }
        if (name.rfind("BM_ReadSetting", 0) != 0 || !anchors.count(size)) return;
        const char* what = name.rfind("BM_ReadSettingAfterAChange", 0) == 0 ? "after a change" : "unchanged";
        std::printf("one read of a %s MB settings file, %s: %.1f ms, %.1f x reading and decoding it (%.1f ms)\n", size.c_str(), what,
                    run.GetAdjustedRealTime(), run.GetAdjustedRealTime() / anchors[size], anchors[size]);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
