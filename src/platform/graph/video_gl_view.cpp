/*
 * Draws the video window's contents through OpenGL. initializeGL sets up the frame painter, or
 * reports failure with the queued failed signal. paintGL then clears to black, maps the window's
 * picture rectangle to device pixels and asks the renderer to draw its current frame through a
 * callback. When the GL painter cannot draw a sample, the callback falls back to a QPainter, and
 * the overlay image is drawn over the whole view.
 */
#include "platform/graph/video_gl_view.h"

#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QPainter>
#include <optional>

TVideoGlView::TVideoGlView(TVideoWindow& window, TVideoRendererFilter& renderer)
    : QOpenGLWidget(&window), fWindow(window), fRenderer(renderer)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

TVideoGlView::~TVideoGlView() { Release(); }

// The textures and programs go with their context, while it can still be made current.
void TVideoGlView::Release()
{
    // fReady makes Release run only once, whether it is reached from aboutToBeDestroyed or from
    // the destructor.
    if (!fReady) return;
    fReady = false;
    makeCurrent();
    fPainter.Release();
    doneCurrent();
}

void TVideoGlView::initializeGL()
{
    fReady = context() && context()->isValid() && fPainter.Initialize();
    if (!fReady) {
        // Queued, so failed is delivered from the event loop after initializeGL has returned.
        QMetaObject::invokeMethod(this, &TVideoGlView::failed, Qt::QueuedConnection);
        return;
    }
    // A view moved to another window gets a new context and is initialised again.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TVideoGlView::Release, Qt::UniqueConnection);
}

void TVideoGlView::paintGL()
{
    QOpenGLFunctions& gl = *context()->functions();
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    if (!fReady) return;
    // Whole pixels, so the bars meet the picture exactly.
    const QRect picture = fWindow.PictureRect().toRect();
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 1.5, a picture at (10, 20) sized 640x360 maps to (15, 30) sized 960x540 in
    // device pixels.
    const QRect device(QPoint(qRound(picture.x() * ratio), qRound(picture.y() * ratio)), (QSizeF(picture.size()) * ratio).toSize());
    const QSize framebuffer = (QSizeF(size()) * ratio).toSize();
    // Created only when needed, either for the processor fallback or for the overlay, and shared
    // between the two.
    std::optional<QPainter> painter;
    std::chrono::steady_clock::time_point due;
    const quint64 frame = fRenderer.DrawFrameWith(
        [&](GstSample* sample, quint64 number, const QRectF& pixels) {
            if (fPainter.Draw(sample, number, pixels, device, defaultFramebufferObject(), framebuffer)) return true;
            painter.emplace(this);
            return fRenderer.DrawSample(*painter, sample, pixels, picture);
        },
        fWindow.SourceRect(), &due);
    // A returned number of 0 means no frame was drawn, so nothing is counted. `due` is filled by
    // DrawFrameWith.
    if (frame) fWindow.CountFrame(frame, due);
    if (fWindow.fOverlay.isNull()) return;
    if (!painter) painter.emplace(this);
    painter->drawImage(QRectF(rect()), fWindow.fOverlay);
}
