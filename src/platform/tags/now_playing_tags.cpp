/*
 * Builds what the main window shows for a playing file: the extension picks a reader group, and
 * each reader fills the title, the cover and, where its tag has one, the cue sheet. Every reader
 * opens its own read-only TagLib stream and, when the file or tag does not load, falls back to the
 * playlist row's name as the title. ID3-group files combine ReadID3Tags with an APEv2 tag found
 * through TagLib's MPEG reader.
 */
#include "platform/tags/now_playing_tags.h"

#include "platform/store/local_name.h"
#include "platform/tags/cover_art.h"
#include "platform/tags/id3_tags.h"
#include "platform/tags/taglib_text.h"

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <QFileInfo>
#include <memory>

namespace {

enum class TGroup { None, ID3, VorbisComment, Flac, Wma, Mp4 };

// Expects the lower-cased suffix; any extension not listed gives None.
TGroup GroupOf(const QString& extension)
{
    static const QStringList kID3{"mp3", "mp1", "mp2", "m1a", "m2a", "mpa", "aac", "mpc", "mp+", "mpp", "ofr", "ofs", "tta", "wv", "ape", "mac", "tak"};
    if (kID3.contains(extension)) return TGroup::ID3;
    if (extension == u"ogg" || extension == u"oga" || extension == u"opus") return TGroup::VorbisComment;
    if (extension == u"flac" || extension == u"fla") return TGroup::Flac;
    if (extension == u"wma") return TGroup::Wma;
    if (extension == u"m4a" || extension == u"m4b") return TGroup::Mp4;
    return TGroup::None;
}

// The second argument opens the stream read-only.
struct TReadOnly {
    explicit TReadOnly(const QString& path) : stream(LocalNameBytes(path).constData(), true) {}
    TagLib::FileStream stream;
};

// The first value of a comment field; empty for a null comment, a missing field or a field with no
// values.
QString Field(const TagLib::Ogg::XiphComment* comment, const char* name)
{
    if (!comment) return {};
    const auto fields = comment->fieldListMap();
    const auto it = fields.find(name);
    return it == fields.end() || it->second.isEmpty() ? QString() : ToQString(it->second.front());
}

// Only text items count: a binary or link item under the key reads as empty.
QString ApeText(const TagLib::APE::Tag* tag, const char* key)
{
    if (!tag) return {};
    const auto& items = tag->itemListMap();
    const auto it = items.find(key);
    return it == items.end() || it->second.type() != TagLib::APE::Item::Text ? QString() : ToQString(it->second.toString());
}

void ReadID3Group(const QString& path, const QString& extension, const QString& rowName, TNowPlayingTags& tags)
{
    const TID3Tags id3 = ReadID3Tags(path);
    if (id3.v2) {
        // Each of artist and title falls back to ID3v1 on its own when the ID3v2 field is empty.
        const QString artist = id3.v2->artist.isEmpty() && id3.v1 ? id3.v1->artist : id3.v2->artist;
        const QString title = id3.v2->title.isEmpty() && id3.v1 ? id3.v1->title : id3.v2->title;
        tags.title = TitleText(artist, title, rowName);
    } else if (id3.v1) {
        tags.title = TitleText(id3.v1->artist, id3.v1->title, rowName);
    } else {
        tags.title = rowName;
    }
    TReadOnly input(path);
    std::unique_ptr<TagLib::MPEG::File> file;
    // Audio properties are not read (last argument false); the MPEG reader is only used to find an
    // APEv2 tag.
    if (input.stream.isOpen()) file = std::make_unique<TagLib::MPEG::File>(&input.stream, TagLib::ID3v2::FrameFactory::instance(), false);
    const TagLib::APE::Tag* ape = file && file->isOpen() && file->hasAPETag() ? file->APETag() : nullptr;
    // APEv2 artist and title are tried only when ID3 gave no usable artist or title and the title
    // is still the row name.
    if (tags.title == rowName && ape) tags.title = TitleText(ApeText(ape, "ARTIST"), ApeText(ape, "TITLE"), rowName);
    // The first ID3v2 picture with data wins; pictures with empty data are skipped.
    for (const TID3Picture& picture : id3.pictures) {
        if (picture.data.isEmpty()) continue;
        tags.cover = DecodeID3Picture(picture);
        break;
    }
    if (tags.cover.isNull() && ape) tags.cover = LoadAPECover(path);
    // Only ".mp3" files are kept from reading the APEv2 cue sheet.
    if (extension != u"mp3" && ape) tags.cueSheet = ApeText(ape, "CUESHEET");
}

void ReadVorbisGroup(const QString& path, const QString& rowName, TNowPlayingTags& tags)
{
    TReadOnly input(path);
    // Sets the fallback title and returns in one statement.
    if (!input.stream.isOpen()) return void(tags.title = rowName);
    std::unique_ptr<TagLib::Ogg::File> file = std::make_unique<TagLib::Ogg::Vorbis::File>(&input.stream, false);
    // Vorbis is tried first; when it does not parse, the same stream is read again as Opus.
    if (!file->isValid()) file = std::make_unique<TagLib::Ogg::Opus::File>(&input.stream, false);
    auto* comment = file->isValid() ? dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag()) : nullptr;
    if (!comment) return void(tags.title = rowName);
    tags.title = TitleText(Field(comment, "ARTIST"), Field(comment, "TITLE"), rowName);
    tags.cover = LoadOggCover(path);
}

void ReadFlacGroup(const QString& path, const QString& rowName, TNowPlayingTags& tags)
{
    TReadOnly input(path);
    if (!input.stream.isOpen()) return void(tags.title = rowName);
    TagLib::FLAC::File file(&input.stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid()) return void(tags.title = rowName);
    const TagLib::Ogg::XiphComment* comment = file.hasXiphComment() ? file.xiphComment() : nullptr;
    tags.title = TitleText(Field(comment, "ARTIST"), Field(comment, "TITLE"), rowName);
    tags.cover = LoadFlacCover(path);
    tags.cueSheet = Field(comment, "CUESHEET");
}

void ReadWmaGroup(const QString& path, const QString& rowName, TNowPlayingTags& tags)
{
    TReadOnly input(path);
    if (!input.stream.isOpen()) return void(tags.title = rowName);
    TagLib::ASF::File file(&input.stream, false);
    if (!file.isValid() || !file.tag()) return void(tags.title = rowName);
    // The tag's artist is the "Author" field, its title the "Title" field.
    tags.title = TitleText(ToQString(file.tag()->artist()), ToQString(file.tag()->title()), rowName);
    tags.cover = LoadWMACover(path);
}

void ReadMp4Group(const QString& path, const QString& rowName, TNowPlayingTags& tags)
{
    TReadOnly input(path);
    if (!input.stream.isOpen()) return void(tags.title = rowName);
    TagLib::MP4::File file(&input.stream, false);
    if (!file.isValid() || !file.tag()) return void(tags.title = rowName);
    // The atom's first string, or empty when the atom is absent or holds no strings.
    const auto text = [&](const char* atom) {
        const TagLib::MP4::Item item = file.tag()->item(atom);
        const TagLib::StringList list = item.isValid() ? item.toStringList() : TagLib::StringList();
        return list.isEmpty() ? QString() : ToQString(list.front());
    };
    tags.title = TitleText(text("\xA9" "ART"), text("\xA9" "nam"), rowName);
    tags.cover = LoadMP4Cover(path);
}

} // namespace

QString TitleText(const QString& artist, const QString& title, const QString& rowName)
{
    const QString a = artist.trimmed();
    const QString t = title.trimmed();
    // Artist "Band" and title "" give "Band - "; both empty, after trimming, give the row name.
    return a.isEmpty() && t.isEmpty() ? rowName : a + QStringLiteral(" - ") + t;
}

TNowPlayingTags ReadNowPlayingTags(const QString& path, const QString& rowName)
{
    TNowPlayingTags tags;
    // The suffix is lower-cased first, so "SONG.MP3" reads in the ID3 group.
    const QString extension = QFileInfo(path).suffix().toLower();
    switch (GroupOf(extension)) {
    case TGroup::ID3: ReadID3Group(path, extension, rowName, tags); break;
    case TGroup::VorbisComment: ReadVorbisGroup(path, rowName, tags); break;
    case TGroup::Flac: ReadFlacGroup(path, rowName, tags); break;
    case TGroup::Wma: ReadWmaGroup(path, rowName, tags); break;
    case TGroup::Mp4: ReadMp4Group(path, rowName, tags); break;
    case TGroup::None: tags.title = rowName; break;
    }
    return tags;
}
