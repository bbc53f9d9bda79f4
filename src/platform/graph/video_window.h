#pragma once

#include "platform/graph/running_stats.h"
#include "platform/graph/video_output.h"

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <chrono>
#include <functional>

class TVideoGlView;
class TVideoRendererFilter;

// The video window: paints the renderer's newest frame. The source rectangle (normalised to
// the frame) is the part of the picture shown, for zoom and pan; the output rectangle
// (normalised to the picture area) places it, for aspect correction. With keep-aspect on, the
// picture area is the largest rectangle of the video's display aspect that fits, centred; the
// rest is black. An overlay (black is transparent) is drawn over the whole video area. With
// OpenGL output a child view draws all that; where it cannot, the window paints on the processor.
// The output is settled when the window is first shown or first asked for it, not before: an
// OpenGL view (and the driver it loads) costs memory that a player of sound alone never needs.
class TVideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(TVideoRendererFilter& renderer, QWidget* parent = nullptr, TVideoOutput output = TVideoOutput::Cpu);
    // The output given by `choose`, called once, when it is first needed.
    TVideoWindow(TVideoRendererFilter& renderer, QWidget* parent, std::function<TVideoOutput()> choose);

    // How the frames are drawn now (settling the output if it is not yet).
    TVideoOutput Output();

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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TVideoGlView;
    void PictureChanged();
    void DrawNewFrame();
    // Counts a frame painted, `due` on the screen then by the graph's clock.
    void CountFrame(quint64 frame, std::chrono::steady_clock::time_point due);
    void UseProcessor();
    void SettleOutput();

    TVideoRendererFilter& fRenderer;
    // Until the output is settled; empty after.
    std::function<TVideoOutput()> fChooseOutput;
    TVideoGlView* fGl = nullptr;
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
