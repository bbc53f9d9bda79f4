// Time from opening a file to its first buffer at every renderer: our graph (load, render, run)
// beside playbin on the same file, in the same run. An MP3 to the sound server, and a 1080p
// H.264 MP4 whose first frame reaches the video renderer.
#include "platform/graph/media_graph.h"
#include "platform/graph/splitter_filter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <cstdio>

namespace {

QTemporaryDir* gDir = nullptr;

QString Make(const char* name, const QStringList& arguments)
{
    const QString path = gDir->filePath(QString::fromLatin1(name));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
    ffmpeg.waitForFinished(600000);
    return path;
}

// Opens and starts the file in a new graph; false when it did not start.
bool StartOurs(TMediaGraph& graph, const QString& file)
{
    auto* splitter = graph.AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), QStringLiteral("LAV Splitter Source"));
    if (hr::Failed(graph.LoadSource(splitter, file))) return false;
    for (int pin = 0; pin < splitter->PinCount(TPinDirection::Output); ++pin) graph.RenderPin(splitter, pin);
    graph.Run();
    return graph.WaitForState(10000) == hr::S_OK;
}

GstElement* StartPlaybin(const QString& file, bool video)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(QFile::encodeName(file).constData(), nullptr);
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    if (video) {
        // The same kind of sink our video renderer draws from.
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        g_object_set(sink, "sync", TRUE, "max-buffers", 1, "drop", TRUE, nullptr);
        g_object_set(playbin, "video-sink", sink, nullptr);
    }
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    if (gst_element_get_state(playbin, nullptr, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS) return playbin;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return nullptr;
}

void StopPlaybin(GstElement* playbin)
{
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
}

void OurGraph(benchmark::State& state, const QString& file)
{
    for (auto _ : state) {
        auto graph = std::make_unique<TMediaGraph>();
        if (!StartOurs(*graph, file)) state.SkipWithError("did not start");
        state.PauseTiming();
        graph.reset();
        state.ResumeTiming();
    }
}

void Playbin(benchmark::State& state, const QString& file, bool video)
{
    for (auto _ : state) {
        GstElement* playbin = StartPlaybin(file, video);
        if (!playbin) state.SkipWithError("did not start");
        state.PauseTiming();
        if (playbin) StopPlaybin(playbin);
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    gst_init(&argc, &argv);
    QTemporaryDir dir;
    gDir = &dir;
    const QString mp3 = Make("song.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=30", "-c:a", "libmp3lame", "-b:a", "192k"});
    const QString mp4 = Make("film.mp4", {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:d=10", "-f", "lavfi", "-i", "sine=d=10",
                                          "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    // One untimed start of each first, so plugin loading and the first connection to the sound
    // server count for neither side.
    for (const QString& file : {mp3, mp4}) {
        TMediaGraph graph;
        StartOurs(graph, file);
        if (GstElement* playbin = StartPlaybin(file, file == mp4)) StopPlaybin(playbin);
    }
    benchmark::RegisterBenchmark("start/mp3/graph", [&](benchmark::State& s) { OurGraph(s, mp3); })->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RegisterBenchmark("start/mp3/playbin", [&](benchmark::State& s) { Playbin(s, mp3, false); })->Unit(benchmark::kMillisecond)->Iterations(15);
    benchmark::RegisterBenchmark("start/1080p/graph", [&](benchmark::State& s) { OurGraph(s, mp4); })->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("start/1080p/playbin", [&](benchmark::State& s) { Playbin(s, mp4, true); })->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Target: each graph start at most 1.2x the playbin start of the same file.\n");
    return 0;
}
