/*
 * Draws a rounded horizontal gauge whose filled part shows `position / maximum`. Setters clamp
 * their values and repaint, and emit `changed` only on a real change. A position change also posts
 * an accessibility value event, which the slider interface installed in the constructor reports.
 */
#include "app/gauge_bar.h"

#include "app/gauge_bar_accessible.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

TGaugeBar::TGaugeBar(QWidget* parent) : QWidget(parent)
{
    InstallGaugeBarAccessibility();
    setCursor(Qt::PointingHandCursor);
}

void TGaugeBar::SetMaximum(int maximum)
{
    const int before = fMaximum;
    // The maximum stays at least 1, so the paint's division never divides by zero; a position
    // above the new maximum is pulled down to it.
    fMaximum = qMax(maximum, 1);
    fPosition = qMin(fPosition, fMaximum);
    // The display sets both on every tick: only a change repaints.
    if (fMaximum == before) return;
    update();
    emit changed();
}

void TGaugeBar::SetPosition(int position)
{
    const int before = fPosition;
    // The position is clamped to 0..maximum. With a maximum of 100, both 150 and 100 become 100,
    // and the second call changes nothing.
    fPosition = qBound(0, position, fMaximum);
    if (fPosition == before) return;
    update();
    emit changed();
    // Screen readers hear the new value only while an accessibility client is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, fPosition);
        QAccessible::updateAccessibility(&event);
    }
}

void TGaugeBar::SetColors(const QColor& groove, const QColor& fill)
{
    fGroove = groove;
    fFill = fill;
    update();
}

void TGaugeBar::changeEvent(QEvent* event)
{
    // The fill disappears while disabled, so enabling or disabling needs a repaint.
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

void TGaugeBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset puts the one-pixel outline on pixel centres.
    const QRectF groove = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height gives fully rounded ends.
    const qreal radius = groove.height() / 2;
    painter.setPen(fGroove.darker(130));
    painter.setBrush(fGroove);
    painter.drawRoundedRect(groove, radius, radius);
    // A disabled gauge, or one at position 0, shows only the groove.
    if (!isEnabled() || fPosition == 0) return;
    QRectF filled = groove;
    // Width scales in floating point. A 200-pixel groove at position 25 of 100 fills 50 pixels.
    filled.setWidth(groove.width() * fPosition / fMaximum);
    QLinearGradient shade(filled.topLeft(), filled.bottomLeft());
    shade.setColorAt(0, fFill.lighter(135));
    shade.setColorAt(1, fFill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(filled, radius, radius);
}
