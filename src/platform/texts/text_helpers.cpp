/*
 * Converts between seconds and clock-style text, and splits text at a separator.
 */
#include "platform/texts/text_helpers.h"

namespace {

// Two decimal digits at `pos`, or -1.
int TwoDigits(const QString& text, qsizetype pos)
{
    // A character below '0' gives a negative value and is rejected like any other non-digit; the
    // caller makes sure that `pos + 1` lies inside the text.
    const int a = text[pos].unicode() - '0';
    const int b = text[pos + 1].unicode() - '0';
    if (a < 0 || a > 9 || b < 0 || b > 9) return -1;
    return a * 10 + b;
}

} // namespace

QString FormatSeconds(quint32 seconds)
{
    // 3725 seconds gives "01:02:05". Hours are not wrapped, so 360000 gives "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int ParseTimeText(const QString& text)
{
    if (text.size() == 8) {
        const int h = TwoDigits(text, 0), m = TwoDigits(text, 3), s = TwoDigits(text, 6);
        if (h < 0 || m < 0 || s < 0) return -1;
        // The digit pairs at positions 0, 3 and 6 are read: "01:02:05" gives 3725.
        return h * 3600 + m * 60 + s;
    }
    if (text.size() == 5) {
        const int m = TwoDigits(text, 0), s = TwoDigits(text, 3);
        if (m < 0 || s < 0) return -1;
        return m * 60 + s;
    }
    return -1;
}

QString TextBefore(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString TextAfter(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    // The 260 limits only the length of the part returned.
    return at < 0 ? QString() : text.mid(at + separator.size(), 260);
}
