#include "app/peak_meter_bar.h"

#include <QPainter>

namespace {
const QColor kBar(0, 132, 231);
constexpr int kBlock = 2;
constexpr int kGap = 1;
} // namespace

TPeakMeterBar::TPeakMeterBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TPeakMeterBar::SetPosition(int position)
{
    position = qBound(0, position, 100);
    if (position == fPosition) return;
    fPosition = position;
    update();
}

void TPeakMeterBar::SetBackgroundColor(const QColor& color)
{
    fBackground = color;
    update();
}

void TPeakMeterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fBackground);
    // Unlit blocks are a faint trace of the bar so the meter reads as a scale when silent.
    QColor unlit = kBar;
    unlit.setAlpha(38);
    const int inner = width() - 2;
    const int litWidth = inner * fPosition / 100;
    for (int x = 1; x + kBlock <= width() - 1; x += kBlock + kGap)
        painter.fillRect(x, 2, kBlock, height() - 4, x - 1 + kBlock <= litWidth ? kBar : unlit);
}
