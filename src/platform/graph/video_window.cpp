#include "platform/graph/video_window.h"

#include "platform/graph/video_gl_view.h"
#include "platform/graph/video_renderer_filter.h"

#include <QPainter>
#include <utility>

TVideoWindow::TVideoWindow(TVideoRendererFilter& renderer, QWidget* parent, TVideoOutput output)
    : TVideoWindow(renderer, parent, [output] { return output; })
{
}

TVideoWindow::TVideoWindow(TVideoRendererFilter& renderer, QWidget* parent, std::function<TVideoOutput()> choose)
    : QWidget(parent), fRenderer(renderer), fChooseOutput(std::move(choose))
{
    // The window paints every pixel itself, the letterbox included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // A frame is painted as soon as it is announced: a posted update could let the next frame
    // replace it first.
    connect(&fRenderer, &TVideoRendererFilter::frameReady, this, &TVideoWindow::DrawNewFrame);
    connect(&fRenderer, &TVideoRendererFilter::videoSizeChanged, this, &TVideoWindow::PictureChanged);
}

TVideoOutput TVideoWindow::Output()
{
    SettleOutput();
    return fGl ? TVideoOutput::Gl : TVideoOutput::Cpu;
}

void TVideoWindow::SettleOutput()
{
    if (!fChooseOutput) return;
    const TVideoOutput output = std::exchange(fChooseOutput, nullptr)();
    if (output != TVideoOutput::Gl) return;
    fGl = new TVideoGlView(*this, fRenderer);
    connect(fGl, &TVideoGlView::failed, this, &TVideoWindow::UseProcessor);
    fGl->setGeometry(rect());
    if (isVisible()) fGl->show();
}

void TVideoWindow::showEvent(QShowEvent* event)
{
    SettleOutput();
    QWidget::showEvent(event);
}

void TVideoWindow::PictureChanged()
{
    if (fGl) fGl->update();
    else update();
}

void TVideoWindow::DrawNewFrame()
{
    if (fGl) fGl->repaint();
    else repaint();
}

void TVideoWindow::UseProcessor()
{
    qWarning("video output: OpenGL cannot draw in this window; the processor draws instead");
    delete fGl;
    fGl = nullptr;
    update();
}

void TVideoWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fGl) fGl->setGeometry(rect());
    PictureChanged();
}

void TVideoWindow::SetSourceRect(const QRectF& normalised)
{
    fSource = normalised.intersected(QRectF(0, 0, 1, 1));
    if (fSource.isEmpty()) fSource = QRectF(0, 0, 1, 1);
    PictureChanged();
}

void TVideoWindow::SetOutputRect(const QRectF& normalised)
{
    fOutput = normalised.isEmpty() ? QRectF(0, 0, 1, 1) : normalised;
    PictureChanged();
}

void TVideoWindow::SetKeepAspectRatio(bool keep)
{
    fKeepAspect = keep;
    PictureChanged();
}

void TVideoWindow::SetOverlay(const QImage& overlay)
{
    if (overlay.isNull()) {
        fOverlay = {};
    } else {
        fOverlay = overlay.convertToFormat(QImage::Format_ARGB32);
        fOverlay.setAlphaChannel(overlay.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor).convertToFormat(QImage::Format_Grayscale8));
    }
    PictureChanged();
}

QRectF TVideoWindow::PictureRect() const
{
    QRectF area = rect();
    const QSize aspect = fRenderer.AspectRatio();
    if (fKeepAspect && aspect.width() > 0 && aspect.height() > 0) {
        QSizeF fitted(aspect);
        fitted.scale(area.size(), Qt::KeepAspectRatio);
        area = QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    return QRectF(area.x() + fOutput.x() * area.width(), area.y() + fOutput.y() * area.height(), fOutput.width() * area.width(),
                  fOutput.height() * area.height());
}

quint64 TVideoWindow::FramesDropped() const
{
    const quint64 arrived = fRenderer.FramesRendered() - fFramesAtFirstDraw;
    return arrived > fFramesDrawn ? arrived - fFramesDrawn : 0;
}

void TVideoWindow::CountFrame(quint64 frame, std::chrono::steady_clock::time_point due)
{
    // Painting the same frame again (an overlay changed, the window moved) draws no new frame.
    if (frame == fLastFrameDrawn) return;
    using ms = std::chrono::duration<double, std::milli>;
    const auto now = std::chrono::steady_clock::now();
    fSyncOffsets.Add(ms(now - due).count());
    // Frame times of one run of frames: a pause or a seek between two is no jitter.
    const double frameTime = ms(now - fLastFrameTime).count();
    if (frame == fLastFrameDrawn + 1 && frameTime < 1000.0) fFrameTimes.Add(frameTime);
    if (fFramesDrawn++ == 0) fFramesAtFirstDraw = frame - 1;
    fLastFrameDrawn = frame;
    fLastFrameTime = now;
}

void TVideoWindow::paintEvent(QPaintEvent*)
{
    // The OpenGL view covers the whole window.
    if (fGl) return;
    QPainter painter(this);
    // Whole pixels, so the bars meet the picture exactly.
    const QRect picture = PictureRect().toRect();
    std::chrono::steady_clock::time_point due;
    if (const quint64 frame = fRenderer.DrawFrame(painter, picture, fSource, &due)) {
        CountFrame(frame, due);
        // Only the bars around the picture; filling under it too would touch every pixel twice.
        for (const QRect& bar : QRegion(rect()).subtracted(QRegion(picture)))
            painter.fillRect(bar, Qt::black);
    } else {
        painter.fillRect(rect(), Qt::black);
    }
    if (!fOverlay.isNull()) painter.drawImage(QRectF(rect()), fOverlay);
}
