#pragma once

#include "platform/graph/graph_filter.h"
#include "platform/graph/video_processor.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <mutex>
#include <optional>

class QPainter;

// The video window's renderer. It stays in the graph for the program's whole life; a connected
// input means the open medium has video. Frames arrive on a streaming thread and only the
// newest is kept; the UI thread is told once per new frame (never queued more than once).
class TVideoRendererFilter : public QObject, public TGraphFilter {
    Q_OBJECT
public:
    TVideoRendererFilter();
    ~TVideoRendererFilter() override;

    bool HasConnectedInput() const;
    // The picture's size as decoded, and its display aspect ratio (for 720x576 16:9, 16 and 9).
    QSize NativeSize() const;
    QSize AspectRatio() const;
    // The newest frame, or a null image before the first one.
    QImage CurrentImage() const;
    // Draws the part `source` (normalised to the frame) of the newest frame into `target`,
    // without copying the frame. False when there is no frame yet.
    bool DrawFrame(QPainter& painter, const QRectF& target, const QRectF& source) const;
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
    static GstFlowReturn Pull(GstElement* sink, const char* action, gpointer self);
    void TakeSample(GstSample* sample);

    GstElement* fSink = nullptr;
    std::optional<TVideoProcessor> fProcessor;
    mutable std::mutex fMutex;
    GstSample* fSample = nullptr; // guarded by fMutex
    QSize fNativeSize;             // guarded by fMutex
    QSize fAspect;                 // guarded by fMutex
    std::atomic<bool> fPaintPending{false};
    std::atomic<quint64> fFramesRendered{0};
};
