#include "platform/graph/video_renderer_filter.h"

#include "platform/graph/filter_class_ids.h"

#include <QMetaObject>
#include <QPainter>
#include <gst/video/video.h>
#include <numeric>

TVideoRendererFilter::TVideoRendererFilter()
    : TGraphFilter(filter_class::kVideoRenderer, TFilterRole::VideoRenderer, gst_bin_new("VideoRenderer"))
{
    GstElement* balance = gst_util::Make("videobalance");
    fProcessor.emplace(balance);
    GstElement* convert = gst_util::Make("videoconvert");
    fSink = gst_util::Make("appsink");
    GstCaps* caps = gst_caps_from_string("video/x-raw, format=(string)BGRx");
    // Keep only the newest frame; show every frame rather than let QoS skip decoding.
    g_object_set(fSink, "caps", caps, "sync", TRUE, "max-buffers", 1, "drop", TRUE, "enable-last-sample", FALSE,
                 "qos", FALSE, "emit-signals", TRUE, nullptr);
    gst_caps_unref(caps);
    g_signal_connect(fSink, "new-sample", G_CALLBACK(&TVideoRendererFilter::NewSample), this);
    // A paused graph shows its frame too: the first one, and the one after each seek.
    g_signal_connect(fSink, "new-preroll", G_CALLBACK(&TVideoRendererFilter::NewPreroll), this);
    gst_bin_add_many(GST_BIN(Element()), balance, convert, fSink, nullptr);
    gst_element_link_many(balance, convert, fSink, nullptr);
    GstPad* target = gst_element_get_static_pad(balance, "sink");
    GstPad* ghost = gst_ghost_pad_new("sink", target);
    gst_object_unref(target);
    gst_element_add_pad(Element(), ghost);
    AddPin(TPinDirection::Input, ghost);
}

TVideoRendererFilter::~TVideoRendererFilter()
{
    g_signal_handlers_disconnect_by_data(fSink, this);
    Reset();
}

bool TVideoRendererFilter::HasConnectedInput() const { return gst_pad_is_linked(Pin(TPinDirection::Input, 0)); }

GstFlowReturn TVideoRendererFilter::NewPreroll(GstElement* sink, gpointer self) { return Pull(sink, "pull-preroll", self); }

GstFlowReturn TVideoRendererFilter::NewSample(GstElement* sink, gpointer self) { return Pull(sink, "pull-sample", self); }

GstFlowReturn TVideoRendererFilter::Pull(GstElement* sink, const char* action, gpointer self)
{
    GstSample* pulled = nullptr;
    g_signal_emit_by_name(sink, action, &pulled);
    if (!pulled) return GST_FLOW_ERROR;
    // The sink reuses its sample object: keep a sample of our own around the frame.
    GstSample* sample = gst_sample_new(gst_sample_get_buffer(pulled), gst_sample_get_caps(pulled), nullptr, nullptr);
    gst_sample_unref(pulled);
    static_cast<TVideoRendererFilter*>(self)->TakeSample(sample);
    return GST_FLOW_OK;
}

void TVideoRendererFilter::TakeSample(GstSample* sample)
{
    bool sizeChanged = false;
    {
        GstVideoInfo info;
        const bool known = gst_video_info_from_caps(&info, gst_sample_get_caps(sample));
        std::lock_guard lock(fMutex);
        if (known) {
            const QSize size(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
            qint64 ax = qint64(size.width()) * GST_VIDEO_INFO_PAR_N(&info);
            qint64 ay = qint64(size.height()) * GST_VIDEO_INFO_PAR_D(&info);
            const qint64 divisor = std::gcd(ax, ay);
            const QSize aspect = divisor > 0 ? QSize(int(ax / divisor), int(ay / divisor)) : size;
            sizeChanged = size != fNativeSize || aspect != fAspect;
            fNativeSize = size;
            fAspect = aspect;
        }
        if (fSample) gst_sample_unref(fSample);
        fSample = sample;
    }
    ++fFramesRendered;
    if (sizeChanged) QMetaObject::invokeMethod(this, &TVideoRendererFilter::videoSizeChanged, Qt::QueuedConnection);
    if (!fPaintPending.exchange(true))
        QMetaObject::invokeMethod(this, [this] {
            fPaintPending = false;
            emit frameReady();
        }, Qt::QueuedConnection);
}

QSize TVideoRendererFilter::NativeSize() const
{
    std::lock_guard lock(fMutex);
    return fNativeSize;
}

QSize TVideoRendererFilter::AspectRatio() const
{
    std::lock_guard lock(fMutex);
    return fAspect;
}

namespace {

// Runs `use` on a QImage wrapping the mapped frame; the image is valid only during the call.
template <typename TUse>
bool WithFrame(GstSample* sample, TUse&& use)
{
    GstVideoInfo info;
    GstVideoFrame frame;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
        return false;
    const QImage image(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)), GST_VIDEO_FRAME_WIDTH(&frame),
                       GST_VIDEO_FRAME_HEIGHT(&frame), GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32);
    use(image);
    gst_video_frame_unmap(&frame);
    return true;
}

} // namespace

bool TVideoRendererFilter::DrawFrame(QPainter& painter, const QRectF& target, const QRectF& source) const
{
    GstSample* sample = nullptr;
    {
        std::lock_guard lock(fMutex);
        if (fSample) sample = gst_sample_ref(fSample);
    }
    if (!sample) return false;
    const bool drawn = WithFrame(sample, [&](const QImage& image) {
        const QRectF pixels(source.x() * image.width(), source.y() * image.height(), source.width() * image.width(),
                            source.height() * image.height());
        painter.drawImage(target, image, pixels);
    });
    gst_sample_unref(sample);
    return drawn;
}

QImage TVideoRendererFilter::CurrentImage() const
{
    GstSample* sample = nullptr;
    {
        std::lock_guard lock(fMutex);
        if (fSample) sample = gst_sample_ref(fSample);
    }
    if (!sample) return {};
    QImage image;
    WithFrame(sample, [&](const QImage& frame) { image = frame.copy(); });
    gst_sample_unref(sample);
    return image;
}

void TVideoRendererFilter::Reset()
{
    std::lock_guard lock(fMutex);
    if (fSample) gst_sample_unref(fSample);
    fSample = nullptr;
    fNativeSize = {};
    fAspect = {};
}
