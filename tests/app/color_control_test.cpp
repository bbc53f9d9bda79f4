// Colour control on the real renderer: the sliders change the frames the player shows.
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "windows/proc_amp_form.h"

#include <QElapsedTimer>
#include <QSlider>
#include <QToolButton>
#include <gst/base/gstbasetransform.h>
#include <gtest/gtest.h>

namespace {

// Mean channel values, each in 0..255, of the sampled pixels.
struct TMeanColour {
    double red = 0, green = 0, blue = 0;
    double Grey() const { return (red + green + blue) / 3; }
};

// Averages every fourth pixel in both directions over the central rectangle of half the width and
// height; for 320x240 that is x 80..236 and y 60..176, 40 by 30 = 1200 samples.
TMeanColour Mean(const QImage& image)
{
    TMeanColour mean;
    const QRect centre(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
    int count = 0;
    for (int y = centre.top(); y <= centre.bottom(); y += 4)
        for (int x = centre.left(); x <= centre.right(); x += 4) {
            const QRgb pixel = image.pixel(x, y);
            mean.red += qRed(pixel);
            mean.green += qGreen(pixel);
            mean.blue += qBlue(pixel);
            ++count;
        }
    // An image too small to yield a sample leaves every mean at zero instead of dividing by zero.
    if (count) mean = {mean.red / count, mean.green / count, mean.blue / count};
    return mean;
}

// The newest frame after `frames` more have arrived (they carry a change made before).
QImage FrameAfter(TVideoRendererFilter& renderer, quint64 frames = 5)
{
    // Counts from the renderer's current total, polls every 20 ms for at most 5 s, and returns the
    // current image even if the frames never arrived.
    const quint64 until = renderer.FramesRendered() + frames;
    QElapsedTimer waited;
    waited.start();
    while (renderer.FramesRendered() < until && waited.elapsed() < 5000) QTest::qWait(20);
    return renderer.CurrentImage();
}

bool ConverterPassesThrough(TVideoRendererFilter& renderer)
{
    // gst_bin_get_by_name returns a new reference, released below; if the renderer's bin has no
    // element of that name, the result is false.
    GstElement* convert = gst_bin_get_by_name(GST_BIN(renderer.Element()), "balanceconvert");
    if (!convert) return false;
    const bool through = gst_base_transform_is_passthrough(GST_BASE_TRANSFORM(convert));
    gst_object_unref(convert);
    return through;
}

} // namespace

// Runs once with 8-bit and once with 10-bit 4:2:0 video, each in its own temporary data home and
// player.
TEST(ColorControl, BrightnessAndSaturationChangeTheFramesAndResetRestoresThem)
{
    const struct {
        const char* name;
        const char* pixelFormat;
    } videos[] = {{"color_8bit.mp4", "yuv420p"}, {"color_10bit.mp4", "yuv420p10le"}};
    for (const auto& v : videos) {
        SCOPED_TRACE(v.name);
        TTempDataHome home;
        // A 20 s, 25 fps, 320x240 single-colour clip encoded with x264 in the pixel format of the
        // case.
        const QString video = TMediaFixtures::Instance().Make(
            QString::fromLatin1(v.name), {"-f", "lavfi", "-i", "color=c=0xB04040:size=320x240:rate=25:d=20", "-pix_fmt", v.pixelFormat,
                                          "-c:v", "libx264", "-preset", "ultrafast"});
        ASSERT_FALSE(video.isEmpty());
        TRunningPlayer app;
        app.Open({video}, 0);
        ASSERT_TRUE(app.Player().MediaLoaded());
        TVideoRendererFilter& renderer = app.Player().Graph().VideoRenderer();
        const QImage before = FrameAfter(renderer);
        ASSERT_FALSE(before.isNull());
        const TMeanColour original = Mean(before);
        EXPECT_GT(original.red - original.green, 80) << "a red picture";
        EXPECT_TRUE(ConverterPassesThrough(renderer)) << "nothing is converted while every property is at its default";

        // Opens the colour window through the main form's command, as its menu item would.
        app.ondarix.MainForm().Commands().Action(TCommandId::miaColor)->trigger();
        TProcAmpForm& color = Window<TProcAmpForm>();
        ASSERT_TRUE(color.isVisible());
        ASSERT_TRUE(color.tbBrightness->isEnabled());
        color.tbBrightness->setValue(25);
        const TMeanColour brighter = Mean(FrameAfter(renderer));
        // Brightness +25 must raise the mean grey by more than 40 of the 0..255 range.
        EXPECT_GT(brighter.Grey() - original.Grey(), 40) << "brightness +25 adds a quarter of the range";
        EXPECT_TRUE(app.Player().MediaLoaded()) << "the changed format still plays";

        color.sbBrightnessReset->click();
        // Brightness is reset first so that the grey measured next reflects saturation alone.
        color.tbSaturation->setValue(0);
        const TMeanColour grey = Mean(FrameAfter(renderer));
        // At saturation 0 the channels must lie within 6 of each other.
        EXPECT_LT(std::abs(grey.red - grey.green), 6) << "no colour left";
        EXPECT_LT(std::abs(grey.blue - grey.green), 6);

        color.sbSaturationReset->click();
        const TMeanColour restored = Mean(FrameAfter(renderer));
        // After both resets each channel must come back within 3 of the first frame's.
        EXPECT_NEAR(restored.red, original.red, 3);
        EXPECT_NEAR(restored.green, original.green, 3);
        EXPECT_NEAR(restored.blue, original.blue, 3);
        // One more wait for frames before checking passthrough.
        FrameAfter(renderer);
        EXPECT_TRUE(ConverterPassesThrough(renderer)) << "back at the defaults, the conversion stops";
        color.close();
        // Records the measured values with the test's results.
        RecordProperty(v.name, QStringLiteral("grey %1, +25 brightness %2, saturation 0 red-green %3")
                                   .arg(original.Grey()).arg(brighter.Grey()).arg(grey.red - grey.green).toStdString());
    }
}
