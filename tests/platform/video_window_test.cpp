#include "platform/graph/video_window.h"

#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "support/media_fixtures.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A blue picture with a red strip over its left tenth, paused on its first frame.
class VideoWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString file = TMediaFixtures::Instance().Make(
            "strip.mp4", {"-f", "lavfi", "-i", "color=c=blue:s=320x240:d=2,drawbox=x=0:y=0:w=32:h=240:color=red:t=fill",
                          "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
        ASSERT_EQ(fGraph.RenderFile(file), hr::S_OK);
        ASSERT_EQ(fGraph.Pause(), hr::S_OK);
        QElapsedTimer timer;
        timer.start();
        while (fGraph.VideoRenderer().FramesRendered() == 0 && timer.elapsed() < 10000) QTest::qWait(10);
        ASSERT_GT(fGraph.VideoRenderer().FramesRendered(), 0u);
        fWindow.resize(320, 240);
    }

    QColor Pixel(int x, int y) { return fWindow.grab().toImage().pixelColor(x, y); }

    TMediaGraph fGraph;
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
    EXPECT_TRUE(Bluish(Pixel(3, 120)));
    fWindow.SetSourceRect(QRectF(0, 0, 1, 1));

    // A wider window shows the 4:3 picture centred with black bars.
    fWindow.resize(480, 240);
    EXPECT_EQ(fWindow.PictureRect(), QRectF(80, 0, 320, 240));
    EXPECT_EQ(Pixel(40, 120), QColor(Qt::black));
    EXPECT_TRUE(Reddish(Pixel(83, 120)));

    // The output rectangle moves the picture inside its area.
    fWindow.SetOutputRect(QRectF(0.5, 0, 0.5, 1));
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
    EXPECT_EQ(value, range.maxValue);
    // The new setting reaches the next frame drawn: step the paused pipeline by a flushing seek.
    const quint64 frames = fGraph.VideoRenderer().FramesRendered();
    fGraph.SetPositionMs(40);
    QElapsedTimer timer;
    timer.start();
    while (fGraph.VideoRenderer().FramesRendered() == frames && timer.elapsed() < 5000) QTest::qWait(10);
    const QColor after = Pixel(200, 120);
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
