/*
 * Reads the ReplayGain gains and peaks a file declares. TagLib's generic property map is used for
 * every format but MP4, whose freeform atoms are searched by name instead. Each value goes through
 * ParseReplayGainNumber, and Opus R128 gains fill in a track or album gain only when no ReplayGain
 * gain is declared.
 */
#include "platform/tags/replay_gain_tags.h"

#include "platform/tags/local_file.h"
#include "platform/tags/taglib_text.h"

#include <taglib/fileref.h>
#include <taglib/mp4file.h>
#include <taglib/tpropertymap.h>

#include <QRegularExpression>
#include <cmath>

namespace {

// Opus declares gains in 1/256 dB to -23 LUFS, five decibels below the ReplayGain reference.
constexpr double kR128ToReplayGainDb = 5.0;

QString FirstValue(const TagLib::PropertyMap& properties, const char* key)
{
    const auto found = properties.find(key);
    return found == properties.end() || found->second.isEmpty() ? QString() : ToQString(found->second.front());
}

// Freeform atoms ("----:com.apple.iTunes:replaygain_track_gain") by their name in any case.
QString Mp4Freeform(const TagLib::MP4::Tag& tag, const QString& name)
{
    // The first item in map order whose key matches without regard to case, and that holds a
    // string, supplies the value.
    const QString wanted = QStringLiteral("----:com.apple.iTunes:") + name;
    for (const auto& [key, item] : tag.itemMap())
        if (ToQString(key).compare(wanted, Qt::CaseInsensitive) == 0 && !item.toStringList().isEmpty())
            return ToQString(item.toStringList().front());
    return {};
}

// R128 gains are signed Q7.8 integers: "-1280" is -5 dB to -23 LUFS, which gives -5 + 5 = 0 dB
// here.
std::optional<double> R128Gain(const QString& text)
{
    bool ok = false;
    const int q78 = text.trimmed().toInt(&ok);
    // Values outside a signed 16-bit range are rejected.
    if (!ok || q78 < -32768 || q78 > 32767) return std::nullopt;
    return q78 / 256.0 + kR128ToReplayGainDb;
}

} // namespace

std::optional<double> ParseReplayGainNumber(const QString& text)
{
    // Accepts an optionally signed decimal with an optional "dB" in any case and surrounding
    // spaces, such as "-6.50 dB", "3." or ".5"; exponents, "nan" and trailing text do not match.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))\\s*(dB)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

TReplayGainTags ReadReplayGainTags(const QString& localName)
{
    TReplayGainTags tags;
    TTagReadStream input(localName);
    if (!input.stream.isOpen()) return tags;
    TagLib::FileRef ref(&input.stream, false);
    if (ref.isNull()) return tags;
    const auto* mp4 = dynamic_cast<TagLib::MP4::File*>(ref.file());
    // MP4 items are looked up directly, so its property map is left empty.
    const TagLib::PropertyMap properties = mp4 ? TagLib::PropertyMap() : ref.file()->properties();
    const auto read = [&](const char* key) -> QString {
        if (mp4) return mp4->tag() ? Mp4Freeform(*mp4->tag(), QString::fromLatin1(key)) : QString();
        return FirstValue(properties, key);
    };
    tags.trackGain = ParseReplayGainNumber(read("REPLAYGAIN_TRACK_GAIN"));
    tags.trackPeak = ParseReplayGainNumber(read("REPLAYGAIN_TRACK_PEAK"));
    tags.albumGain = ParseReplayGainNumber(read("REPLAYGAIN_ALBUM_GAIN"));
    tags.albumPeak = ParseReplayGainNumber(read("REPLAYGAIN_ALBUM_PEAK"));
    // Peaks have no R128 form; only the gains fall back.
    if (!tags.trackGain) tags.trackGain = R128Gain(read("R128_TRACK_GAIN"));
    if (!tags.albumGain) tags.albumGain = R128Gain(read("R128_ALBUM_GAIN"));
    return tags;
}
