// Decoding a 10-minute MP3 and a 10-minute FLAC through TBassDecoder::GetData as fast as it goes,
// beside `ffmpeg -i FILE -f null -` on the same file in the same run.
#include "source/bass_decoder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Returns one temporary directory, created on first call and kept for the life of the process, so
// both generated files share it and each file is made at most once per run.
QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes a 600-second, 440 Hz, 44.1 kHz stereo sine to the named file with the given encoder
// arguments, waiting up to 600000 ms for ffmpeg to finish.
QString File(const char* name, const QStringList& codec)
{
    const QString path = Dir().filePath(QString::fromLatin1(name));
    // A file already made by an earlier benchmark in this run is reused, so the MP3 and the FLAC
    // are each generated once.
    if (QFile::exists(path)) return path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                                       "sine=f=440:d=600:sample_rate=44100", "-ac", "2"} + codec + QStringList{path});
    ffmpeg.waitForFinished(600000);
    return path;
}

QString Mp3() { return File("ten.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}); }
QString Flac() { return File("ten.flac", {"-c:a", "flac"}); }

// The file is fetched before the timed loop, so generating it is never timed. Each iteration
// builds and loads a fresh decoder, so opening the file is part of the measured time. It then
// reads 2048-byte chunks until GetData returns zero or less, and sums the byte counts.
void Decoder(benchmark::State& state, QString (*file)())
{
    const QString name = file();
    std::vector<std::uint8_t> buffer(2048);
    for (auto _ : state) {
        TBassDecoder decoder(nullptr, nullptr, nullptr, 5000, 3750, 5000, {});
        int error = 0;
        if (!decoder.Load(name, error)) state.SkipWithError("cannot open");
        std::int64_t bytes = 0;
        for (int n; (n = decoder.GetData(buffer.data(), int(buffer.size()))) > 0;) bytes += n;
        // Keeps the byte total alive so the decode loop cannot be optimised away.
        benchmark::DoNotOptimize(bytes);
    }
}

// Each iteration starts a new single-threaded ffmpeg that decodes into the null muxer, so process
// start-up counts on this side too.
void FfmpegNull(benchmark::State& state, QString (*file)())
{
    const QString name = file();
    for (auto _ : state) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-threads", "1", "-i", name, "-f", "null", "-"});
        ffmpeg.waitForFinished(600000);
        if (ffmpeg.exitCode() != 0) state.SkipWithError("ffmpeg failed");
    }
}

} // namespace

// Three fixed iterations each, timed by wall clock in milliseconds, so the decoder and ffmpeg are
// compared on elapsed time.
BENCHMARK_CAPTURE(Decoder, mp3, Mp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(FfmpegNull, mp3, Mp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(Decoder, flac, Flac)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(FfmpegNull, flac, Flac)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
