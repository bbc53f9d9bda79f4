/*
 * Paints the video area's logo. While no cover is set it draws a vector mark with the name in a
 * kNaturalSize coordinate space; otherwise it draws the cover image set by SetCover. Each paint
 * chooses between the two.
 */
#include "app/logo_picture.h"

#include <QPainter>
#include <QPainterPath>

TLogoPicture::TLogoPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageLogo"));
}

void TLogoPicture::SetCover(const QImage& cover)
{
    fCover = cover;
    update();
}

void TLogoPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!fCover.isNull()) {
        // Centred, proportional, never larger than it is.
        const QSize shown = fCover.size().boundedTo(size()).expandedTo(QSize(1, 1));
        const QSize fitted = fCover.size().scaled(shown, Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), fCover);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The scale is capped at 1, so the mark only ever shrinks. In a 118×76 widget the scale is
    // 0.5, and the 118×38 result is offset by (0, 19).
    const qreal scale = qMin(1.0, qMin(width() / qreal(kNaturalSize.width()), height() / qreal(kNaturalSize.height())));
    painter.translate((width() - kNaturalSize.width() * scale) / 2, (height() - kNaturalSize.height() * scale) / 2);
    painter.scale(scale, scale);

    // The mark: a disc in the display's blue with a play sign cut into it and a sound wave.
    const QRectF disc(4, 6, 64, 64);
    // The focal point sits up and left of the centre, which puts the bright highlight there.
    QRadialGradient glow(disc.center(), 40, disc.topLeft() + QPointF(18, 14));
    glow.setColorAt(0, QColor(120, 220, 245));
    glow.setColorAt(0.6, QColor(40, 140, 215));
    glow.setColorAt(1, QColor(12, 60, 120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(disc);
    QPainterPath play;
    play.moveTo(28, 23);
    play.lineTo(52, 38);
    play.lineTo(28, 53);
    play.closeSubpath();
    painter.fillPath(play, QColor(8, 20, 36));
    painter.setPen(QPen(QColor(69, 197, 229, 150), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc runs from −40° to +40°, on the right side of
    // the disc.
    painter.drawArc(QRectF(-6, -4, 84, 84), -40 * 16, 80 * 16);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(34);
    name.setWeight(QFont::DemiBold);
    name.setLetterSpacing(QFont::PercentageSpacing, 96);
    painter.setFont(name);
    painter.setPen(QColor(224, 230, 238));
    // Text rectangles are in the natural coordinate space, so the name scales with the mark.
    painter.drawText(QRectF(86, 10, 150, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ondarix"));
    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(11);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    painter.setFont(tagline);
    painter.setPen(QColor(69, 197, 229, 200));
    painter.drawText(QRectF(88, 50, 150, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MEDIA PLAYER"));
}
