/*
 * Parses the tag lists that BASS channels return into display texts; each list is a run of
 * zero-terminated texts ended by an empty one. SplitTagList walks such a list, and OggLines and
 * StationTags build on it, trimming each UTF-8 value through Text. TitleFromStreamTitle reads a
 * single metadata text, and ExtensionName maps a channel type to a file-type name.
 */
#include "source/stream_metadata.h"

#include "source/bass/bass_api.h"

#include <array>
#include <cstring>

namespace stream_metadata {

namespace {

QString Text(const QByteArray& bytes) { return QString::fromUtf8(bytes).trimmed(); }

bool StartsWithNoCase(const QByteArray& line, const char* prefix)
{
    // Only the prefix's length is compared, ignoring case: "Icy-Name: Radio" matches "icy-name:".
    return line.size() >= qsizetype(std::strlen(prefix)) && qstrnicmp(line.constData(), prefix, std::strlen(prefix)) == 0;
}

} // namespace

QList<QByteArray> SplitTagList(const char* list)
{
    QList<QByteArray> texts;
    // Steps past each text and its zero; an empty text or a null list stops the walk: "a\0bc\0\0"
    // gives "a" and "bc".
    for (const char* p = list; p && *p; p += std::strlen(p) + 1) texts << QByteArray(p);
    return texts;
}

QString TitleFromStreamTitle(const char* meta)
{
    if (!meta) return {};
    const QByteArray text(meta);
    static const QByteArray kKey("StreamTitle='");
    const qsizetype at = text.indexOf(kKey);
    if (at < 0) return {};
    const qsizetype from = at + kKey.size();
    // Up to, not including, the text's last character (the closing ";").
    QByteArray title = text.mid(from, std::max<qsizetype>(text.size() - 1 - from, 0));
    qsizetype end = title.indexOf("';");
    // Without a "';" the first quote ends the title: "StreamTitle='A';" leaves "A'" here and then
    // "A".
    if (end < 0) end = title.indexOf('\'');
    if (end >= 0) title.truncate(end);
    return Text(title);
}

TOggLines OggLines(const char* comments)
{
    // Keys in the three letter cases that taggers write. A key counts only at the start of a
    // comment, so "ALBUMARTIST=" never passes for "ARTIST=".
    struct TKey {
        std::array<const char*, 3> forms;
        QString* value;
    };
    QString artist, title, album, genre, date;
    const std::array<TKey, 5> keys{{{{"ARTIST=", "Artist=", "artist="}, &artist},
                                    {{"TITLE=", "Title=", "title="}, &title},
                                    {{"ALBUM=", "Album=", "album="}, &album},
                                    {{"GENRE=", "Genre=", "genre="}, &genre},
                                    {{"DATE=", "Date=", "date="}, &date}}};
    // Each comment sets at most one key, and a later comment with the same key replaces an earlier
    // one.
    for (const QByteArray& comment : SplitTagList(comments)) {
        for (const TKey& key : keys) {
            const char* found = nullptr;
            for (const char* form : key.forms)
                if (comment.startsWith(form)) found = form;
            if (!found) continue;
            *key.value = Text(comment.mid(qsizetype(std::strlen(found))));
            break;
        }
    }
    TOggLines lines;
    // When both are present the title becomes "Artist - Title"; when only one is present it is
    // used as it stands.
    if (!artist.isEmpty() && !title.isEmpty()) lines.title = artist + QStringLiteral(" - ") + title;
    else lines.title = artist.isEmpty() ? title : artist;
    // The separator is always added, so an empty album and genre give " - ".
    lines.album = album + QStringLiteral(" - ") + genre;
    lines.date = date;
    return lines;
}

TStationTags StationTags(const char* icy, const char* http, const char* wma, const char* wmaCodec)
{
    TStationTags tags;
    QList<QByteArray> headers = SplitTagList(icy);
    // HTTP headers are read only when the ICY list has no texts, and WMA tags only when neither
    // list has any.
    if (headers.isEmpty()) headers = SplitTagList(http);
    if (!headers.isEmpty()) {
        // Header names are case-insensitive; servers write "icy-name" and "Icy-Name".
        for (const QByteArray& line : headers) {
            // The offsets are the prefixes' lengths: 9 for "icy-name:" and 10 for "icy-genre:".
            if (StartsWithNoCase(line, "icy-name:")) tags.name = Text(line.mid(9));
            if (StartsWithNoCase(line, "icy-genre:")) tags.genre = Text(line.mid(10));
        }
    } else {
        for (const QByteArray& text : SplitTagList(wma))
            if (text.contains("title=") || text.contains("Title") || text.contains("TITLE=")) tags.wmaTitle = Text(text.mid(6));
    }
    const QList<QByteArray> codec = SplitTagList(wmaCodec);
    QStringList codecTexts;
    for (qsizetype i = 0; i < codec.size(); ++i)
        codecTexts << (i == 0 ? QString::fromLatin1(codec[i]) : QString::fromUtf8(codec[i]));
    tags.wmaCodec = codecTexts.join(u' ');
    // The full tag picks its list by pointer, the first non-null of ICY, HTTP and WMA, even when
    // that list has no texts.
    const char* full = icy ? icy : http ? http : wma;
    QStringList lines;
    for (const QByteArray& text : SplitTagList(full)) lines << QString::fromUtf8(text);
    tags.fullTag = lines.join(QStringLiteral("\r\n"));
    return tags;
}

QString ExtensionName(std::uint32_t channelType)
{
    switch (channelType) {
    case bass::kTypeMo3: return QStringLiteral("mo3");
    case bass::kTypeOgg: return QStringLiteral("ogg");
    case bass::kTypeMp1: return QStringLiteral("mp1");
    case bass::kTypeMp2: return QStringLiteral("mp2");
    case bass::kTypeMp3: return QStringLiteral("mp3");
    case bass::kTypeAiff: return QStringLiteral("aiff");
    case 0x10008:
    case bass::kTypeWma:
    case 0x10301: return QStringLiteral("wma");
    case bass::kTypeOfr: return QStringLiteral("ofr");
    case bass::kTypeAac: return QStringLiteral("aac");
    case bass::kTypeMp4: return QStringLiteral("mp4");
    case bass::kTypeMidi: return QStringLiteral("midi");
    case bass::kTypeOpus: return QStringLiteral("opus");
    case bass::kTypeTak: return QStringLiteral("tak");
    case bass::kTypeMod: return QStringLiteral("mod");
    case bass::kTypeMtm: return QStringLiteral("mtm");
    case bass::kTypeS3m: return QStringLiteral("s3m");
    case bass::kTypeXm: return QStringLiteral("xm");
    case bass::kTypeIt: return QStringLiteral("it");
    case bass::kTypeWav:
    case bass::kTypeWavPcm:
    case bass::kTypeWavFloat: return QStringLiteral("wav");
    // TStreamRecorder::StartWriting records a "zzz" type as mp3.
    default: return QStringLiteral("zzz");
    }
}

} // namespace stream_metadata
