#include "platform/graph/frame_converter.h"

namespace {

bool Writable(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

TFrameConverter::~TFrameConverter()
{
    if (fConverter) gst_video_converter_free(fConverter);
}

bool TFrameConverter::Convert(GstSample* sample, QPoint source, const QImage& image, const QRect& target)
{
    GstVideoInfo in;
    if (!sample || !gst_video_info_from_caps(&in, gst_sample_get_caps(sample))) return false;
    const QRect part(source, target.size());
    if (!Writable(image.format()) || target.isEmpty() || !image.rect().contains(target) ||
        !QRect(0, 0, GST_VIDEO_INFO_WIDTH(&in), GST_VIDEO_INFO_HEIGHT(&in)).contains(part))
        return false;

    // The destination is the target rectangle inside the image: its first pixel, the image's
    // stride, and no more bytes than the rectangle reaches.
    GstVideoInfo out;
    // Every 32-bit layout the painter uses is B, G, R, A in memory; opaque pixels suit them all.
    gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRA, guint(target.width()), guint(target.height()));
    // The converter changes colours only: the rest must match.
    GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
    GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
    GST_VIDEO_INFO_PAR_N(&out) = GST_VIDEO_INFO_PAR_N(&in);
    GST_VIDEO_INFO_PAR_D(&out) = GST_VIDEO_INFO_PAR_D(&in);
    GST_VIDEO_INFO_INTERLACE_MODE(&out) = GST_VIDEO_INFO_INTERLACE_MODE(&in);
    const gsize stride = gsize(image.bytesPerLine());
    GST_VIDEO_INFO_PLANE_STRIDE(&out, 0) = gint(stride);
    GST_VIDEO_INFO_SIZE(&out) = stride * gsize(target.height() - 1) + gsize(target.width()) * 4;

    if (!fConverter || source != fSource || !gst_video_info_is_equal(&in, &fIn) || !gst_video_info_is_equal(&out, &fOut)) {
        if (fConverter) gst_video_converter_free(fConverter);
        GstStructure* options = gst_structure_new("options", GST_VIDEO_CONVERTER_OPT_SRC_X, G_TYPE_INT, part.x(),
                                                  GST_VIDEO_CONVERTER_OPT_SRC_Y, G_TYPE_INT, part.y(),
                                                  GST_VIDEO_CONVERTER_OPT_SRC_WIDTH, G_TYPE_INT, part.width(),
                                                  GST_VIDEO_CONVERTER_OPT_SRC_HEIGHT, G_TYPE_INT, part.height(),
                                                  GST_VIDEO_CONVERTER_OPT_ALPHA_MODE, GST_TYPE_VIDEO_ALPHA_MODE, GST_VIDEO_ALPHA_MODE_SET,
                                                  GST_VIDEO_CONVERTER_OPT_ALPHA_VALUE, G_TYPE_DOUBLE, 1.0, nullptr);
        // Takes the options.
        fConverter = gst_video_converter_new(&in, &out, options);
        fIn = in;
        fOut = out;
        fSource = source;
    }
    if (!fConverter) return false;

    // Written the way the raster painter writes: into the image's pixels as they are, so a
    // backing store is filled in place and never detached from its window.
    auto* first = const_cast<uchar*>(image.constScanLine(target.y())) + target.x() * 4;
    GstBuffer* wrapped = gst_buffer_new_wrapped_full(GstMemoryFlags(0), first, GST_VIDEO_INFO_SIZE(&out), 0,
                                                     GST_VIDEO_INFO_SIZE(&out), nullptr, nullptr);
    GstVideoFrame from;
    GstVideoFrame to;
    bool converted = false;
    if (gst_video_frame_map(&from, &in, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        if (gst_video_frame_map(&to, &out, wrapped, GST_MAP_WRITE)) {
            gst_video_converter_frame(fConverter, &from, &to);
            gst_video_frame_unmap(&to);
            converted = true;
        }
        gst_video_frame_unmap(&from);
    }
    gst_buffer_unref(wrapped);
    return converted;
}

QImage TFrameConverter::Whole(GstSample* sample)
{
    GstVideoInfo info;
    if (!sample || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return {};
    QImage image(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), QImage::Format_RGB32);
    TFrameConverter converter;
    return !image.isNull() && converter.Convert(sample, {}, image, image.rect()) ? image : QImage();
}
