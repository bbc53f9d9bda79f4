/*
 * Draws and drives a one-line marquee widget. A frame timer calls TimerTick, which starts
 * TMarqueeMotion on its first tick and steps it after that; paintEvent draws the part and the x
 * position that the motion reports. Widths and laid-out texts are cached by string, and the last
 * moving part is kept as an image; ForgetLayouts drops all three when the text or the font
 * changes. UpdateTimer alone decides whether the timer runs, and it is called after every change
 * of activity, hold, enablement, visibility or text. fStarted is cleared when the text, style,
 * font or size changes, so the next tick restarts the motion at the current line width.
 */
#include "app/marquee.h"

#include "platform/store/local_name.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

// The motion measures through Width, so its steps use this widget's font and share the width
// cache.
TMarquee::TMarquee(QWidget* parent) : QWidget(parent), fMotion([this](const QString& s) { return Width(s); })
{
    resize(217, 21);
    // Opaque painting is allowed because paintEvent fills the whole rect with fColor before
    // drawing anything.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fTimer.setInterval(fScrollDelay);
    connect(&fTimer, &TFrameTimer::timeout, this, &TMarquee::TimerTick);
    // A screen reader reads the line that scrolls past as the control's name.
    setAccessibleDescription(tr("Now playing"));
}

namespace {
// Enough for every part of a long title in both directions; a text that runs on endlessly
// starts again from an empty cache.
constexpr qsizetype kMaxCachedParts = 4096;
} // namespace

int TMarquee::Width(const QString& s) const
{
    if (const auto found = fWidths.constFind(s); found != fWidths.cend()) return *found;
    // On reaching the limit the cache is emptied rather than trimmed, so it never holds more than
    // kMaxCachedParts entries.
    if (fWidths.size() >= kMaxCachedParts) fWidths.clear();
    const int width = fontMetrics().horizontalAdvance(s);
    fWidths.insert(s, width);
    return width;
}

const QStaticText& TMarquee::Laid(const QString& s)
{
    if (const auto found = fLayouts.constFind(s); found != fLayouts.cend()) return *found;
    if (fLayouts.size() >= kMaxCachedParts) fLayouts.clear();
    QStaticText laid(s);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    // Preparing with an identity transform and the current font lays the text out now, so drawing
    // it needs no layout work; after a font change this cache must be cleared, which changeEvent
    // does through ForgetLayouts.
    laid.prepare(QTransform(), font());
    return *fLayouts.insert(s, laid);
}

void TMarquee::ForgetLayouts()
{
    fWidths.clear();
    fLayouts.clear();
    fPictured = {};
}

const QImage& TMarquee::PartPicture(const QString& part, const QRect& line, int& margin)
{
    margin = line.height();
    const qreal ratio = devicePixelRatioF();
    const QColor pen = palette().color(QPalette::WindowText);
    // Size in device pixels: e.g. a part 100 px wide on a 21-px line at ratio 2 gives (100 +
    // 2·21)·2 by 21·2, that is 284 by 42.
    const QSize size = QSize(Width(part) + 2 * margin, line.height()) * ratio;
    QImage& picture = fPictured.picture;
    // The picture is reused only while the part, background, pen, size and pixel ratio all match
    // what it was drawn with.
    if (part == fPictured.part && fColor == fPictured.color && pen == fPictured.pen && picture.size() == size &&
        picture.devicePixelRatio() == ratio)
        return picture;
    fPictured = {part, fColor, pen, QImage(size, QImage::Format_RGB32)};
    picture.setDevicePixelRatio(ratio);
    picture.fill(fColor);
    QPainter painter(&picture);
    painter.setFont(font());
    painter.setPen(pen);
    // The text sits margin pixels in from the left, so glyphs that overhang their advance stay
    // inside the image; y puts it where LineY would, measured from the line's top.
    painter.drawStaticText(margin, LineY() - line.top(), Laid(part));
    return picture;
}

QString TMarquee::ControlCodeRefusal() { return tr("You cannot enter characters which are control codes themselves!"); }

QString TMarquee::Cleaned(const QString& text) const
{
    if (!fStripControlCodes) return text;
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar ch : text) {
        // Characters below 32 are control codes: each becomes fNewControlCode, or is dropped when
        // that is code 0; e.g. "a\tb" with a space as the replacement gives "a b".
        if (ch.unicode() >= 32) cleaned += ch;
        else if (fNewControlCode.unicode() != 0) cleaned += fNewControlCode;
    }
    return cleaned;
}

void TMarquee::SetScrollText(const QString& text)
{
    // A title may be a file name whose bytes are not all text.
    const QString cleaned = Cleaned(ReadableName(text));
    // The comparison is with the cleaned text, so setting the same title again leaves the running
    // animation where it is.
    if (cleaned == fText) return;
    fTimer.stop();
    fStarted = false;
    fText = cleaned;
    setAccessibleName(fText);
    ForgetLayouts();
    AdjustHeight();
    UpdateTimer();
    update();
}

void TMarquee::SetActive(bool active)
{
    if (active == fActive) return;
    fActive = active;
    UpdateTimer();
}

void TMarquee::SetHeld(bool held)
{
    if (held == fHeld) return;
    fHeld = held;
    UpdateTimer();
}

void TMarquee::UpdateTimer()
{
    // E.g. held while playing: runnable stays true, the timer stops and fStarted stays set, so
    // paintEvent goes on drawing the motion's last part. Hidden instead: fStarted clears and the
    // still text is drawn.
    const bool runnable = fActive && isEnabled() && fShown && !fText.isEmpty();
    if (runnable && !fHeld) {
        if (!fTimer.isActive()) fTimer.start(fScrollDelay);
        return;
    }
    fTimer.stop();
    // Only a hold keeps the line where it is.
    if (runnable || !fStarted) return;
    fStarted = false;
    update();
}

void TMarquee::SetAutoCenter(bool center)
{
    fAutoCenter = center;
    update();
}

void TMarquee::SetAutoSizeHeight(bool autoSize)
{
    fAutoSizeHeight = autoSize;
    AdjustHeight();
}

void TMarquee::SetBorderStyle(TBorderStyle style)
{
    fBorderStyle = style;
    update();
}

void TMarquee::SetColor(const QColor& color)
{
    fColor = color;
    update();
}

bool TMarquee::SetNewControlCode(QChar code)
{
    if (code.unicode() >= 1 && code.unicode() <= 31) return false;
    fNewControlCode = code;
    return true;
}

// Out-of-range amounts are clamped: 0 becomes 1 and 50 becomes 20.
void TMarquee::SetScrollAmount(int pixels) { fScrollAmount = qBound(1, pixels, 20); }

void TMarquee::SetScrollDelay(int milliseconds)
{
    fScrollDelay = qMax(1, milliseconds);
    fTimer.setInterval(fScrollDelay);
}

void TMarquee::SetScrollStyle(TScrollStyle style)
{
    if (style == fScrollStyle) return;
    fScrollStyle = style;
    // Clearing fStarted makes the next tick start the motion again in the new style.
    fStarted = false;
    update();
}

void TMarquee::SetStripControlCodes(bool strip)
{
    fStripControlCodes = strip;
    // Turning stripping on cleans the current text at once; turning it off does not bring back
    // characters already removed from fText.
    if (strip) SetScrollText(fText);
}

// The motion's part is returned as long as the animation is started, and that includes while it is
// held.
QString TMarquee::CurrentOutput() const { return fStarted ? fMotion.Part() : QString(); }

void TMarquee::AdjustHeight()
{
    if (!fAutoSizeHeight) return;
    // A line's height in this font, whatever the text (an empty text measures as "Xg" would).
    setFixedHeight(fontMetrics().height() + 2 + (fBorderStyle == TBorderStyle::bsSingle ? 2 : 0));
}

QRect TMarquee::LineRect() const
{
    // A single border is drawn as a sunken one-pixel edge inside the control.
    return fBorderStyle == TBorderStyle::bsSingle ? rect().adjusted(1, 1, -1, -1) : rect();
}

int TMarquee::LineY() const
{
    const QRect line = LineRect();
    return line.top() + (fAutoCenter ? (line.height() - fontMetrics().height()) / 2 : 0);
}

void TMarquee::TimerTick()
{
    // fInTick refuses a tick that arrives while another is running, and a tick that arrives after
    // the timer stopped is ignored, so a stop takes effect at once.
    if (fInTick || !fTimer.isActive()) return;
    fInTick = true;
    if (!fStarted) {
        // The motion starts here rather than when the text is set, so it takes the line width in
        // force at the first tick.
        fMotion.Start(fScrollStyle, fText, LineRect().width());
        fStarted = true;
    }
    fMotion.Step(fScrollAmount);
    // Painted with whatever else moves at this instant, in one frame.
    update();
    fInTick = false;
}

void TMarquee::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fColor);
    const QRect line = LineRect();
    if (fBorderStyle == TBorderStyle::bsSingle) {
        // The top and left edges are drawn darker and the bottom and right lighter.
        painter.setPen(fColor.darker(160));
        painter.drawLine(rect().topLeft(), rect().topRight());
        painter.drawLine(rect().topLeft(), rect().bottomLeft());
        painter.setPen(fColor.lighter(130));
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
        painter.drawLine(rect().topRight(), rect().bottomRight());
    }
    // Clipping to the line keeps a part that overhangs either end off the border.
    painter.setClipRect(line);
    painter.setPen(palette().color(QPalette::WindowText));
    if (fStarted) {
        if (!fMotion.Part().isEmpty()) {
            int margin = 0;
            const QImage& picture = PartPicture(fMotion.Part(), line, margin);
            // The image begins margin pixels left of the motion's X, so the text inside it lands
            // exactly at X.
            painter.drawImage(QPoint(line.left() + fMotion.X() - margin, line.top()), picture);
        }
        return;
    }
    // Still: as much of the text as reaches the right edge, centred.
    QString part;
    // Characters are added until the part reaches the line width, so the last one may be clipped;
    // e.g. on a 215-px line with 20-px characters the part stops at 11 characters (220 px) and is
    // drawn from x −2.
    for (qsizetype i = 0; i < fText.size() && Width(part) < line.width(); ++i) part += fText.at(i);
    if (!part.isEmpty()) painter.drawStaticText(line.left() + (line.width() - Width(part)) / 2, LineY(), Laid(part));
}

void TMarquee::changeEvent(QEvent* event)
{
    // Disabling stops the timer through UpdateTimer; enabling may start it again.
    if (event->type() == QEvent::EnabledChange) UpdateTimer();
    if (event->type() == QEvent::FontChange) {
        // A new font makes every cached width, layout and picture wrong, along with the height and
        // the motion's current layout.
        ForgetLayouts();
        AdjustHeight();
        fStarted = false;
        update();
    }
    QWidget::changeEvent(event);
}

void TMarquee::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fShown = true;
    UpdateTimer();
}

void TMarquee::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Also when the window is minimised, which leaves isVisible() true.
    fShown = false;
    UpdateTimer();
}

void TMarquee::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The line is laid out for the new width from the next tick on.
    fStarted = false;
}

void TMarquee::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the button is released inside the control, so dragging off before
    // releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void TMarquee::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt calls this on the second press; the release that follows still goes through
    // mouseReleaseEvent and may emit clicked as well.
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}
