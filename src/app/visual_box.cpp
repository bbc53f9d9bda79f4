#include "app/visual_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kFrameBorder(10, 43, 66);
const QColor kIdleTitle(13, 63, 129);
} // namespace

TVisualBox::TVisualBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbVisual"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVisualBox::SetFrame(const QImage& frame)
{
    fFrame = frame;
    update();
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    font.setPointSize(qMax(1, height() / 5));
    painter.setFont(font);
    painter.setPen(kIdleTitle);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Ondarix"));
}
