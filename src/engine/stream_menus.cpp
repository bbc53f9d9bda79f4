/*
 * Builds the Video, Audio, Subtitles, Editions and chapter menus from a splitter's streams and
 * markers, and reads start times and titles back out of their captions. Every stream and chapter
 * name passes through CaptionText first. Stream items keep the splitter's order within each menu,
 * which StreamNumber relies on to map a menu position back to a stream number. EntryAtPosition
 * uses CaptionStartMs to find the chapter or track that holds the playing position.
 */
#include "engine/stream_menus.h"

#include "platform/graph/splitter_filter.h"
#include "platform/texts/text_helpers.h"

#include <cmath>

namespace {

constexpr int kChaptersPerColumn = 25;
// The overview's TextAfter gives at most this many characters.
constexpr int kTextAfterLimit = 260;

// Removes every occurrence of the prefix, not only a leading one, then trims the surrounding
// spaces.
QString WithoutPrefix(QString name, const char* prefix) { return name.remove(QLatin1String(prefix)).trimmed(); }

} // namespace

QString CaptionText(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'\r') continue;
        // Code points below 0x20 and DEL become spaces, so a tab or line feed cannot break a
        // one-line caption.
        text += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(u' ') : c;
    }
    return text;
}

void BuildStreamMenus(const TSplitterFilter& splitter, bool embeddedSubtitles, TMediumMenus& menus)
{
    const int count = splitter.StreamCount();
    for (int i = 0; i < count; ++i) {
        const TSplitterFilter::TStreamInfo info = splitter.StreamInfo(i);
        const QString name = CaptionText(info.name);
        switch (info.kind) {
        case TStreamKind::Edition:
            // A stream whose name lacks its kind's prefix gets no menu item.
            if (name.contains(u"E:")) menus.editions.append({WithoutPrefix(name, "E:"), info.enabled});
            break;
        case TStreamKind::Video:
            if (name.contains(u"V:")) menus.video.append({WithoutPrefix(name, "V:"), info.enabled});
            break;
        case TStreamKind::Audio:
            if (name.contains(u"A:")) menus.audio.append({WithoutPrefix(name, "A:"), info.enabled});
            break;
        case TStreamKind::Subtitle:
            // The stream the splitter carries is the checked one: one radio item, never several.
            if (embeddedSubtitles && name.contains(u"S:")) menus.subtitles.append({WithoutPrefix(name, "S:"), info.enabled});
            break;
        }
    }
    // An edition list always has one chosen; the first until the user picks another.
    if (!menus.editions.isEmpty() && std::none_of(menus.editions.begin(), menus.editions.end(), [](const TMenuEntry& e) { return e.checked; }))
        menus.editions.first().checked = true;
}

QString ChapterCaption(double seconds, const QString& name)
{
    const double rounded = std::round(std::max(seconds, 0.0));
    // Negative times count as 0, and the rounded seconds are capped at the largest quint32 so the
    // conversion cannot overflow.
    return QStringLiteral("[%1] %2").arg(FormatSeconds(quint32(std::min(rounded, 4294967295.0))), CaptionText(name));
}

QList<TMenuEntry> BuildChapterMenu(const TSplitterFilter& splitter)
{
    QList<TMenuEntry> chapters;
    const int count = splitter.MarkerCount();
    const int current = splitter.CurrentMarker();
    chapters.reserve(count);
    for (int m = 1; m <= count; ++m) {
        double seconds = 0.0;
        QString name;
        // A marker whose time or name cannot be read is left out, so later chapters move up one
        // place.
        if (hr::Failed(splitter.MarkerTime(m, &seconds)) || hr::Failed(splitter.MarkerName(m, &name))) continue;
        TMenuEntry entry{ChapterCaption(seconds, name)};
        // Columns of 25: chapters 1, 26, 51, ... head them.
        entry.newColumn = !chapters.isEmpty() && chapters.size() % kChaptersPerColumn == 0;
        chapters.append(entry);
    }
    // The splitter's current marker is 1-based; clamping makes 0 check the first chapter and a
    // value past the end check the last.
    if (!chapters.isEmpty()) chapters[std::clamp(current - 1, 0, int(chapters.size()) - 1)].checked = true;
    return chapters;
}

int StreamNumber(const TMediumMenus& menus, TMenuKind kind, int position)
{
    int number = position;
    for (const TMenuKind before : {TMenuKind::Video, TMenuKind::Audio, TMenuKind::Subtitles}) {
        if (before == kind) return number;
        // Example: with 1 video and 2 audio items, audio position 1 is stream 2 and subtitle
        // position 0 is stream 3; editions add all three counts.
        number += int(menus.Of(before).size());
    }
    return number;
}

qint64 CaptionStartMs(const QString& caption, bool chapter)
{
    QString first = caption.section(u' ', 0, 0);
    if (chapter) first.remove(u'[').remove(u']');
    const int seconds = ParseTimeText(first);
    return seconds < 0 ? -1 : qint64(seconds) * 1000;
}

QString CaptionTitle(const QString& caption)
{
    const int space = caption.indexOf(u' ');
    return space < 0 ? QString() : caption.mid(space + 1, kTextAfterLimit);
}

int EntryAtPosition(const QList<TMenuEntry>& entries, qint64 positionMs, bool chapters)
{
    // Example: starts 0, 60000 and 120000 with position 90000 give item 1. An item whose caption
    // holds no time matches nowhere and also keeps the item before it from matching.
    if (entries.size() < 2) return -1;
    QList<qint64> starts;
    starts.reserve(entries.size());
    for (const TMenuEntry& e : entries) starts.append(CaptionStartMs(e.caption, chapters));
    for (int i = 0; i + 1 < starts.size(); ++i)
        if (starts[i] >= 0 && starts[i] <= positionMs && positionMs < starts[i + 1]) return i;
    if (starts.last() >= 0 && positionMs >= starts.last()) return int(starts.size()) - 1;
    return -1;
}

QString SourceAudioCaption(const QString& extension, int sampleRate, int channels, qint64 durationMs, qint64 fileBytes)
{
    const qint64 seconds = durationMs / 1000;
    // Example: 5,000,000 bytes over 200 s give 5,000,000 * 8 / 200 / 1000 = 200 kb/s; the fraction
    // of a second is dropped from the duration first.
    const qint64 kbps = seconds > 0 ? fileBytes * 8 / seconds / 1000 : 0;
    const QString channelText = channels == 2 ? QStringLiteral("stereo") : channels == 1 ? QStringLiteral("mono") : QStringLiteral("%1 channels").arg(channels);
    const QString caption = QStringLiteral("%1 Hz, %2, %3 kb/s").arg(sampleRate).arg(channelText).arg(kbps);
    return extension.isEmpty() ? caption : extension + QStringLiteral(", ") + caption;
}
