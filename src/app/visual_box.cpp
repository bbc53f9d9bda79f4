#include "app/visual_box.h"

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

void TVisualBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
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
