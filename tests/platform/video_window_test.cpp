/*
 * Drives TVideoWindow against a TMediaGraph paused on small encoded clips. The helpers render a
 * file, pause it and step it by flushing seeks, and each time they wait until the renderer's frame
 * count moves, so every probe reads a freshly drawn frame. The fixture's clip is a blue picture
 * with a red strip whose position shows zoom, letterboxing and scaling. The tests also cover
 * brightness through the renderer's processor, a black-keyed overlay, painting into pixmaps and
 * offset images, and odd frame sizes, and the file ends with a check of TRunningStats.
 */
#include "platform/graph/video_window.h"

#include "platform/graph/media_graph.h"
#include "platform/graph/running_stats.h"
#include "platform/graph/video_renderer_filter.h"
#include "support/media_fixtures.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Waits up to `ms` for the renderer to have more than `frames` frames.
bool FrameAfter(TMediaGraph& graph, quint64 frames, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (graph.VideoRenderer().FramesRendered() == frames && timer.elapsed() < ms) QTest::qWait(10);
    return graph.VideoRenderer().FramesRendered() != frames;
}

// Renders `file` and pauses on its first frame.
bool PausedOnFirstFrame(TMediaGraph& graph, const QString& file)
{
    // Short-circuits, so nothing is paused after a failed render; the wait is for the count to
    // leave zero, and the first decode gets 10 s.
    return graph.RenderFile(file) == hr::S_OK && graph.Pause() == hr::S_OK && FrameAfter(graph, 0, 10000);
}

// Steps the paused graph by a flushing seek and waits for the frame it brings.
bool StepTo(TMediaGraph& graph, qint64 ms)
{
    // The count is read before seeking so the wait detects a frame brought by this seek rather
    // than one already counted.
    const quint64 frames = graph.VideoRenderer().FramesRendered();
    graph.SetPositionMs(ms);
    return FrameAfter(graph, frames, 5000);
}

// A blue picture with a red strip over its left tenth, paused on its first frame.
class VideoWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The strip is 32 of 320 pixels wide, columns 0 to 31, which the tests below use to place
        // their reddish and bluish probes.
        const QString file = TMediaFixtures::Instance().Make(
            "strip.mp4", {"-f", "lavfi", "-i", "color=c=blue:s=320x240:d=2,drawbox=x=0:y=0:w=32:h=240:color=red:t=fill",
                          "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
        ASSERT_TRUE(PausedOnFirstFrame(fGraph, file));
        // The window matches the 320 x 240 clip, so a window pixel maps one to one onto a frame
        // pixel until a test resizes it.
        fWindow.resize(320, 240);
    }

    QColor Pixel(int x, int y) { return fWindow.grab().toImage().pixelColor(x, y); }

    TMediaGraph fGraph;
    // Declared after fGraph, so it is built from a renderer that already exists and is destroyed
    // before the graph.
    TVideoWindow fWindow{fGraph.VideoRenderer()};
};

bool Reddish(const QColor& c) { return c.red() > 150 && c.blue() < 100; }
bool Bluish(const QColor& c) { return c.blue() > 150 && c.red() < 100; }

} // namespace

TEST_F(VideoWindowTest, ZoomCutsTheSourceAndKeepAspectLetterboxes)
{
    EXPECT_TRUE(Reddish(Pixel(3, 120)));
    EXPECT_TRUE(Bluish(Pixel(60, 120)));

    // Zoom 10: a tenth off every side, so the red strip leaves the picture.
    fWindow.SetSourceRect(QRectF(0.1, 0.1, 0.8, 0.8));
    // Cutting 0.1 of 320 removes 32 columns on the left, the whole strip, so the left edge now
    // shows blue.
    EXPECT_TRUE(Bluish(Pixel(3, 120)));
    fWindow.SetSourceRect(QRectF(0, 0, 1, 1));

    // A wider window shows the 4:3 picture centred with black bars.
    fWindow.resize(480, 240);
    // At height 240 a 4:3 picture is 320 wide, and centred in 480 it starts at (480 - 320) / 2 =
    // 80.
    EXPECT_EQ(fWindow.PictureRect(), QRectF(80, 0, 320, 240));
    EXPECT_EQ(Pixel(40, 120), QColor(Qt::black));
    EXPECT_TRUE(Reddish(Pixel(83, 120)));

    // The output rectangle moves the picture inside its area.
    fWindow.SetOutputRect(QRectF(0.5, 0, 0.5, 1));
    // The fractions are taken of the letterboxed rectangle: 80 + 0.5 × 320 = 240 across and 0.5 ×
    // 320 = 160 wide, at full height.
    EXPECT_EQ(fWindow.PictureRect(), QRectF(240, 0, 160, 240));
}

TEST_F(VideoWindowTest, BrightnessShowsInTheFrameAndOverlayBlackIsTransparent)
{
    const QColor before = Pixel(200, 120);
    TVideoProcessor& processor = fGraph.VideoRenderer().Processor();
    TVideoProcessor::TValueRange range{};
    ASSERT_EQ(processor.GetRange(TVideoProcessor::Brightness, &range), hr::S_OK);
    EXPECT_EQ(range.defaultValue, 0);
    EXPECT_EQ(range.maxValue, 100 << 16);
    ASSERT_EQ(processor.SetValue(TVideoProcessor::Brightness, range.maxValue / 2), hr::S_OK);
    EXPECT_EQ(processor.SetValue(TVideoProcessor::Brightness, range.maxValue * 2), hr::S_FALSE) << "clamped";
    std::int32_t value = 0;
    ASSERT_EQ(processor.GetValue(TVideoProcessor::Brightness, &value), hr::S_OK);
    // A value twice the maximum returns S_FALSE, yet it is stored clamped to the maximum rather
    // than rejected.
    EXPECT_EQ(value, range.maxValue);
    // The new setting reaches the next frame drawn.
    ASSERT_TRUE(StepTo(fGraph, 40));
    const QColor after = Pixel(200, 120);
    // Red plus green must rise by more than 100 at a blue pixel, where both start low.
    EXPECT_GT(after.red() + after.green(), before.red() + before.green() + 100);
    processor.Reset();

    const QColor underneath = Pixel(200, 120);
    QImage overlay(320, 240, QImage::Format_RGB32);
    overlay.fill(Qt::black);
    overlay.setPixelColor(10, 10, Qt::white);
    fWindow.SetOverlay(overlay);
    EXPECT_EQ(Pixel(10, 10), QColor(Qt::white));
    EXPECT_EQ(Pixel(200, 120), underneath) << "black overlay pixels let the video through";
}

TEST_F(VideoWindowTest, FramesArriveAsDecodedAndPaintScaledIntoTheWindowWhileSnapshotsKeepTheDecodedSize)
{
    TVideoRendererFilter& renderer = fGraph.VideoRenderer();
    fWindow.show();
    struct TCase {
        QSize window;
        QRectF source;
        int redEdge;  // the strip's right edge in the window, or 0 when zoomed away
    } cases[] = {
        {{160, 120}, {0, 0, 1, 1}, 16},
        {{160, 120}, {0.1, 0.1, 0.8, 0.8}, 0},
        {{640, 480}, {0, 0, 1, 1}, 64},
        {{320, 240}, {0, 0, 1, 1}, 32},
    };
    // Each case seeks 40 ms past the last one, to 80, 120, 160 and 200 ms, so every step asks for
    // a different frame.
    qint64 position = 40;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
        fWindow.resize(c.window);
        fWindow.SetSourceRect(c.source);
        ASSERT_TRUE(StepTo(fGraph, position += 40));
        // Whatever the window size or zoom, the renderer receives and reports frames at the clip's
        // 320 x 240, so scaling happens only when painting.
        EXPECT_EQ(renderer.ArrivedFrameSize(), QSize(320, 240));
        EXPECT_EQ(renderer.NativeSize(), QSize(320, 240));
        EXPECT_EQ(renderer.CurrentImage().size(), QSize(320, 240)) << "snapshots stay whole";
        // Painted through a pixmap (grab), and into images the way a window's backing store is
        // painted: converted in place, opaque, at an offset, touching nothing around it.
        QImage store(c.window + QSize(30, 20), QImage::Format_RGB32);
        // The store is the window plus a 30 x 20 green margin: with the picture drawn at (20, 10)
        // this leaves 20 columns on the left, 10 rows above, 10 columns on the right and 10 rows
        // below.
        store.fill(Qt::green);
        fWindow.render(&store, QPoint(20, 10));
        QImage premultiplied(store.size(), QImage::Format_ARGB32_Premultiplied);
        premultiplied.fill(Qt::transparent);
        fWindow.render(&premultiplied, QPoint(20, 10));
        EXPECT_EQ(premultiplied.pixelColor(20 + c.window.width() - 2, 10 + c.window.height() - 2).alpha(), 255);
        EXPECT_EQ(premultiplied.pixelColor(19, 10).alpha(), 0);
        const QImage grabbed = fWindow.grab().toImage();
        const int middle = c.window.height() / 2;
        for (const auto& [image, at] : {std::pair{grabbed, QPoint(0, 0)}, std::pair{store, QPoint(20, 10)},
                                        std::pair{premultiplied, QPoint(20, 10)}}) {
            const auto pixel = [&, &image = image, &at = at](int x, int y) { return image.pixelColor(at + QPoint(x, y)); };
            if (c.redEdge > 0) {
                // Probes three columns either side of the scaled strip edge: 16 at 160 wide, 32 at
                // 320 and 64 at 640.
                EXPECT_TRUE(Reddish(pixel(c.redEdge - 3, middle)));
                EXPECT_TRUE(Bluish(pixel(c.redEdge + 3, middle)));
            } else {
                EXPECT_TRUE(Bluish(pixel(1, middle)));
            }
            EXPECT_TRUE(Bluish(pixel(c.window.width() - 2, c.window.height() - 2))) << "the picture reaches the far corner";
        }
        EXPECT_EQ(store.pixelColor(19, 10 + middle), QColor(Qt::green));
        EXPECT_EQ(store.pixelColor(20 + c.window.width(), 10 + middle), QColor(Qt::green));
        EXPECT_EQ(store.pixelColor(20, 9), QColor(Qt::green));
        EXPECT_EQ(store.pixelColor(20, 10 + c.window.height()), QColor(Qt::green));

        // A repaint of part of the window paints that part only.
        store.fill(Qt::green);
        fWindow.render(&store, QPoint(20, 10), QRegion(0, 0, c.window.width() / 2, c.window.height()));
        EXPECT_TRUE(Bluish(store.pixelColor(20 + c.window.width() / 2 - 2, 10 + middle)));
        EXPECT_EQ(store.pixelColor(20 + c.window.width() / 2 + 2, 10 + middle), QColor(Qt::green));
    }
    const QImage snapshot = renderer.CurrentImage();
    EXPECT_TRUE(Reddish(snapshot.pixelColor(16, 120)));
    EXPECT_TRUE(Bluish(snapshot.pixelColor(48, 120)));
}

TEST(VideoWindow, OddSizesAndFullChromaFramesPaintWholeIntoOddWindows)
{
    for (const char* layout : {"yuv420p", "yuv444p"}) {
        SCOPED_TRACE(layout);
        // ffmpeg scales the 320 x 240 picture to an odd 321 x 241 and stores it losslessly with
        // ffv1, once with subsampled chroma and once with full chroma.
        const QString file = TMediaFixtures::Instance().Make(
            QStringLiteral("odd_%1.mkv").arg(QString::fromLatin1(layout)),
            {"-f", "lavfi", "-i",
             QStringLiteral("color=c=blue:s=320x240:d=1,drawbox=x=0:y=0:w=32:h=240:color=red:t=fill,scale=321:241,format=%1")
                 .arg(QString::fromLatin1(layout)),
             "-c:v", "ffv1"});
        TMediaGraph graph;
        ASSERT_TRUE(PausedOnFirstFrame(graph, file));
        TVideoRendererFilter& renderer = graph.VideoRenderer();
        ASSERT_EQ(renderer.NativeSize(), QSize(321, 241));
        TVideoWindow window(renderer);
        window.resize(161, 121);
        window.show();
        ASSERT_TRUE(StepTo(graph, 40));
        EXPECT_EQ(renderer.ArrivedFrameSize(), QSize(321, 241));
        QImage store(window.size(), QImage::Format_RGB32);
        store.fill(Qt::green);
        window.render(&store);
        const QRect picture = window.PictureRect().toRect();
        // All four corners of PictureRect must be painted, so no row or column is lost at any
        // edge.
        for (const QPoint corner : {picture.topLeft(), picture.bottomLeft(), picture.topRight(), picture.bottomRight()})
            EXPECT_NE(store.pixelColor(corner), QColor(Qt::green)) << corner.x() << "," << corner.y();
        EXPECT_TRUE(Reddish(store.pixelColor(picture.left() + 3, picture.center().y())));
        EXPECT_TRUE(Bluish(store.pixelColor(picture.right() - 3, picture.center().y())));
        EXPECT_EQ(renderer.CurrentImage().size(), QSize(321, 241));
    }
}

TEST(RunningStats, MeanAndDeviationOfTheSeries)
{
    const struct {
        std::vector<double> values;
        double mean, deviation;
    } cases[] = {
        {{}, 0.0, 0.0},
        {{40.0}, 40.0, 0.0},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5.0, 2.0},
        // A large offset loses nothing: the deviation of 1e9 + {0, 1, 2} is that of {0, 1, 2}.
        {{1e9, 1e9 + 1, 1e9 + 2}, 1e9 + 1, std::sqrt(2.0 / 3.0)},
    };
    // The population deviation is expected, divided by the count: for {2, 4, 4, 4, 5, 5, 7, 9} the
    // squared distances from 5 sum to 32, and 32 / 8 = 4 gives 2. An empty series gives 0 for
    // both.
    for (const auto& c : cases) {
        TRunningStats stats;
        for (double v : c.values) stats.Add(v);
        EXPECT_EQ(stats.Count(), c.values.size());
        EXPECT_DOUBLE_EQ(stats.Mean(), c.mean);
        EXPECT_NEAR(stats.StdDev(), c.deviation, 1e-9);
    }
}
