#include "platform/graph/video_window.h"

#include "platform/graph/video_renderer_filter.h"

#include <QPainter>

TVideoWindow::TVideoWindow(TVideoRendererFilter& renderer, QWidget* parent) : QWidget(parent), fRenderer(renderer)
{
    // The window paints every pixel itself, the letterbox included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    connect(&fRenderer, &TVideoRendererFilter::frameReady, this, qOverload<>(&QWidget::update));
    connect(&fRenderer, &TVideoRendererFilter::videoSizeChanged, this, qOverload<>(&QWidget::update));
}

void TVideoWindow::SetSourceRect(const QRectF& normalised)
{
    fSource = normalised.intersected(QRectF(0, 0, 1, 1));
    if (fSource.isEmpty()) fSource = QRectF(0, 0, 1, 1);
    update();
}

void TVideoWindow::SetOutputRect(const QRectF& normalised)
{
    fOutput = normalised.isEmpty() ? QRectF(0, 0, 1, 1) : normalised;
    update();
}

void TVideoWindow::SetKeepAspectRatio(bool keep)
{
    fKeepAspect = keep;
    update();
}

void TVideoWindow::SetOverlay(const QImage& overlay)
{
    if (overlay.isNull()) {
        fOverlay = {};
    } else {
        fOverlay = overlay.convertToFormat(QImage::Format_ARGB32);
        fOverlay.setAlphaChannel(overlay.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskOutColor).convertToFormat(QImage::Format_Grayscale8));
    }
    update();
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

void TVideoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fRenderer.DrawFrame(painter, PictureRect(), fSource)) {
        if (fFramesDrawn++ == 0) fFramesAtFirstDraw = fRenderer.FramesRendered() - 1;
    }
    if (!fOverlay.isNull()) painter.drawImage(QRectF(rect()), fOverlay);
}
