#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <gst/video/video.h>

// Converts raw video frames into 32-bit RGB pixels, straight into a rectangle of a QImage (which
// may be the window's backing store), without scaling. The converter is kept while frames keep
// their format, part and destination shape, as they do from one frame of a video to the next.
class TFrameConverter {
public:
    TFrameConverter() = default;
    TFrameConverter(const TFrameConverter&) = delete;
    TFrameConverter& operator=(const TFrameConverter&) = delete;
    ~TFrameConverter();

    // Converts the part of `sample`'s frame at `source` of `target`'s size into `target` of the
    // 32-bit RGB `image` (opaque, alpha or premultiplied alpha), as opaque pixels. False when
    // the part is not inside the frame, the frame cannot be mapped or the formats cannot be
    // converted.
    bool Convert(GstSample* sample, QPoint source, const QImage& image, const QRect& target);

    // The whole frame of `sample` as an image of its own.
    static QImage Whole(GstSample* sample);

private:
    GstVideoConverter* fConverter = nullptr;
    GstVideoInfo fIn{};
    GstVideoInfo fOut{};
    QPoint fSource;
};
