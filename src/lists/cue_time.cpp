#include "lists/cue_time.h"

namespace {

std::optional<qint64> Digits(QStringView text)
{
    if (text.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

std::optional<qint64> CUETimeToMilliseconds(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    // Up to nine digits of minutes keeps the sum far from overflowing.
    if (colon < 1 || colon > 9 || text.size() < colon + 6) return std::nullopt;
    const auto minutes = Digits(text.left(colon));
    const auto seconds = Digits(text.mid(colon + 1, 2));
    const auto frames = Digits(text.mid(colon + 4, 2));
    if (!minutes || !seconds || !frames) return std::nullopt;
    // frames × 40 / 3 never ends in exactly one half, so rounding half up is exact rounding.
    return *minutes * 60000 + *seconds * 1000 + (*frames * 40 + 1) / 3;
}

QString MillisecondsToCUETime(qint64 milliseconds)
{
    const qint64 frames = (qMax<qint64>(milliseconds, 0) * 75 + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(frames / (75 * 60), 2, 10, QLatin1Char('0'))
        .arg(frames / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(frames % 75, 2, 10, QLatin1Char('0'));
}
