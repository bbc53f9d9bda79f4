#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <gst/video/video.h>
#include <memory>
#include <vector>

typedef struct zimg_filter_graph zimg_filter_graph;

// Scales a part of a raw video frame into a rectangle of a 32-bit RGB QImage (which may be the
// window's backing store) and converts it to RGB in the same pass, the way the stream says its
// colours are meant: matrix (BT.601, BT.709, BT.2020), limited or full range, and where the
// chroma samples sit. Shrinking filters every source pixel under an output pixel (no aliasing),
// enlarging interpolates smoothly. A picture of some size is cut into two halves done on two
// threads. The graphs are kept while frames keep their format, part and destination size, as
// they do from one frame of a video to the next.
class TFrameScaler {
public:
    TFrameScaler();
    TFrameScaler(const TFrameScaler&) = delete;
    TFrameScaler& operator=(const TFrameScaler&) = delete;
    ~TFrameScaler();

    // Draws the part `source` of `sample`'s frame (frame pixels, fractions allowed) into
    // `target` of the 32-bit RGB `image` (opaque, alpha or premultiplied), as opaque pixels.
    // False when the part is not inside the frame, the frame cannot be read or its format is
    // not one of ReadableFormats().
    bool Draw(GstSample* sample, const QRectF& source, const QImage& image, const QRect& target);

    // The whole frame of `sample` at its own size.
    static QImage Whole(GstSample* sample);

    // The raw video formats Draw reads, as caps; the caller owns them.
    static GstCaps* ReadableCaps();

private:
    struct TPart;
    bool Prepare(const GstVideoInfo& in, const QRectF& source, const QSize& size);

    std::vector<std::unique_ptr<TPart>> fParts;
    GstVideoInfo fIn{};
    QRectF fSource;
    QSize fSize;
};
