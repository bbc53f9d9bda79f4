#include "platform/graph/video_renderer_filter.h"

#include "platform/graph/filter_class_ids.h"
#include "platform/graph/frame_scaler.h"

#include <QMetaObject>
#include <QPaintEngine>
#include <QPainter>
#include <gst/video/video.h>
#include <algorithm>
#include <cmath>
#include <numeric>

TVideoRendererFilter::TVideoRendererFilter()
    : TGraphFilter(filter_class::kVideoRenderer, TFilterRole::VideoRenderer, gst_bin_new("VideoRenderer"))
{
    // Colour control: a converter and a format filter in front of the balance, so a 10-bit video
    // takes a colour change too (see TVideoProcessor); at the defaults all three pass through.
    GstElement* convert = gst_util::Make("videoconvert", "balanceconvert");
    GstElement* formats = gst_util::Make("capsfilter");
    GstElement* balance = gst_util::Make("videobalance");
    fProcessor.emplace(balance, formats);
    // Frames stay at their decoded size: the window scales and converts them to RGB in one pass
    // as it paints them, straight into its own pixels. The converter in front of the sink passes
    // the planar formats that pass reads as they are and converts the rare others to one of them.
    GstElement* planar = gst_util::Make("videoconvert", "planarconvert");
    fSink = gst_util::Make("appsink");
    GstCaps* caps = TFrameScaler::ReadableCaps();
    // Keep only the newest frame; show every frame rather than let QoS skip decoding.
    g_object_set(fSink, "caps", caps, "sync", TRUE, "max-buffers", 1, "drop", TRUE, "enable-last-sample", FALSE,
                 "qos", FALSE, "emit-signals", TRUE, nullptr);
    gst_caps_unref(caps);
    g_signal_connect(fSink, "new-sample", G_CALLBACK(&TVideoRendererFilter::NewSample), this);
    // A paused graph shows its frame too: the first one, and the one after each seek.
    g_signal_connect(fSink, "new-preroll", G_CALLBACK(&TVideoRendererFilter::NewPreroll), this);
    gst_bin_add_many(GST_BIN(Element()), convert, formats, balance, planar, fSink, nullptr);
    gst_element_link_many(convert, formats, balance, planar, fSink, nullptr);
    GstPad* target = gst_element_get_static_pad(convert, "sink");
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

GstFlowReturn TVideoRendererFilter::NewPreroll(GstElement* sink, gpointer self) { return Pull(sink, false, self); }

GstFlowReturn TVideoRendererFilter::NewSample(GstElement* sink, gpointer self) { return Pull(sink, true, self); }

GstFlowReturn TVideoRendererFilter::Pull(GstElement* sink, bool playing, gpointer self)
{
    GstSample* pulled = nullptr;
    g_signal_emit_by_name(sink, playing ? "pull-sample" : "pull-preroll", &pulled);
    if (!pulled) return GST_FLOW_ERROR;
    // The sink reuses its sample object: keep a sample of our own around the frame.
    GstBuffer* buffer = gst_sample_get_buffer(pulled);
    GstSample* sample = gst_sample_new(buffer, gst_sample_get_caps(pulled), nullptr, nullptr);
    std::chrono::nanoseconds lateness{0};
    if (playing && buffer && GST_BUFFER_PTS_IS_VALID(buffer)) {
        const GstSegment* segment = gst_sample_get_segment(pulled);
        const guint64 running = segment ? gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer)) : GST_CLOCK_TIME_NONE;
        if (GstClock* clock = gst_element_get_clock(sink)) {
            const GstClockTime now = gst_clock_get_time(clock) - gst_element_get_base_time(sink);
            if (GST_CLOCK_TIME_IS_VALID(running)) lateness = std::chrono::nanoseconds(GstClockTimeDiff(now) - GstClockTimeDiff(running));
            gst_object_unref(clock);
        }
    }
    gst_sample_unref(pulled);
    static_cast<TVideoRendererFilter*>(self)->TakeSample(sample, playing, lateness);
    return GST_FLOW_OK;
}

// The frame's size and display aspect, from the caps of a new format.
void TVideoRendererFilter::TakeFormat(GstCaps* caps)
{
    GstVideoInfo info;
    if (!caps || !gst_video_info_from_caps(&info, caps)) return;
    const QSize size(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
    qint64 ax = qint64(size.width()) * GST_VIDEO_INFO_PAR_N(&info);
    qint64 ay = qint64(size.height()) * GST_VIDEO_INFO_PAR_D(&info);
    const qint64 divisor = std::gcd(ax, ay);
    const QSize aspect = divisor > 0 ? QSize(int(ax / divisor), int(ay / divisor)) : size;
    bool changed = false;
    {
        std::lock_guard lock(fMutex);
        changed = size != fNativeSize || aspect != fAspect;
        fNativeSize = size;
        fAspect = aspect;
    }
    if (changed) QMetaObject::invokeMethod(this, &TVideoRendererFilter::videoSizeChanged, Qt::QueuedConnection);
}

void TVideoRendererFilter::TakeSample(GstSample* sample, bool playing, std::chrono::nanoseconds lateness)
{
    const auto due = std::chrono::steady_clock::now() - lateness;
    GstCaps* caps = gst_sample_get_caps(sample);
    {
        std::lock_guard lock(fMutex);
        caps = caps && (!fSample || gst_sample_get_caps(fSample) != caps) ? gst_caps_ref(caps) : nullptr;
    }
    if (caps) {
        TakeFormat(caps);
        gst_caps_unref(caps);
    }
    {
        std::unique_lock lock(fMutex);
        // While the window keeps painting, a frame it has not painted yet is not replaced at once:
        // on a loaded machine the paint is often only a moment late. Half a frame's time at
        // most, so playback never falls behind for it.
        const auto now = std::chrono::steady_clock::now();
        if (playing && fSample && fSampleNumber != fPaintedNumber && now - fLastPaint < std::chrono::milliseconds(250)) {
            const GstBuffer* buffer = gst_sample_get_buffer(sample);
            const auto half = std::chrono::nanoseconds(buffer && GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) / 2 : 0);
            fPainted.wait_for(lock, std::clamp<std::chrono::nanoseconds>(half, std::chrono::milliseconds(4), std::chrono::milliseconds(20)),
                              [this] { return fSampleNumber == fPaintedNumber; });
        }
        if (fSample) gst_sample_unref(fSample);
        fSample = sample;
        fSampleNumber = ++fFramesRendered;
        fSampleDue = due;
    }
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

QSize TVideoRendererFilter::ArrivedFrameSize() const
{
    std::lock_guard lock(fMutex);
    GstVideoInfo info;
    if (!fSample || !gst_video_info_from_caps(&info, gst_sample_get_caps(fSample))) return {};
    return {GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info)};
}

QSize TVideoRendererFilter::AspectRatio() const
{
    std::lock_guard lock(fMutex);
    return fAspect;
}

namespace {

// The window's own pixels when the painter writes into an image (the backing store of a raster
// window) with nothing but a shift, and `rect` (widget pixels) lies wholly inside what it
// may paint; there, as a rectangle of that image.
const QImage* PaintedImage(QPainter& painter, const QRect& rect, QRect& onImage)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image || painter.deviceTransform().type() > QTransform::TxTranslate)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    onImage = painter.deviceTransform().mapRect(rect);
    const QRegion allowed = engine->systemClip();
    if (!image->rect().contains(onImage) ||
        (!allowed.isEmpty() && !(QRegion(onImage) - allowed).isEmpty()))
        return nullptr;
    return image;
}

} // namespace

quint64 TVideoRendererFilter::DrawFrame(QPainter& painter, const QRectF& target, const QRectF& source,
                                       std::chrono::steady_clock::time_point* due) const
{
    const QRect at = target.toRect();
    return DrawFrameWith([&](GstSample* sample, quint64, const QRectF& pixels) { return DrawSample(painter, sample, pixels, at); }, source, due);
}

bool TVideoRendererFilter::DrawSample(QPainter& painter, GstSample* sample, const QRectF& pixels, const QRect& at) const
{
    QRect onImage;
    if (const QImage* image = PaintedImage(painter, at, onImage))
        if (fWindowScaler.Draw(sample, pixels, *image, onImage)) return true;
    // Otherwise into a picture of the target's size in device pixels, which the painter
    // places (and clips) without scaling it again.
    const QSize device = painter.deviceTransform().mapRect(QRectF(at)).size().toSize();
    if (fScaled.size() != device) fScaled = QImage(device, QImage::Format_RGB32);
    if (fScaled.isNull() || !fCopyScaler.Draw(sample, pixels, fScaled, fScaled.rect())) return false;
    painter.drawImage(QRectF(at), fScaled);
    return true;
}

quint64 TVideoRendererFilter::DrawFrameWith(const TDraw& draw, const QRectF& source, std::chrono::steady_clock::time_point* due) const
{
    GstSample* sample = nullptr;
    quint64 number = 0;
    {
        std::lock_guard lock(fMutex);
        if (fSample) sample = gst_sample_ref(fSample);
        number = fSampleNumber;
        if (due) *due = fSampleDue;
    }
    if (!sample) return 0;
    GstVideoInfo info;
    bool drawn = false;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) {
        const QSizeF frame(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info));
        const QRectF pixels(source.x() * frame.width(), source.y() * frame.height(), source.width() * frame.width(),
                            source.height() * frame.height());
        drawn = draw(sample, number, pixels);
    }
    gst_sample_unref(sample);
    if (!drawn) return 0;
    {
        std::lock_guard lock(fMutex);
        fPaintedNumber = number;
        fLastPaint = std::chrono::steady_clock::now();
    }
    fPainted.notify_all();
    return number;
}

QImage TVideoRendererFilter::CurrentImage() const
{
    GstSample* sample = nullptr;
    {
        std::lock_guard lock(fMutex);
        if (fSample) sample = gst_sample_ref(fSample);
    }
    if (!sample) return {};
    QImage image = TFrameScaler::Whole(sample);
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
