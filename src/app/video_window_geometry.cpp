/*
 * Computes where the main window goes for a video. It derives the client size from the picture
 * height and the display aspect, centres the frame-grown window on a screen and pushes it into the
 * work area. WindowFrame gives the margins that link the client and outer rectangles, and
 * AspectAdjustment gives the band correction for 4:3 pictures 704 pixels wide.
 */
#include "app/video_window_geometry.h"

#include <QWidget>

namespace {
// a x b / c rounded to the nearest integer, in 64 bits so large pictures cannot overflow.
int MulDiv(int a, int b, int c) { return int((qint64(a) * b + c / 2) / c); }
} // namespace

QSize VideoClientSize(QSize nativeSize, QSize aspect, int panelHeight)
{
    const int height = nativeSize.height();
    // The width is scaled to the aspect and rounded: height 576 at 16:9 gives (9216 + 4) / 9 =
    // 1024. A zero or negative aspect part keeps the native width.
    const int width = aspect.width() > 0 && aspect.height() > 0 ? MulDiv(height, aspect.width(), aspect.height()) : nativeSize.width();
    return {width, height + panelHeight};
}

QPoint CentredTopLeft(const QRect& screen, QSize window)
{
    const int freeX = screen.width() - window.width();
    const int freeY = screen.height() - window.height();
    // Here 101 free pixels put 51 to the left of the window and 50 to the right. A window larger
    // than the screen gets negative free space and sticks out on both sides.
    return {screen.left() + freeX - freeX / 2, screen.top() + freeY - freeY / 2};
}

QRect FitToWorkArea(const QRect& window, const QRect& workArea)
{
    if (workArea.width() < window.width() || workArea.height() < window.height()) return workArea;
    QRect fitted = window;
    if (fitted.left() < workArea.left()) fitted.moveLeft(workArea.left());
    if (fitted.top() < workArea.top()) fitted.moveTop(workArea.top());
    // Once the size fits, these later moves cannot push the left or top edge out again.
    if (fitted.right() > workArea.right()) fitted.moveRight(workArea.right());
    if (fitted.bottom() > workArea.bottom()) fitted.moveBottom(workArea.bottom());
    return fitted;
}

QRect VideoWindowClient(QSize client, const QMargins& frame, const QRect& screen, const QRect& workArea)
{
    const QSize framed = client.grownBy(frame);
    return FitToWorkArea(QRect(CentredTopLeft(screen, framed), framed), workArea).marginsRemoved(frame);
}

QMargins WindowFrame(const QWidget& widget)
{
    const QRect outer = widget.frameGeometry();
    const QRect inner = widget.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

TAspectAdjustment AspectAdjustment(QSize nativeSize, QSize aspect, bool apply)
{
    // The aspect arrives reduced (704x576 at 12:11 pixels reads 4:3).
    const bool fourByThree = aspect.height() > 0 && qint64(aspect.width()) * 3 == qint64(aspect.height()) * 4;
    // Only a picture exactly 704 pixels wide qualifies. The cross-multiplied test also accepts
    // unreduced pairs such as 8:6.
    if (!apply || !fourByThree || nativeSize.width() != 704) return {};
    // t is about 0.1246, so the band runs from 0.1246 to 0.8754, about 0.75 of the height.
    const double t = (1.0 - 299.0 / 405.0) / 2.1;
    return {QRectF(0.0, t, 1.0, 1.0 - 2.0 * t), true};
}
