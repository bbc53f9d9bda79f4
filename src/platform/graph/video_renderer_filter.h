#pragma once

#include "platform/graph/frame_scaler.h"
#include "platform/graph/graph_filter.h"
#include "platform/graph/video_processor.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class QPainter;

// The video window's renderer. It stays in the graph for the program's whole life; a connected
// input means the open medium has video. Frames arrive on a streaming thread and only the
// newest is kept; the UI thread is told once per new frame (never queued more than once). A
// frame not painted yet is replaced only when the painting is late by over half a frame.
// Frames arrive as decoded and are scaled and converted to RGB in one pass only as they are
// painted, straight into the window's pixels where it can be: that is where the cost of drawing
// video lies. Snapshots take the newest frame at its own size.
class TVideoRendererFilter : public QObject, public TGraphFilter {
    Q_OBJECT
public:
    TVideoRendererFilter();
    ~TVideoRendererFilter() override;

    bool HasConnectedInput() const;
    // The picture's size as decoded, and its display aspect ratio (for 720x576 16:9, 16 and 9).
    QSize NativeSize() const;
    QSize AspectRatio() const;
    // The newest frame at its decoded size, or a null image before the first one.
    QImage CurrentImage() const;
    // The size of the newest frame as it arrived for painting.
    QSize ArrivedFrameSize() const;
    // Draws the part `source` (normalised to the frame) of the newest frame into `target`,
    // scaled smoothly to it.
    // Returns the frame's number (its count among the frames rendered), 0 when nothing was drawn;
    // `due` receives the moment the frame was due on the screen by the graph's clock.
    quint64 DrawFrame(QPainter& painter, const QRectF& target, const QRectF& source,
                      std::chrono::steady_clock::time_point* due = nullptr) const;
    // The same with the drawing done by `draw`, given the newest frame, its number and the part
    // in frame pixels; it returns whether it drew.
    using TDraw = std::function<bool(GstSample* sample, quint64 number, const QRectF& pixels)>;
    quint64 DrawFrameWith(const TDraw& draw, const QRectF& source, std::chrono::steady_clock::time_point* due = nullptr) const;
    // The part `pixels` (frame pixels) of `sample`'s frame scaled smoothly into `target`.
    bool DrawSample(QPainter& painter, GstSample* sample, const QRectF& pixels, const QRect& target) const;
    TVideoProcessor& Processor() { return *fProcessor; }
    quint64 FramesRendered() const { return fFramesRendered.load(); }
    // Forgets the frame and the size of the previous medium.
    void Reset();

signals:
    // UI thread: a new frame is ready to paint.
    void frameReady();
    // UI thread: the native size or aspect ratio changed.
    void videoSizeChanged();

private:
    static GstFlowReturn NewSample(GstElement* sink, gpointer self);
    static GstFlowReturn NewPreroll(GstElement* sink, gpointer self);
    // `playing`: a sample of a running graph, not the frame a paused one shows.
    static GstFlowReturn Pull(GstElement* sink, bool playing, gpointer self);
    // `lateness`: how far the graph's clock had passed the frame's time when it arrived.
    void TakeSample(GstSample* sample, bool playing, std::chrono::nanoseconds lateness);
    void TakeFormat(GstCaps* caps);

    GstElement* fSink = nullptr;
    std::optional<TVideoProcessor> fProcessor;
    mutable std::mutex fMutex;
    GstSample* fSample = nullptr;  // guarded by fMutex
    quint64 fSampleNumber = 0;     // guarded by fMutex
    std::chrono::steady_clock::time_point fSampleDue;            // guarded by fMutex
    mutable quint64 fPaintedNumber = 0;                          // guarded by fMutex
    mutable std::chrono::steady_clock::time_point fLastPaint;    // guarded by fMutex
    mutable std::condition_variable fPainted;
    // Painting, on the UI thread.
    mutable TFrameScaler fWindowScaler;
    mutable TFrameScaler fCopyScaler;
    mutable QImage fScaled;
    QSize fNativeSize;             // guarded by fMutex
    QSize fAspect;                 // guarded by fMutex
    std::atomic<bool> fPaintPending{false};
    std::atomic<quint64> fFramesRendered{0};
};
