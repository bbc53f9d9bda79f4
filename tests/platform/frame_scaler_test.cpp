#include "platform/graph/frame_scaler.h"

#include "platform/graph/gst_runtime.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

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
    GstBuffer* buffer = gst_buffer_new_wrapped_full(GstMemoryFlags(0), block, size + shift, shift, size, block, std::free);
    GstCaps* caps = gst_video_info_to_caps(&info);
    GstSample* sample = gst_sample_new(buffer, caps, nullptr, nullptr);
    gst_caps_unref(caps);
    gst_buffer_unref(buffer);
    return sample;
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
    const QSize sizes[] = {{200, 100}, {960, 540}};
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
