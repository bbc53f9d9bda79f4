/*
 * Works out, tick by tick, which part of a marquee text is visible and at what x, with every width
 * taken from the measure function. Start resets the state for one style and line width, Step
 * advances it, and the caller then reads Part and X to draw. Scroll builds a part that repeats the
 * text endlessly from the right edge. Bounce moves a text that fits back and forth, and walks a
 * window over a text that does not. Blink alternates between a text cut to fit and nothing.
 */
#include "app/marquee_motion.h"

void TMarqueeMotion::Start(TScrollStyle style, const QString& text, int clientWidth)
{
    fStyle = style;
    fText = text;
    fClientWidth = clientWidth;
    fPart.clear();
    fCurrentChar = 1;
    fMovingLeft = true;
    fBlinkOn = false;
    switch (style) {
    case TScrollStyle::ssScroll:
        // Scroll starts just past the right edge with an empty part, which the first step fills.
        fX = clientWidth;
        break;
    case TScrollStyle::ssBounce: {
        const int width = Width(text);
        // A text narrower than the line starts centred, e.g. 100 px in a 217-px line starts at 58;
        // a wider one starts at 1.
        fX = width < clientWidth ? (clientWidth - width) / 2 : 1;
        break;
    }
    case TScrollStyle::ssBlink:
        fX = 0;
        fBlinkText = text;
        while (!fBlinkText.isEmpty() && Width(fBlinkText) > clientWidth) fBlinkText.chop(1);
        break;
    }
}

void TMarqueeMotion::Step(int amount)
{
    // A text of nothing but zero-width characters would never fill the line.
    if (fText.isEmpty() || Width(fText) <= 0) {
        fPart.clear();
        return;
    }
    switch (fStyle) {
    case TScrollStyle::ssScroll: StepScroll(amount); break;
    case TScrollStyle::ssBounce: StepBounce(amount); break;
    case TScrollStyle::ssBlink: StepBlink(); break;
    }
}

void TMarqueeMotion::DropLeadingOutside()
{
    while (!fPart.isEmpty()) {
        const int first = Width(fPart.left(1));
        // Only characters lying wholly left of 0 are dropped; e.g. at x −12 with a 10-px first
        // character, that character goes and x becomes −2.
        if (fX + first >= 0) break;
        fX += first;
        fPart.remove(0, 1);
    }
}

void TMarqueeMotion::StepScroll(int amount)
{
    fX -= amount;
    if (fX < 0) DropLeadingOutside();
    // The text runs on endlessly: after its last character comes its first again.
    while (fX + Width(fPart) < fClientWidth) {
        fPart += fText.at(fCurrentChar - 1);
        // After the last character the position wraps back to 1.
        fCurrentChar = fCurrentChar >= fText.size() ? 1 : fCurrentChar + 1;
    }
}

void TMarqueeMotion::StepBounce(int amount)
{
    const qsizetype length = fText.size();
    // A text that fits moves as a whole, turning right when its left edge falls below 1 and left
    // when its right edge reaches the line's end.
    if (Width(fText) < fClientWidth) {
        fPart = fText;
        if (fMovingLeft) {
            fX -= amount;
            if (fX < 1) fMovingLeft = false;
        } else {
            fX += amount;
            if (fX + Width(fText) >= fClientWidth) fMovingLeft = true;
        }
        return;
    }
    if (fMovingLeft) {
        fX -= amount;
        if (fX < 0) DropLeadingOutside();
        while (fCurrentChar <= length && fX + Width(fPart) < fClientWidth) fPart += fText.at(fCurrentChar++ - 1);
        if (fCurrentChar > length && fX + Width(fPart) < fClientWidth) {
            // The end is in view: turn, the next character to show is the one before the part.
            fMovingLeft = false;
            fCurrentChar = length - fPart.size();
        }
        return;
    }
    fX += amount;
    while (fPart.size() > 1 && fX + Width(fPart.chopped(1)) > fClientWidth) fPart.chop(1);
    // While the left edge is inside the line, the character before the part is prepended and x
    // moves left by its width.
    while (fX > 0 && fCurrentChar >= 1) {
        const QString ch = fText.mid(fCurrentChar - 1, 1);
        fPart.prepend(ch);
        fX -= Width(ch);
        --fCurrentChar;
    }
    // With no character left before the part and its start in view, the motion turns left again;
    // the next character to add is the one right after the part.
    if (fCurrentChar == 0 && fX >= 0) {
        fMovingLeft = true;
        fCurrentChar = fPart.size() + 1;
    }
}

void TMarqueeMotion::StepBlink()
{
    const bool wasOff = !fBlinkOn;
    fBlinkOn = !fBlinkOn;
    fPart = wasOff ? fBlinkText : QString();
    // On the off tick the part is empty, so x is simply half the line width.
    fX = (fClientWidth - Width(fPart)) / 2;
}
