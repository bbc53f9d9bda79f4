/*
 * Turns what the source filter reports about a network stream into the File Information text.
 * ReadStreamFacts pulls each value through the IQxBassSource getters, and ComposeStreamDescription
 * lays them out as labelled lines, splitting the combined title and album tags and appending the
 * header text with markup removed.
 */
#include "windows/stream_description.h"

#include "platform/texts/language_manager.h"
#include "source/iqx_bass_source.h"

#include <QRegularExpression>

namespace {

struct TLabels {
    const char16_t* url;
    const char16_t* station;
    const char16_t* format;
    const char16_t* title;
    const char16_t* artist;
    const char16_t* album;
    const char16_t* genre;
    const char16_t* year;
};

constexpr TLabels kEnglish{u"URL: ", u"Radio Station: ", u"Format: ", u"Title: ", u"Artist: ", u"Album: ", u"Genre: ", u"Year: "};
constexpr TLabels kRussian{u"URL-адрес: ", u"Радиостанция: ", u"Формат: ", u"Название: ", u"Исполнитель: ", u"Альбом: ", u"Жанр: ", u"Год: "};

// The text before the first `separator`, or all of it.
QString Before(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

// The text after the first `separator`, or nothing.
QString After(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.mid(at + separator.size());
}

QString Channels(int channels)
{
    if (channels == 2) return QStringLiteral("stereo");
    if (channels == 1) return QStringLiteral("mono");
    // Other counts are spelled out, e.g. 6 gives "6 Channels".
    return QString::number(channels) + QStringLiteral(" Channels");
}

// Reads one string through the given getter; a failed call or a null result gives an empty string
// rather than an error.
QString View(HResult (IQxBassSource::*get)(const QString**), IQxBassSource& source)
{
    const QString* text = nullptr;
    return hr::Succeeded((source.*get)(&text)) && text ? *text : QString();
}

} // namespace

TStreamFacts ReadStreamFacts(IQxBassSource& source)
{
    TStreamFacts facts;
    facts.url = View(&IQxBassSource::GetUrlFileName, source);
    const QString* type = nullptr;
    // type stays empty when the extension cannot be read, which later drops the station and format
    // lines entirely.
    if (hr::Succeeded(source.GetExtension(&type)) && type) facts.type = *type;
    facts.station = View(&IQxBassSource::GetHttpTag, source);
    facts.genre = View(&IQxBassSource::GetHttpGenreTag, source);
    facts.wmaTitle = View(&IQxBassSource::GetWMATag, source);
    facts.wmaCodec = View(&IQxBassSource::GetWMACodec, source);
    facts.headers = View(&IQxBassSource::GetFullTag, source);
    source.GetSampleRate(&facts.sampleRate);
    source.GetChannels(&facts.channels);
    source.GetBitrate(&facts.bitrate);
    source.GetCurrentTag(&facts.title);
    source.GetCurrentTagAG(&facts.album);
    source.GetCurrentTagDate(&facts.date);
    return facts;
}

TStreamDescription ComposeStreamDescription(const TStreamFacts& facts, int languageId)
{
    const TLabels& l = languageId == kLangRussian ? kRussian : kEnglish;
    const auto label = [](const char16_t* text) { return QString::fromUtf16(text); };
    TStreamDescription d;
    d.lines << label(l.url) + facts.url;
    qsizetype formatLength = -1;
    const auto addFormat = [&](const QString& line) {
        // Each format line is followed by a rule of '=' as long as the line, and its length is
        // kept for the closing rule.
        d.lines << line << QString(line.size(), u'=');
        formatLength = line.size();
    };
    if (facts.type) {
        // For any type other than "wma" the station comes from the HTTP tag and the format line is
        // built from rate, channels and bitrate, e.g. "Format: mp3, 44100 Hz, stereo, 128 kb/s".
        if (*facts.type != u"wma") {
            if (!facts.station.isEmpty()) {
                d.lines << label(l.station) + facts.station;
                d.station = facts.station;
            }
            addFormat(label(l.format) + *facts.type + QStringLiteral(", %1 Hz, ").arg(facts.sampleRate) + Channels(facts.channels) +
                      QStringLiteral(", %1 kb/s").arg(facts.bitrate));
        } else {
            if (!facts.wmaTitle.isEmpty()) {
                d.lines << label(l.station) + facts.wmaTitle;
                d.station = facts.wmaTitle;
            }
            if (!facts.wmaCodec.isEmpty()) addFormat(label(l.format) + facts.wmaCodec);
            else d.lines << QString();
        }
    }
    // Example: "Artist - Song" gives title "Song" and artist "Artist"; a tag with no separator
    // leaves the title empty and puts the whole tag under artist.
    d.lines << label(l.title) + After(facts.title, QStringLiteral("- "));
    d.lines << label(l.artist) + Before(facts.title, QStringLiteral(" -"));
    // An album tag of just " - " counts as empty, and then the genre comes from the HTTP genre tag
    // instead.
    if (!facts.album.isEmpty() && facts.album != u" - ") {
        d.lines << label(l.album) + Before(facts.album, QStringLiteral(" -"));
        d.lines << label(l.genre) + After(facts.album, QStringLiteral("- "));
    } else {
        d.lines << label(l.album) << label(l.genre) + facts.genre;
    }
    d.lines << label(l.year) + facts.date;
    // The closing rule matches the format rule's length, or is an empty line when no format line
    // was written.
    d.lines << (formatLength >= 0 ? QString(formatLength, u'=') : QString());
    QString headers = facts.headers;
    // Everything between angle brackets is stripped, so HTML-like markup in the header text is
    // removed.
    headers.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    d.lines << headers;
    return d;
}
