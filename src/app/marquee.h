#pragma once

#include "app/frame_timer.h"
#include "app/marquee_motion.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QWidget>

// A one-line text that scrolls, bounces or blinks, driven by its own timer. The timer runs only
// while the control is active, enabled and shown (not in a minimised window) and has a text;
// otherwise the line is drawn still, centred. Held, the line stays where its motion brought it
// and goes on from there when released.
class TMarquee : public QWidget {
    Q_OBJECT
public:
    enum class TBorderStyle { bsNone, bsSingle };

    explicit TMarquee(QWidget* parent = nullptr);

    bool Active() const { return fActive; }
    void SetActive(bool active);
    void SetHeld(bool held);
    bool AutoCenter() const { return fAutoCenter; }
    void SetAutoCenter(bool center);
    bool AutoSizeHeight() const { return fAutoSizeHeight; }
    void SetAutoSizeHeight(bool autoSize);
    TBorderStyle BorderStyle() const { return fBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    QColor Color() const { return fColor; }
    void SetColor(const QColor& color);
    QChar NewControlCode() const { return fNewControlCode; }
    // Codes 1 to 31 are refused (returns false, nothing changes): a replacement that is itself a
    // control code would leave the text unclean. Code 0 removes control codes instead.
    bool SetNewControlCode(QChar code);
    static QString ControlCodeRefusal();
    int ScrollAmount() const { return fScrollAmount; }
    void SetScrollAmount(int pixels); // 1 to 20
    int ScrollDelay() const { return fScrollDelay; }
    void SetScrollDelay(int milliseconds); // at least 1
    TScrollStyle ScrollStyle() const { return fScrollStyle; }
    void SetScrollStyle(TScrollStyle style);
    const QString& ScrollText() const { return fText; }
    void SetScrollText(const QString& text);
    bool StripControlCodes() const { return fStripControlCodes; }
    void SetStripControlCodes(bool strip);
    // What the last tick drew; empty while not animating.
    QString CurrentOutput() const;

    bool IsScrolling() const { return fTimer.isActive(); }
    // One animation step, as the timer runs it.
    void TimerTick();

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString Cleaned(const QString& text) const;
    void AdjustHeight();
    void UpdateTimer();
    QRect LineRect() const;
    int LineY() const;
    int Width(const QString& s) const;
    const QStaticText& Laid(const QString& s);
    // The moving part on the line's colour, with room either side for glyphs that reach past
    // their advance; `margin` is that room.
    const QImage& PartPicture(const QString& part, const QRect& line, int& margin);
    void ForgetLayouts();

    TFrameTimer fTimer;
    TMarqueeMotion fMotion;
    // A moving line shows the same few parts of its text over and over: each is measured and
    // laid out once, not on every tick.
    mutable QHash<QString, int> fWidths;
    QHash<QString, QStaticText> fLayouts;
    // A part stays in view for several ticks: the last one drawn is kept as a picture, which
    // costs less to copy than its text to draw again.
    struct TPicturedPart {
        QString part;
        QColor color;
        QColor pen;
        QImage picture;
    } fPictured;
    QString fText;
    bool fActive = false;
    bool fHeld = false;
    bool fAutoCenter = true;
    bool fAutoSizeHeight = false;
    TBorderStyle fBorderStyle = TBorderStyle::bsSingle;
    QColor fColor = Qt::white;
    QChar fNewControlCode = QChar(u' ');
    int fScrollAmount = 1;
    int fScrollDelay = 50;
    TScrollStyle fScrollStyle = TScrollStyle::ssScroll;
    bool fStripControlCodes = true;
    // Whether the running animation has taken its initial state.
    bool fStarted = false;
    bool fInTick = false;
    // The last show or hide event was a show.
    bool fShown = false;
};
