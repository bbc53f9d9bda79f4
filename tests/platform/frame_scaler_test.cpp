#include "platform/graph/frame_scaler.h"

#include "platform/graph/gst_runtime.h"

#include <gtest/gtest.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// A sample of `buffer` (taken over) with the caps of `info`.
GstSample* SampleOf(GstBuffer* buffer, const GstVideoInfo& info)
{
    GstCaps* caps = gst_video_info_to_caps(&info);
    GstSample* sample = gst_sample_new(buffer, caps, nullptr, nullptr);
    gst_caps_unref(caps);
    gst_buffer_unref(buffer);
    return sample;
}

// A frame of `format` whose bytes are noise, with its planes `shift` bytes past a 64-byte
// boundary: 0 lets the scaler read the planes where they lie, 1 makes it copy their rows.
GstSample* NoiseFrame(GstVideoFormat format, int width, int height, std::size_t shift)
{
    GstVideoInfo info;
    gst_video_info_set_format(&info, format, guint(width), guint(height));
    const std::size_t size = GST_VIDEO_INFO_SIZE(&info);
    auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(64, (size + shift + 63) / 64 * 64));
    std::mt19937 random(7);
    for (std::size_t i = 0; i < size; ++i) block[shift + i] = std::uint8_t(16 + random() % 220);
    return SampleOf(gst_buffer_new_wrapped_full(GstMemoryFlags(0), block, size + shift, shift, size, block, std::free), info);
}

// A frame of one colour: every sample of component c is values[c].
GstSample* FlatFrame(GstVideoFormat format, int width, int height, const std::array<int, 3>& values)
{
    GstVideoInfo info;
    gst_video_info_set_format(&info, format, guint(width), guint(height));
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
    GstVideoFrame frame;
    gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE);
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < GST_VIDEO_FRAME_COMP_HEIGHT(&frame, c); ++y) {
            auto* row = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, c)) + y * GST_VIDEO_FRAME_COMP_STRIDE(&frame, c);
            for (int x = 0; x < GST_VIDEO_FRAME_COMP_WIDTH(&frame, c); ++x) {
                if (GST_VIDEO_FRAME_COMP_DEPTH(&frame, c) > 8)
                    reinterpret_cast<std::uint16_t*>(row)[x] = std::uint16_t(values[std::size_t(c)]);
                else
                    row[x] = std::uint8_t(values[std::size_t(c)]);
            }
        }
    }
    gst_video_frame_unmap(&frame);
    return SampleOf(buffer, info);
}

QImage Drawn(GstSample* sample, const QRectF& source, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::green);
    TFrameScaler scaler;
    return scaler.Draw(sample, source, image, image.rect()) ? image : QImage();
}

} // namespace

// The frame's planes read in place give the very pixels of the planes copied row by row, for
// each planar layout, shrunk and enlarged, on one thread and on two.
TEST(FrameScaler, PlanesReadInPlaceGiveThePixelsOfPlanesCopiedRowByRow)
{
    ASSERT_TRUE(gst_runtime::Initialise());
    const GstVideoFormat formats[] = {GST_VIDEO_FORMAT_I420, GST_VIDEO_FORMAT_YV12, GST_VIDEO_FORMAT_Y444};
    const QSize sizes[] = {{200, 100}, {1280, 720}};
    for (const GstVideoFormat format : formats) {
        GstSample* inPlace = NoiseFrame(format, 640, 360, 0);
        GstSample* copied = NoiseFrame(format, 640, 360, 1);
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::string(gst_video_format_to_string(format)) + " to " + std::to_string(size.width()));
            const QRectF source(32.5, 8, 600, 340);
            const QImage a = Drawn(inPlace, source, size);
            const QImage b = Drawn(copied, source, size);
            ASSERT_FALSE(a.isNull());
            ASSERT_FALSE(b.isNull());
            EXPECT_EQ(a, b);
            // Noise in, noise out: the picture is drawn, not left as it was.
            EXPECT_NE(a.pixel(10, 10), a.pixel(11, 10));
            EXPECT_NE(a.pixel(size.width() - 1, size.height() - 1), QColor(Qt::green).rgb());
        }
        gst_sample_unref(inPlace);
        gst_sample_unref(copied);
    }
}

// A grey between two 8-bit levels: from a 10-bit frame it is shown as a pattern of the two levels
// around it, whose average is that grey; from an 8-bit frame every pixel is the one nearest level.
TEST(FrameScaler, GreysOfDeeperFramesAreKeptOnAverageBetweenTwoLevels)
{
    ASSERT_TRUE(gst_runtime::Initialise());
    // Limited range: luma 16 is black, 235 white; 8-bit 100.5 is 10-bit 402. Neutral chroma.
    const struct {
        GstVideoFormat format;
        std::array<int, 3> values;
        double mean;
        bool pattern;
    } cases[] = {
        {GST_VIDEO_FORMAT_I420_10LE, {402, 512, 512}, (100.5 - 16) * 255 / 219, true},
        {GST_VIDEO_FORMAT_I420, {100, 128, 128}, 98, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gst_video_format_to_string(c.format));
        GstSample* sample = FlatFrame(c.format, 128, 72, c.values);
        const QImage image = Drawn(sample, QRectF(0, 0, 128, 72), QSize(64, 36));
        gst_sample_unref(sample);
        ASSERT_FALSE(image.isNull());
        double sum = 0;
        int lowest = 255, highest = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                EXPECT_EQ(qRed(pixel), qGreen(pixel));
                EXPECT_EQ(qRed(pixel), qBlue(pixel));
                sum += qRed(pixel);
                lowest = std::min(lowest, qRed(pixel));
                highest = std::max(highest, qRed(pixel));
            }
        }
        EXPECT_NEAR(sum / (image.width() * image.height()), c.mean, 0.05);
        EXPECT_LE(highest - lowest, 1);
        EXPECT_EQ(highest != lowest, c.pattern);
    }
}
