/*
 * Draws an hours-minutes-seconds value as seven-segment digits on black. SetValue stores the
 * integer and asks for a repaint only when it changes. paintEvent formats the value through
 * DisplayText and walks the text left to right: each digit advances a full cell, each colon a
 * third of one. Every segment of a digit is painted, with unlit ones in a faint colour so their
 * outlines stay visible. ValueOfMilliseconds packs a millisecond count into the same integer form.
 */
#include "app/led_label.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

const QColor kLit(69, 197, 229);
// The lit colour at alpha 28 of 255, so unlit segments show only as a faint shadow.
const QColor kUnlit(69, 197, 229, 28);

// Segments a to g of a seven-segment digit, lit per digit.
constexpr std::array<quint8, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// One segment as a slanted hexagon in a digit cell of width w and height h.
QPainterPath Segment(int index, qreal w, qreal h, qreal t)
{
    const qreal mid = h / 2;
    // A hexagon of thickness t centred on y; its pointed ends are inset by 0.6 t, so it does not
    // touch the vertical segments.
    const auto horizontal = [&](qreal y) {
        QPainterPath p;
        p.moveTo(t * 0.6, y);
        p.lineTo(t * 1.1, y - t / 2);
        p.lineTo(w - t * 1.1, y - t / 2);
        p.lineTo(w - t * 0.6, y);
        p.lineTo(w - t * 1.1, y + t / 2);
        p.lineTo(t * 1.1, y + t / 2);
        p.closeSubpath();
        return p;
    };
    const auto vertical = [&](qreal x, qreal y0, qreal y1) {
        QPainterPath p;
        p.moveTo(x, y0 + t * 0.6);
        p.lineTo(x + t / 2, y0 + t * 1.1);
        p.lineTo(x + t / 2, y1 - t * 1.1);
        p.lineTo(x, y1 - t * 0.6);
        p.lineTo(x - t / 2, y1 - t * 1.1);
        p.lineTo(x - t / 2, y0 + t * 1.1);
        p.closeSubpath();
        return p;
    };
    // Index 0 is the top segment, 1 and 2 the upper and lower right, 3 the bottom, 4 and 5 the
    // lower and upper left, and 6 the middle. Bit s of a digit's mask lights index s.
    switch (index) {
    case 0: return horizontal(t / 2);
    case 1: return vertical(w - t / 2, 0, mid);
    case 2: return vertical(w - t / 2, mid, h);
    case 3: return horizontal(h - t / 2);
    case 4: return vertical(t / 2, mid, h);
    case 5: return vertical(t / 2, 0, mid);
    default: return horizontal(mid);
    }
}

} // namespace

TLedLabel::TLedLabel(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle black, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLedLabel::SetValue(int value)
{
    if (value == fValue) return;
    fValue = value;
    update();
}

QString TLedLabel::DisplayText() const
{
    // Negative values show as zero. The value is padded to at least six digits, and larger values
    // keep their extra leading digits.
    const QString digits = QStringLiteral("%1").arg(qMax(fValue, 0), 6, 10, QLatin1Char('0'));
    const qsizetype n = digits.size();
    // 12345 gives "012345" and then "01:23:45". 1234567 gives "123:45:67", because the hours take
    // everything before the last four digits.
    return digits.left(n - 4) + u':' + digits.mid(n - 4, 2) + u':' + digits.right(2);
}

int TLedLabel::ValueOfMilliseconds(quint32 milliseconds)
{
    const quint32 hours = milliseconds / 3600000;
    const quint32 minutes = milliseconds % 3600000 / 60000;
    const quint32 seconds = milliseconds % 3600000 % 60000 / 1000;
    // 3723500 ms gives 1 hour, 2 minutes and 3 seconds, which is 10203.
    return static_cast<int>(hours * 10000 + minutes * 100 + seconds);
}

void TLedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString text = DisplayText();
    // A colon takes a third of a digit's cell; the text is fitted to the height, then the width.
    const qreal cells = text.count(u':') / 3.0 + (text.size() - text.count(u':'));
    const qreal digitHeight = height() - 4.0;
    // "00:00:00" is 6 digits plus two thirds, 6.67 cells. The cell is the smaller of 0.62 of the
    // digit height and the width shared among those cells.
    const qreal cell = qMin(digitHeight * 0.62, (width() - 2.0) / cells);
    const qreal digitWidth = cell * 0.82;
    const qreal thickness = qMax(1.4, cell * 0.17);
    qreal x = (width() - cells * cell) / 2.0;
    const qreal y = (height() - digitHeight) / 2.0;
    for (const QChar ch : text) {
        if (ch == u':') {
            const qreal cx = x + cell / 6.0;
            for (const qreal cy : {y + digitHeight * 0.3, y + digitHeight * 0.72}) painter.fillRect(QRectF(cx - thickness / 2, cy - thickness / 2, thickness, thickness), kLit);
            x += cell / 3.0;
            continue;
        }
        // DisplayText yields only digits and colons, and colons were handled above, so digitValue
        // is 0 to 9.
        const quint8 lit = kDigitSegments[ch.digitValue()];
        painter.save();
        painter.translate(x + (cell - digitWidth) / 2.0, y);
        for (int s = 0; s < 7; ++s) painter.fillPath(Segment(s, digitWidth, digitHeight, thickness), (lit >> s) & 1 ? kLit : kUnlit);
        painter.restore();
        x += cell;
    }
}
