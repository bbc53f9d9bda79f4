#pragma once

#include <QString>
#include <functional>

enum class TScrollStyle { ssScroll, ssBlink, ssBounce };

// The animation of a marquee line, one tick at a time, apart from any widget: what part of the
// text is visible and where it starts. Widths come from the measure function, so the steps are
// exact for any font. Character positions are 1-based as in the control's description.
class TMarqueeMotion {
public:
    using TMeasure = std::function<int(const QString&)>;

    explicit TMarqueeMotion(TMeasure measure) : fMeasure(std::move(measure)) {}

    // Sets the initial state of a style for a text in a line `clientWidth` pixels wide.
    void Start(TScrollStyle style, const QString& text, int clientWidth);
    // One tick: moves by `amount` pixels (scroll, bounce) or toggles the blink.
    void Step(int amount);

    // What the tick draws and where; an empty part draws nothing.
    const QString& Part() const { return fPart; }
    int X() const { return fX; }

    // Bounce: true while moving left.
    bool MovingLeft() const { return fMovingLeft; }

private:
    void StepScroll(int amount);
    void StepBounce(int amount);
    void StepBlink();
    void DropLeadingOutside();
    int Width(const QString& s) const { return fMeasure(s); }

    TMeasure fMeasure;
    TScrollStyle fStyle = TScrollStyle::ssBounce;
    QString fText;
    int fClientWidth = 0;
    QString fPart;
    int fX = 0;
    // 1-based; 0 means "none left" when bouncing to the right.
    qsizetype fCurrentChar = 1;
    bool fMovingLeft = true;
    QString fBlinkText;
    bool fBlinkOn = false;
};
