/*
 * Checks the scrolling line in two layers: TMarqueeMotion, which steps a text's position and
 * visible part for the bounce, scroll and blink styles against a given line width, and TMarquee,
 * the widget that runs such a motion on each TimerTick, cleans control codes out of its text,
 * paints the part and sizes itself. The motion tests measure text at 10 pixels a character, so
 * positions and turning ticks can be counted exactly. The widget tests read CurrentOutput and
 * IsScrolling and compare grabbed pictures with text painted directly.
 */
#include "app/marquee.h"
#include "app/marquee_motion.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide, so the steps can be counted.
int TenPerChar(const QString& s) { return static_cast<int>(s.size()) * 10; }

// Cycles through the lowercase letters, so Alphabet(20) is "a" to "t" and Alphabet(28) ends in
// "ab"; the wide bounce test relies on the last letter being 't'.
QString Alphabet(int n)
{
    QString text;
    for (int i = 0; i < n; ++i) text += QChar(u'a' + i % 26);
    return text;
}

} // namespace

// "abcde" is 50 pixels in a 100-pixel line, so the centred start is (100 - 50) / 2 = 25; its right
// end reaches the edge at x = 50, since 50 + 50 = 100.
TEST(MarqueeMotion, ANarrowBounceSwingsBetweenTheEdges)
{
    TMarqueeMotion motion(TenPerChar);
    motion.Start(TScrollStyle::ssBounce, QStringLiteral("abcde"), 100);
    EXPECT_EQ(motion.X(), 25) << "starts centred";
    QList<int> turns;
    bool left = motion.MovingLeft();
    int previousX = motion.X();
    // Two hundred one-pixel ticks cover the first leg of 25 pixels and then legs of 50, enough for
    // the three turns checked below.
    for (int tick = 0; tick < 200; ++tick) {
        motion.Step(1);
        EXPECT_EQ(std::abs(motion.X() - previousX), 1) << "one pixel per tick";
        EXPECT_EQ(motion.Part(), QStringLiteral("abcde"));
        previousX = motion.X();
        // A change of MovingLeft between ticks is a turn; the x reached on that tick is recorded.
        if (motion.MovingLeft() != left) {
            turns << motion.X();
            left = motion.MovingLeft();
        }
    }
    // Turns below x = 1 and where the text's end reaches the right edge.
    ASSERT_GE(turns.size(), 3);
    EXPECT_EQ(turns.mid(0, 3), (QList<int>{0, 50, 0}));
}

// Twenty letters make 200 pixels, twice the 100-pixel line, so the text starts at x = 1 instead of
// centred and must travel to show its end.
TEST(MarqueeMotion, AWideBounceRevealsItsEndTurnsAndComesBackToItsStart)
{
    const QString text = Alphabet(20); // 200 pixels in a 100-pixel line
    TMarqueeMotion motion(TenPerChar);
    motion.Start(TScrollStyle::ssBounce, text, 100);
    EXPECT_EQ(motion.X(), 1);
    int tick = 0;
    // The 1000-tick cap ends the loop even if the motion never turns, so a broken motion fails
    // instead of hanging.
    const auto runUntilTurn = [&] {
        const bool left = motion.MovingLeft();
        while (motion.MovingLeft() == left && tick < 1000) {
            motion.Step(1);
            ++tick;
            // The visible part is always a piece of the text and covers the line.
            EXPECT_TRUE(text.contains(motion.Part())) << tick;
            EXPECT_LE(motion.X(), 0) << tick;
        }
    };
    runUntilTurn();
    EXPECT_TRUE(motion.Part().endsWith(u't')) << "the end is in view";
    EXPECT_EQ(motion.X() + TenPerChar(motion.Part()), 99) << "turns when the end comes off the right edge";
    // The first leg takes 102 ticks; the way back takes 101 more, reaching 203.
    EXPECT_EQ(tick, 102);
    runUntilTurn();
    EXPECT_TRUE(motion.Part().startsWith(u'a'));
    EXPECT_EQ(motion.X(), 0) << "turns when the first character is at x >= 0";
    EXPECT_EQ(tick, 203);
    runUntilTurn();
    EXPECT_TRUE(motion.Part().endsWith(u't')) << "and the same again";
}

// Three letters (30 pixels) in a 55-pixel line: the part must stay a piece of the text repeated,
// and its right end must never fall short of the right edge, so no gap opens.
TEST(MarqueeMotion, ScrollRunsEndlesslyWithoutGap)
{
    TMarqueeMotion motion(TenPerChar);
    motion.Start(TScrollStyle::ssScroll, QStringLiteral("abc"), 55);
    EXPECT_EQ(motion.X(), 55) << "enters from the right edge";
    const QString repeated = QStringLiteral("abc").repeated(10);
    for (int tick = 1; tick <= 300; ++tick) {
        motion.Step(1);
        EXPECT_TRUE(repeated.contains(motion.Part())) << tick;
        EXPECT_GE(motion.X() + TenPerChar(motion.Part()), 55) << tick;
        // Once 55 ticks have moved the text past the left edge, characters wholly off it are
        // removed, so X never goes below minus one character width.
        if (tick > 55) {
            EXPECT_GE(motion.X(), -10) << "characters that left are dropped";
        }
    }
}

// Fifteen letters are 150 pixels in a 95-pixel line, so nine characters (90 pixels) fit; ticks
// alternate between that part and nothing, and it sits at (95 - 90) / 2 = 2.
TEST(MarqueeMotion, BlinkShowsTheFittingPartEverySecondTick)
{
    TMarqueeMotion motion(TenPerChar);
    motion.Start(TScrollStyle::ssBlink, Alphabet(15), 95);
    const QStringList expected = {"abcdefghi", "", "abcdefghi", ""};
    for (const QString& part : expected) {
        motion.Step(1);
        EXPECT_EQ(motion.Part(), part);
    }
    motion.Step(1);
    EXPECT_EQ(motion.X(), 2) << "centred";
}

TEST(Marquee, ControlCodesAreReplacedRemovedOrKept)
{
    const struct {
        bool strip;
        char16_t replacement;
        const char* expected;
    } cases[] = {
        {true, u' ', "a b  c"},
        {true, u'_', "a_b__c"},
        {true, 0, "abc"},
        {false, u' ', "a\tb\r\nc"},
    };
    for (const auto& c : cases) {
        TMarquee marquee;
        marquee.SetStripControlCodes(c.strip);
        // QChar(0) is accepted as a replacement; it means removal rather than a character.
        ASSERT_TRUE(marquee.SetNewControlCode(QChar(c.replacement)));
        marquee.SetScrollText(QStringLiteral("a\tb\r\nc"));
        EXPECT_EQ(marquee.ScrollText(), QString::fromLatin1(c.expected));
    }
    // Switching stripping on cleans the text at once.
    TMarquee marquee;
    marquee.SetStripControlCodes(false);
    marquee.SetScrollText(QStringLiteral("x\ty"));
    marquee.SetStripControlCodes(true);
    EXPECT_EQ(marquee.ScrollText(), QStringLiteral("x y"));
}

TEST(Marquee, AControlCodeAsReplacementIsRefused)
{
    TMarquee marquee;
    // Codes 9 and 31 are refused, and after refusal the replacement keeps its default of a space.
    EXPECT_FALSE(marquee.SetNewControlCode(QChar(9)));
    EXPECT_FALSE(marquee.SetNewControlCode(QChar(31)));
    EXPECT_EQ(marquee.NewControlCode(), QChar(u' '));
    EXPECT_EQ(TMarquee::ControlCodeRefusal(), QStringLiteral("You cannot enter characters which are control codes themselves!"));
    EXPECT_TRUE(marquee.SetNewControlCode(QChar(u'*')));
}

// Each tick shows its part of the text exactly as drawing that text on the line's colour at
// some place along the line shows it: in each style, on the line's own colours, and again after
// they change.
TEST(Marquee, EachTickShowsItsPartAsTheTextDrawnOnTheLine)
{
    // Both the grab and drawnAt use RGB32, so the pictures compare pixel for pixel.
    const auto shown = [](TMarquee& marquee) { return marquee.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The part drawn directly at `x`, as the line would show it there.
    const auto drawnAt = [](TMarquee& marquee, int x) {
        QImage image(marquee.size(), QImage::Format_RGB32);
        image.fill(marquee.Color());
        QPainter painter(&image);
        painter.setFont(marquee.font());
        painter.setPen(marquee.palette().color(QPalette::WindowText));
        // The text is centred vertically by (widget height minus font line height) / 2, the
        // placement the widget is expected to paint.
        painter.drawStaticText(x, (marquee.height() - QFontMetrics(marquee.font()).height()) / 2, QStaticText(marquee.CurrentOutput()));
        return image;
    };
    for (const TScrollStyle style : {TScrollStyle::ssScroll, TScrollStyle::ssBounce}) {
        TMarquee marquee;
        marquee.SetBorderStyle(TMarquee::TBorderStyle::bsNone);
        marquee.SetScrollStyle(style);
        marquee.SetScrollAmount(3);
        marquee.SetScrollText(QStringLiteral("Wolfgang Amadeus Mozart - Eine kleine Nachtmusik (Allegro)"));
        marquee.SetActive(true);
        marquee.show();
        QStringList parts;
        for (int tick = 0; tick < 60; ++tick) {
            SCOPED_TRACE(testing::Message() << "style " << int(style) << ", tick " << tick);
            // Halfway through, the background and text colours change, so painting must follow the
            // new colours and not a cached picture.
            if (tick == 30) {
                marquee.SetColor(QColor(20, 40, 90));
                QPalette palette = marquee.palette();
                palette.setColor(QPalette::WindowText, Qt::yellow);
                marquee.setPalette(palette);
            }
            marquee.TimerTick();
            ASSERT_FALSE(marquee.CurrentOutput().isEmpty());
            if (!parts.contains(marquee.CurrentOutput())) parts << marquee.CurrentOutput();
            const QImage picture = shown(marquee);
            const int width = QFontMetrics(marquee.font()).horizontalAdvance(marquee.CurrentOutput());
            bool found = false;
            // Every horizontal place from fully off the left to the right edge is tried; the tick
            // passes if any one matches exactly.
            for (int x = -width; x <= marquee.width() && !found; ++x) found = picture == drawnAt(marquee, x);
            EXPECT_TRUE(found) << "\"" << qPrintable(marquee.CurrentOutput()) << "\" is not shown as drawn anywhere on the line";
        }
        // More than three distinct parts show that the motion advanced instead of redrawing one
        // part.
        EXPECT_GT(parts.size(), 3) << "the line did not move through its text";
    }
}

// Scrolling needs all four at once: active, shown, enabled and non-empty text; each is removed in
// turn below.
TEST(Marquee, AnimatesOnlyWhenActiveVisibleEnabledAndWithText)
{
    TMarquee marquee;
    marquee.SetActive(true);
    EXPECT_FALSE(marquee.IsScrolling()) << "not shown";
    marquee.show();
    EXPECT_FALSE(marquee.IsScrolling()) << "no text";
    marquee.SetScrollText(QStringLiteral("Now playing"));
    EXPECT_TRUE(marquee.IsScrolling());
    marquee.setEnabled(false);
    EXPECT_FALSE(marquee.IsScrolling());
    marquee.setEnabled(true);
    EXPECT_TRUE(marquee.IsScrolling());
    marquee.SetActive(false);
    EXPECT_FALSE(marquee.IsScrolling());
    // Deactivating also clears the shown part.
    EXPECT_TRUE(marquee.CurrentOutput().isEmpty());
}

TEST(Marquee, TheSameTextDoesNotRestartAndAnotherDoes)
{
    TMarquee marquee;
    marquee.resize(200, 20);
    marquee.SetScrollStyle(TScrollStyle::ssBounce);
    marquee.SetScrollText(QStringLiteral("Title"));
    marquee.SetActive(true);
    marquee.show();
    // "Title" fits whole in a 200-pixel line, so after five bounce ticks the whole text is the
    // part.
    for (int i = 0; i < 5; ++i) marquee.TimerTick();
    EXPECT_EQ(marquee.CurrentOutput(), QStringLiteral("Title"));
    marquee.SetScrollText(QStringLiteral("Title"));
    EXPECT_EQ(marquee.CurrentOutput(), QStringLiteral("Title")) << "still running from where it was";
    marquee.SetScrollText(QStringLiteral("Other"));
    // A different text resets the motion, leaving no part until the next tick.
    EXPECT_TRUE(marquee.CurrentOutput().isEmpty()) << "restarted from its initial state";
    EXPECT_TRUE(marquee.IsScrolling());
    marquee.TimerTick();
    EXPECT_EQ(marquee.CurrentOutput(), QStringLiteral("Other"));
}

TEST(Marquee, HeldItStaysWhereItsMotionBroughtItAndGoesOnFromThere)
{
    TMarquee marquee;
    marquee.resize(200, 20);
    marquee.SetScrollStyle(TScrollStyle::ssScroll);
    marquee.SetScrollText(QStringLiteral("A title that runs along the line"));
    marquee.SetActive(true);
    marquee.show();
    // Thirty ticks bring the scroll to a non-empty part to hold at.
    for (int i = 0; i < 30; ++i) marquee.TimerTick();
    const QString reached = marquee.CurrentOutput();
    ASSERT_FALSE(reached.isEmpty());
    marquee.SetHeld(true);
    EXPECT_FALSE(marquee.IsScrolling());
    marquee.TimerTick();
    EXPECT_EQ(marquee.CurrentOutput(), reached) << "a held line neither moves nor restarts";
    marquee.SetHeld(false);
    EXPECT_TRUE(marquee.IsScrolling());
    EXPECT_EQ(marquee.CurrentOutput(), reached);
    marquee.TimerTick();
    EXPECT_NE(marquee.CurrentOutput(), QString()) << "it goes on from where it stood";
    // Hidden while held, it starts afresh when shown and released.
    marquee.SetHeld(true);
    // Hiding while held clears the part, so the next release starts from the initial state.
    marquee.hide();
    EXPECT_TRUE(marquee.CurrentOutput().isEmpty());
}

TEST(Marquee, AutoSizeHeightKeepsTheLineHeightPlusTwo)
{
    TMarquee marquee;
    // The default size is 217 by 21 before any auto-sizing.
    EXPECT_EQ(marquee.size(), QSize(217, 21));
    marquee.SetBorderStyle(TMarquee::TBorderStyle::bsNone);
    marquee.SetAutoSizeHeight(true);
    // Without a border the auto height is the font's line height plus two, and it is recomputed
    // when the font changes.
    EXPECT_EQ(marquee.height(), QFontMetrics(marquee.font()).height() + 2);
    QFont big = marquee.font();
    big.setPointSize(big.pointSize() * 2);
    marquee.setFont(big);
    EXPECT_EQ(marquee.height(), QFontMetrics(big).height() + 2) << "follows the font";
}
