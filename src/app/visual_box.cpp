/*
 * A widget that paints the image it was last given, scaled to its rectangle, or an idle title card
 * when it has none, and emits clicked on a left press; SetFrame repaints only the band of rows
 * that changed.
 */
#include "app/visual_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <cstring>

namespace {
const QColor kFrameBorder(10, 43, 66);
const QColor kIdleTitle(13, 63, 129);
} // namespace

TVisualBox::TVisualBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbVisual"));
    // Both branches of paintEvent cover the whole rectangle, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVisualBox::SetFrame(const QImage& frame)
{
    // Only the rows that differ from the frame shown are painted again: none while the bars rest.
    const QImage shown = fFrame;
    // Implicit sharing keeps the shown image alive after fFrame is replaced. Comparing rows only
    // holds when both images have the same layout and map one to one onto the widget's pixels.
    const bool comparable = !frame.isNull() && !shown.isNull() && frame.format() == shown.format() && frame.size() == shown.size() &&
                            frame.size() == size();
    fFrame = frame;
    if (!comparable) return update();
    int top = 0;
    int bottom = frame.height() - 1;
    // The pixels of a row, not the padding after them.
    const auto rowBytes = std::size_t(frame.width()) * std::size_t(frame.depth()) / 8;
    const auto rowDiffers = [&](int y) { return std::memcmp(frame.constScanLine(y), shown.constScanLine(y), rowBytes) != 0; };
    while (top <= bottom && !rowDiffers(top)) ++top;
    while (bottom >= top && !rowDiffers(bottom)) --bottom;
    // An identical frame leaves top past bottom, and nothing is repainted.
    if (top <= bottom) update(0, top, width(), bottom - top + 1);
}

void TVisualBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
}

void TVisualBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!fFrame.isNull()) {
        painter.drawImage(rect(), fFrame);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    painter.setPen(kFrameBorder);
    // Shrunk by one pixel so the right and bottom border lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    font.setPointSize(qMax(1, height() / 5));
    painter.setFont(font);
    painter.setPen(kIdleTitle);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Ondarix"));
}
