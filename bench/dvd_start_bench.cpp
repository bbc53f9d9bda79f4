// Time from opening a DVD folder to its first picture: the player's DVD start (navigator, rebuilt
// decoding part, first menu frame at the video renderer) beside playbin on dvd:// of the same
// folder, whose first frame reaches an appsink, in the same run. The folder is the tests' DVD
// (ffmpeg, spumux, dvdauthor). Run under scripts/with-test-services: both play to the sound server.
#include "engine/player_fakes.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "support/dvd_fixture.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gst/gst.h>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kWaitMs = 15000;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds from PlayDVD to the first frame the renderer has for the window; -1 when none came.
double OursToFirstFrame(const QString& folder)
{
    TRecordingPlayerView view;
    TFakePlaylist playlist;
    TPlayer player(view);
    playlist.player = &player;
    player.SetPlaylist(playlist);
    QElapsedTimer clock;
    clock.start();
    player.PlayDVD(folder);
    while (player.DvdMode() && player.Graph().VideoRenderer().FramesRendered() == 0 && clock.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double ms = player.Graph().VideoRenderer().FramesRendered() > 0 ? double(clock.nsecsElapsed()) / 1e6 : -1;
    player.CloseClearNotCenter();
    return ms;
}

GstFlowReturn FirstSample(GstElement* sink, gpointer done)
{
    GstSample* sample = nullptr;
    g_signal_emit_by_name(sink, "pull-sample", &sample);
    if (sample) gst_sample_unref(sample);
    static_cast<std::atomic<bool>*>(done)->store(true);
    return GST_FLOW_OK;
}

// The same for playbin with dvd://: from setting it playing to the first frame at its appsink.
double PlaybinToFirstFrame(const QString& folder)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!playbin || !sink) return -1;
    std::atomic<bool> done{false};
    g_object_set(sink, "sync", TRUE, "max-buffers", 1, "drop", TRUE, "emit-signals", TRUE, nullptr);
    g_signal_connect(sink, "new-sample", G_CALLBACK(FirstSample), &done);
    const QByteArray uri = "dvd://" + QFile::encodeName(folder);
    g_object_set(playbin, "uri", uri.constData(), "video-sink", sink, nullptr);
    QElapsedTimer clock;
    clock.start();
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    while (!done && clock.elapsed() < kWaitMs) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double ms = done ? double(clock.nsecsElapsed()) / 1e6 : -1;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    gst_init(&argc, &argv);
    TTempDataHome data;
    const QString folder = TDvdFixture::Instance().Root();
    if (folder.isEmpty() || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::printf("DVD start: needs the test DVD (ffmpeg, spumux, dvdauthor) and the test sound server; skipped\n");
        return 0;
    }
    // One untimed start of each first, so plugin loading and the first connection to the sound
    // server count for neither side.
    OursToFirstFrame(folder);
    PlaybinToFirstFrame(folder);
    std::vector<double> ours, anchor;
    for (int i = 0; i < kRuns; ++i) {
        ours.push_back(OursToFirstFrame(folder));
        anchor.push_back(PlaybinToFirstFrame(folder));
    }
    if (std::count(ours.begin(), ours.end(), -1.0) || std::count(anchor.begin(), anchor.end(), -1.0))
        std::printf("DVD start: some starts showed no picture within %d ms\n", kWaitMs);
    const double a = Median(ours), b = Median(anchor);
    std::printf("DVD open to first frame (median of %d): ondarix %.1f ms, playbin dvd:// %.1f ms, ratio %.2f (target <= 1.3)\n", kRuns, a, b,
                b > 0 ? a / b : 0);
    return 0;
}
