// 1080p H.264 through our graph into a shown video window, against a pipeline that only decodes
// the same file (frames thrown away at a synchronised sink), in the same run: frames that arrived,
// were painted and were dropped, and the CPU time each took.
#include "platform/graph/media_graph.h"
#include "platform/graph/splitter_filter.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <gst/gst.h>

namespace {

// CPU time of the whole process in seconds, not wall time; the difference between two readings
// counts every thread of this process, including GStreamer's streaming threads.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Returns the CPU seconds a plain GStreamer decode of the file costs. sync=true makes fakesink
// wait for each frame's timestamp, so this run proceeds at playback speed, as the graph does,
// rather than decoding as fast as it can.
double DecodeOnly(const QString& file)
{
    const double start = CpuSeconds();
    const QByteArray description = "filesrc location=\"" + QFile::encodeName(file) +
                                   "\" ! qtdemux ! h264parse ! avdec_h264 ! fakesink sync=true";
    GstElement* pipeline = gst_parse_launch(description.constData(), nullptr);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Blocks until end of stream or an error, for at most 120 s; either way the measurement stops
    // there.
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 120 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (end) gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return CpuSeconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    // An offscreen platform lets the window be shown with no display; a platform already chosen in
    // the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gst_init(&argc, &argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("film.mp4"));
    QProcess ffmpeg;
    // Encodes 10 s of a 1080p30 test pattern, 300 frames, to H.264 in an MP4 inside the temporary
    // folder, which is deleted when `dir` goes out of scope.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:d=10",
                                            "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", file});
    // Waits up to 600000 ms, ten minutes, for the encoder; its exit status is not read.
    ffmpeg.waitForFinished(600000);

    const double decodeCpu = DecodeOnly(file);

    // Timing starts before the graph and window are built, so their setup counts towards the
    // graph's CPU as well as playback.
    const double start = CpuSeconds();
    TMediaGraph graph;
    TVideoWindow window(graph.VideoRenderer());
    window.resize(1280, 720);
    window.show();
    auto* splitter = graph.AddFilter(std::make_unique<TSplitterFilter>(TSplitterFilter::TMode::Parse), QStringLiteral("LAV Splitter Source"));
    graph.LoadSource(splitter, file);
    graph.RenderPin(splitter, 0);
    QEventLoop loop;
    // The loop ends at graphComplete or after 60 s, whichever comes first.
    QObject::connect(&graph, &TMediaGraph::graphComplete, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    graph.Run();
    loop.exec();
    const double renderCpu = CpuSeconds() - start;

    std::printf("1080p30, 10 s (300 frames), window 1280x720\n");
    std::printf("  frames arrived at the renderer: %llu\n", static_cast<unsigned long long>(graph.VideoRenderer().FramesRendered()));
    std::printf("  frames painted: %llu, dropped before painting: %llu\n", static_cast<unsigned long long>(window.FramesDrawn()),
                static_cast<unsigned long long>(window.FramesDropped()));
    // A ratio above 1 means the graph and window cost more CPU than decoding alone.
    std::printf("  CPU: our graph and window %.2f s, decode only %.2f s, ratio %.2f\n", renderCpu, decodeCpu, renderCpu / decodeCpu);
    return 0;
}
