#pragma once

#include "platform/graph/running_stats.h"

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <chrono>

class TVideoRendererFilter;

// The video window: paints the renderer's newest frame. The source rectangle (normalised to
// the frame) is the part of the picture shown, for zoom and pan; the output rectangle
// (normalised to the picture area) places it, for aspect correction. With keep-aspect on, the
// picture area is the largest rectangle of the video's display aspect that fits, centred; the
// rest is black. An overlay (black is transparent) is drawn over the whole video area.
class TVideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(TVideoRendererFilter& renderer, QWidget* parent = nullptr);

    void SetSourceRect(const QRectF& normalised);
    QRectF SourceRect() const { return fSource; }
    void SetOutputRect(const QRectF& normalised);
    QRectF OutputRect() const { return fOutput; }
    void SetKeepAspectRatio(bool keep);
    bool KeepAspectRatio() const { return fKeepAspect; }
    void SetFullScreen(bool fullScreen) { fFullScreen = fullScreen; }
    bool FullScreen() const { return fFullScreen; }
    // A null image removes the overlay.
    void SetOverlay(const QImage& overlay);

    // Where the picture lands in the window, in widget pixels.
    QRectF PictureRect() const;

    // Rendering statistics: frames painted, and frames that arrived but were replaced by a
    // newer one before they could be painted.
    quint64 FramesDrawn() const { return fFramesDrawn; }
    quint64 FramesDropped() const;
    // How late frames reached the screen after the moment the graph's clock gave them, and how
    // evenly new frames followed each other (milliseconds).
    double SyncOffsetAverage() const { return fSyncOffsets.Mean(); }
    double SyncOffsetDeviation() const { return fSyncOffsets.StdDev(); }
    double FrameTimeJitter() const { return fFrameTimes.StdDev(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PictureChanged();

    TVideoRendererFilter& fRenderer;
    QRectF fSource{0, 0, 1, 1};
    QRectF fOutput{0, 0, 1, 1};
    bool fKeepAspect = true;
    bool fFullScreen = false;
    QImage fOverlay;
    quint64 fFramesDrawn = 0;
    quint64 fFramesAtFirstDraw = 0;
    quint64 fLastFrameDrawn = 0;
    std::chrono::steady_clock::time_point fLastFrameTime;
    TRunningStats fSyncOffsets;
    TRunningStats fFrameTimes;
};
