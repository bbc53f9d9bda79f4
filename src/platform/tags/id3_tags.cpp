/*
 * Reads and writes the ID3v1 and ID3v2 tags of MPEG files through TagLib as TID3v1Fields,
 * TID3v2Fields and a picture list. Reading goes through ReadFrom, either on a file stream or on
 * bytes. Each write (SaveID3Tags, ReplaceID3Cover, DeleteID3Cover) is a TFileEdit that InMemory
 * runs on a copy of the file's bytes. A TTagCheck then rereads the written copy, and both go to
 * RewriteTagsSafely. The comment, lyrics and link frames are picked by the same helpers for
 * reading and replacing, so a save replaces the frame the editor showed.
 */
#include "platform/tags/id3_tags.h"

#include "platform/store/local_name.h"
#include "platform/tags/genre_names.h"
#include "platform/tags/id3v1_text.h"
#include "platform/tags/safe_tag_write.h"
#include "platform/tags/taglib_text.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <QFile>

namespace {

using TagLib::ID3v2::Frame;
using TagLib::ID3v2::Tag;

const TagLib::ByteVector kEnglish("eng");
const QString kUrlDescription = QStringLiteral("Description");

// The ID3v2 text frames of the table, each with its field.
struct TTextFrame {
    const char* id;
    // A pointer to member, so the one table drives both ReadV2Fields and WriteV2Fields.
    QString TID3v2Fields::*field;
};
constexpr TTextFrame kTextFrames[] = {
    {"TRCK", &TID3v2Fields::track},       {"TPOS", &TID3v2Fields::disc},        {"TIT2", &TID3v2Fields::title},
    {"TPE1", &TID3v2Fields::artist},      {"TALB", &TID3v2Fields::album},       {"TDRC", &TID3v2Fields::year},
    {"TPE2", &TID3v2Fields::albumArtist}, {"TCOM", &TID3v2Fields::composer},    {"TPUB", &TID3v2Fields::publisher},
    {"TOPE", &TID3v2Fields::origArtists}, {"TCOP", &TID3v2Fields::copyright},   {"TENC", &TID3v2Fields::encoded},
    {"TBPM", &TID3v2Fields::bpm},
};

// The comment or lyrics frame the editor shows and replaces: the English one without a
// description, else any without one.
template <typename TFrame>
TFrame* ShownTextFrame(const Tag& tag, const char* id)
{
    // For frames [French, no description], [English, "x"], [English, no description], the third is
    // returned; without the third, the first.
    TFrame* anyLanguage = nullptr;
    for (Frame* frame : tag.frameList(id)) {
        auto* text = dynamic_cast<TFrame*>(frame);
        // Frames of the id that are not of the expected class, or that have a description, are
        // never chosen.
        if (!text || !text->description().isEmpty()) continue;
        if (text->language() == kEnglish) return text;
        if (!anyLanguage) anyLanguage = text;
    }
    return anyLanguage;
}

// The link the editor shows and replaces: the one described "Description", else the first.
TagLib::ID3v2::UserUrlLinkFrame* ShownUrlFrame(const Tag& tag)
{
    TagLib::ID3v2::UserUrlLinkFrame* first = nullptr;
    for (Frame* frame : tag.frameList("WXXX")) {
        auto* link = dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame*>(frame);
        if (!link) continue;
        // The description must match exactly, case included.
        if (ToQString(link->description()) == kUrlDescription) return link;
        if (!first) first = link;
    }
    return first;
}

QString UserText(const Tag& tag, const QString& description)
{
    for (Frame* frame : tag.frameList("TXXX")) {
        auto* text = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(frame);
        // The description matches ignoring case, and only the first matching frame is read.
        if (text && ToQString(text->description()).compare(description, Qt::CaseInsensitive) == 0) {
            const TagLib::StringList values = text->fieldList();
            // The first field is the description and the second the value, so a frame with no
            // value reads as empty.
            return values.size() > 1 ? ToQString(values[1]).trimmed() : QString();
        }
    }
    return {};
}

QString FrameText(const Tag& tag, const char* id)
{
    const auto& frames = tag.frameList(id);
    // Only the first frame of the id is read.
    return frames.isEmpty() ? QString() : ToQString(frames.front()->toString()).trimmed();
}

// A genre given as an ID3v1 number ("17" or "(17)") reads as its name.
QString GenreText(const Tag& tag)
{
    const auto& frames = tag.frameList("TCON");
    auto* frame = frames.isEmpty() ? nullptr : dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
    if (!frame) return {};
    QStringList genres;
    for (const TagLib::String& value : frame->fieldList()) {
        QString text = ToQString(value).trimmed();
        // "(17)" becomes "17" and reads as "Rock". Text that is not a number keeps its original
        // form, so "(Rock)" stays "(Rock)".
        if (text.startsWith(u'(') && text.endsWith(u')')) text = text.mid(1, text.size() - 2);
        bool number = false;
        const int n = text.toInt(&number);
        genres.append(number ? ID3v1GenreName(n) : ToQString(value).trimmed());
    }
    // A number with no name gives an empty string, which is dropped here.
    genres.removeAll(QString());
    // Values "17" and "Jazz" read as "Rock / Jazz".
    return genres.join(QStringLiteral(" / "));
}

TID3v2Fields ReadV2Fields(const Tag& tag)
{
    TID3v2Fields fields;
    for (const TTextFrame& text : kTextFrames) fields.*text.field = FrameText(tag, text.id);
    fields.genre = GenreText(tag);
    if (auto* comment = ShownTextFrame<TagLib::ID3v2::CommentsFrame>(tag, "COMM")) fields.comment = ToQString(comment->text());
    if (auto* lyrics = ShownTextFrame<TagLib::ID3v2::UnsynchronizedLyricsFrame>(tag, "USLT")) fields.lyrics = ToQString(lyrics->text());
    if (auto* link = ShownUrlFrame(tag)) fields.url = ToQString(link->url()).trimmed();
    fields.trackGain = UserText(tag, QStringLiteral("replaygain_track_gain"));
    fields.albumGain = UserText(tag, QStringLiteral("replaygain_album_gain"));
    return fields;
}

TID3v1Fields ReadV1Fields(const TagLib::ID3v1::Tag& tag)
{
    TID3v1Fields fields;
    // A track or year of 0 reads as empty.
    fields.track = tag.track() > 0 ? QString::number(tag.track()) : QString();
    fields.title = ToQString(tag.title());
    fields.artist = ToQString(tag.artist());
    fields.album = ToQString(tag.album());
    fields.year = tag.year() > 0 ? QString::number(tag.year()) : QString();
    fields.genre = ID3v1GenreName(int(tag.genreNumber()));
    fields.comment = ToQString(tag.comment());
    return fields;
}

std::vector<TID3Picture> ReadPictures(const Tag& tag)
{
    std::vector<TID3Picture> pictures;
    // The index counts every frame, not only pictures. It is the position in the whole frame list
    // that ReplaceID3Cover and DeleteID3Cover take as `frameIndex`.
    int index = 0;
    for (Frame* frame : tag.frameList()) {
        if (auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
            pictures.push_back({index, int(picture->type()), ToQString(picture->description()), ToQString(picture->mimeType()),
                                ToQBytes(picture->picture())});
        ++index;
    }
    return pictures;
}

TID3Tags ReadFrom(TagLib::IOStream& stream)
{
    UseID3v1Latin1Text();
    TID3Tags tags;
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isOpen()) return tags;
    if (file.hasID3v1Tag()) tags.v1 = ReadV1Fields(*file.ID3v1Tag());
    if (Tag* v2 = file.ID3v2Tag()) {
        tags.v2Version = int(v2->header()->majorVersion());
        // The version is kept even when the file has no ID3v2 tag, but fields and pictures are
        // read only when it has one.
        if (file.hasID3v2Tag()) {
            tags.v2 = ReadV2Fields(*v2);
            tags.pictures = ReadPictures(*v2);
        }
    }
    return tags;
}

// ---- writing -------------------------------------------------------------------------------

// The frames as plain pointers: a copy of TagLib's own list would share its storage, which
// deletes the frames when the tag's list changes and the copy goes last.
std::vector<Frame*> Frames(const Tag& tag, const char* id = nullptr)
{
    const TagLib::ID3v2::FrameList& list = id ? tag.frameList(id) : tag.frameList();
    return std::vector<Frame*>(list.begin(), list.end());
}

// ID3v2.3 has no UTF-8 encoding, so version 3 gets UTF-16 and version 4 gets UTF-8.
TagLib::String::Type TextEncoding(int version) { return version == 3 ? TagLib::String::UTF16 : TagLib::String::UTF8; }

void SetTextFrame(Tag& tag, const char* id, const QString& value, int version)
{
    // Every frame of the id goes, so duplicates collapse into one and an empty value deletes the
    // field.
    tag.removeFrames(id);
    if (value.isEmpty()) return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TextEncoding(version));
    frame->setText(ToTagString(value));
    tag.addFrame(frame);
}

template <typename TFrame>
void SetLanguageText(Tag& tag, const char* id, const QString& value, int version)
{
    // Only the shown frame is replaced; frames in other languages or with descriptions stay.
    if (TFrame* shown = ShownTextFrame<TFrame>(tag, id)) tag.removeFrame(shown);
    if (value.isEmpty()) return;
    auto* frame = new TFrame(TextEncoding(version));
    frame->setLanguage(kEnglish);
    // English with no description, so the next read picks this frame first.
    frame->setDescription(TagLib::String());
    frame->setText(ToTagString(value));
    tag.addFrame(frame);
}

// A link is Latin-1 text, made so the way ID3v1 text is.
QString Latin1Url(const QString& url) { return QString::fromLatin1(ID3v1TextBytes(url)); }

void WriteV2Fields(Tag& tag, const TID3v2Fields& fields, int version)
{
    // The year is written only as TDRC, so any TYER frame is dropped.
    tag.removeFrames("TYER");
    for (const TTextFrame& text : kTextFrames) SetTextFrame(tag, text.id, fields.*text.field, version);
    SetTextFrame(tag, "TCON", fields.genre, version);
    SetLanguageText<TagLib::ID3v2::CommentsFrame>(tag, "COMM", fields.comment, version);
    SetLanguageText<TagLib::ID3v2::UnsynchronizedLyricsFrame>(tag, "USLT", fields.lyrics, version);
    if (auto* shown = ShownUrlFrame(tag)) tag.removeFrame(shown);
    if (!fields.url.isEmpty()) {
        auto* link = new TagLib::ID3v2::UserUrlLinkFrame(TextEncoding(version));
        link->setDescription(ToTagString(kUrlDescription));
        // The link is reduced to Latin-1 before it is stored.
        link->setUrl(ToTagString(Latin1Url(fields.url)));
        tag.addFrame(link);
    }
}

void WriteV1Fields(TagLib::ID3v1::Tag& tag, const TID3v1Fields& fields)
{
    // A track outside 1 to 255 or not a number is written as 0.
    tag.setTrack(unsigned(ID3v1TrackNumber(fields.track)));
    tag.setTitle(ToTagString(fields.title));
    tag.setArtist(ToTagString(fields.artist));
    tag.setAlbum(ToTagString(fields.album));
    // A year that is not a number is written as 0.
    tag.setYear(fields.year.toUInt());
    // An empty genre is written as 255.
    tag.setGenreNumber(unsigned(fields.genre.isEmpty() ? 255 : ID3v1GenreNumber(fields.genre)));
    tag.setComment(ToTagString(fields.comment));
}

// Version 3 stays 3; everything else is written as 4, the newest TagLib writes.
TagLib::ID3v2::Version WriteVersion(const TagLib::MPEG::File& file)
{
    const Tag* tag = const_cast<TagLib::MPEG::File&>(file).ID3v2Tag();
    // A file with no ID3v2 tag is written as version 4.
    return file.hasID3v2Tag() && tag && tag->header()->majorVersion() == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
}

using TFileEdit = std::function<bool(TagLib::MPEG::File& file, QString* error)>;

// Edits the tags on a copy of the bytes in memory.
TTagEdit InMemory(const TFileEdit& edit)
{
    // `edit` is captured by value, but the callers' edits capture their locals by reference, so
    // the result must run before those callers return.
    return [edit](const QByteArray& current, QString* error) -> std::optional<QByteArray> {
        UseID3v1Latin1Text();
        TagLib::ByteVectorStream stream(ToTagBytes(current));
        {
            TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
            if (!file.isOpen() || !edit(file, error)) return std::nullopt;
        }
        return ToQBytes(*stream.data());
    };
}

bool Fail(QString* error, const QString& description)
{
    if (error) *error = description;
    return false;
}

bool SaveV2(TagLib::MPEG::File& file, QString* error)
{
    // StripNone keeps the file's other tags in place while ID3v2 is saved.
    if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, WriteVersion(file), TagLib::File::DoNotDuplicate))
        return Fail(error, QStringLiteral("TagLib did not write the ID3v2 tag"));
    return true;
}

// The text frames the editor wrote read back as written (the year and the link are written in
// the form their version holds).
bool SameEditableText(const TID3v2Fields& meant, const TID3v2Fields& found)
{
    // The year and both gains are copied from what was found, so they are not compared. The link
    // is expected in Latin-1 and trimmed, as reading trims it.
    TID3v2Fields expected = meant;
    expected.year = found.year;
    expected.url = Latin1Url(meant.url).trimmed();
    expected.trackGain = found.trackGain;
    expected.albumGain = found.albumGain;
    return expected == found;
}

} // namespace

TID3Tags ReadID3Tags(const QString& path)
{
    TagLib::FileStream stream(LocalNameBytes(path).constData(), true);
    if (!stream.isOpen()) return {};
    return ReadFrom(stream);
}

TID3Tags ReadID3Tags(const QByteArray& bytes)
{
    TagLib::ByteVectorStream stream(ToTagBytes(bytes));
    return ReadFrom(stream);
}

int ID3v1TrackNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number > 0 && number < 256 ? number : 0;
}

bool SaveID3Tags(const QString& path, const std::optional<TID3v1Fields>& v1, const std::optional<TID3v2Fields>& v2, QString* error)
{
    const TFileEdit edit = [&](TagLib::MPEG::File& file, QString* editError) {
        // Collects the tags to save; a tag that is not requested is stripped instead.
        int tags = TagLib::MPEG::File::NoTags;
        if (v1) {
            // Creates an ID3v1 tag when the file has none.
            WriteV1Fields(*file.ID3v1Tag(true), *v1);
            tags |= TagLib::MPEG::File::ID3v1;
        } else if (file.hasID3v1Tag()) {
            file.strip(TagLib::MPEG::File::ID3v1);
        }
        if (v2) {
            // The version passed here decides the text encoding of the new frames.
            WriteV2Fields(*file.ID3v2Tag(true), *v2, WriteVersion(file) == TagLib::ID3v2::v3 ? 3 : 4);
            tags |= TagLib::MPEG::File::ID3v2;
        } else if (file.hasID3v2Tag()) {
            file.strip(TagLib::MPEG::File::ID3v2);
        }
        // With neither tag requested, the strip calls are the whole edit and save is not called.
        if (tags != TagLib::MPEG::File::NoTags
            && !file.save(tags, TagLib::File::StripNone, WriteVersion(file), TagLib::File::DoNotDuplicate))
            return Fail(editError, QStringLiteral("TagLib did not write the tags"));
        return true;
    };
    const TTagCheck check = [&](const QString& copyPath, QString* checkError) {
        const TID3Tags written = ReadID3Tags(copyPath);
        // TagLib leaves out a tag with nothing in it.
        const bool v1Meant = v1 && *v1 != TID3v1Fields{};
        if (written.v1.has_value() != v1Meant) return Fail(checkError, QStringLiteral("the ID3v1 tag did not come out as meant"));
        // The ID3v2 fields are compared only when a tag was requested and one was read back.
        if (v2 && written.v2 && !SameEditableText(*v2, *written.v2))
            return Fail(checkError, QStringLiteral("the ID3v2 tag did not come out as meant"));
        if (!v2 && written.v2) return Fail(checkError, QStringLiteral("the ID3v2 tag was not removed"));
        return true;
    };
    return RewriteTagsSafely(path, InMemory(edit), check, error);
}

bool ReplaceID3Cover(const QString& path, int frameIndex, const QByteArray& data, const QString& mime, const QString& track,
                     QString* error)
{
    const TFileEdit edit = [&](TagLib::MPEG::File& file, QString* editError) {
        Tag& tag = *file.ID3v2Tag(true);
        const int version = WriteVersion(file) == TagLib::ID3v2::v3 ? 3 : 4;
        const std::vector<Frame*> frames = Frames(tag);
        // `frameIndex` counts all frames, as in ReadPictures. An index out of range removes
        // nothing, and the new picture is still added.
        if (frameIndex >= 0 && frameIndex < int(frames.size())) tag.removeFrame(frames[std::size_t(frameIndex)]);
        // The new picture goes before the others, so it is the one shown.
        const std::vector<Frame*> others = Frames(tag, "APIC");
        // Detached without deleting, then added back after the new frame, so the new picture is
        // the first APIC that LoadAPIC and ReadPictures find.
        for (Frame* frame : others) tag.removeFrame(frame, false);
        auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setTextEncoding(TextEncoding(version));
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setMimeType(ToTagString(mime));
        picture->setDescription(TagLib::String());
        picture->setPicture(ToTagBytes(data));
        tag.addFrame(picture);
        for (Frame* frame : others) tag.addFrame(frame);
        // The track is rewritten with the cover; an empty `track` removes TRCK.
        SetTextFrame(tag, "TRCK", track, version);
        return SaveV2(file, editError);
    };
    const TTagCheck check = [&](const QString& copyPath, QString* checkError) {
        const TID3Tags written = ReadID3Tags(copyPath);
        if (written.pictures.empty() || written.pictures.front().data != data || written.pictures.front().mime != mime)
            return Fail(checkError, QStringLiteral("the picture did not come out as meant"));
        return true;
    };
    return RewriteTagsSafely(path, InMemory(edit), check, error);
}

bool DeleteID3Cover(const QString& path, int frameIndex, QString* error)
{
    const TFileEdit edit = [&](TagLib::MPEG::File& file, QString* editError) {
        Tag* tag = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
        const std::vector<Frame*> frames = tag ? Frames(*tag) : std::vector<Frame*>();
        // The index must name an APIC frame; any other frame fails the edit.
        if (frameIndex < 0 || frameIndex >= int(frames.size()) || frames[std::size_t(frameIndex)]->frameID() != "APIC")
            return Fail(editError, QStringLiteral("the tag has no such picture"));
        tag->removeFrame(frames[std::size_t(frameIndex)]);
        return SaveV2(file, editError);
    };
    // Counted from the file before it is rewritten, so the check expects exactly one picture
    // fewer.
    const std::size_t before = ReadID3Tags(path).pictures.size();
    const TTagCheck check = [&](const QString& copyPath, QString* checkError) {
        if (ReadID3Tags(copyPath).pictures.size() + 1 != before) return Fail(checkError, QStringLiteral("the picture was not deleted"));
        return true;
    };
    return RewriteTagsSafely(path, InMemory(edit), check, error);
}

QByteArray RenderID3v2Tag(const TID3v2Fields& fields)
{
    // A free tag with no file, written as version 4 with UTF-8 text.
    Tag tag;
    WriteV2Fields(tag, fields, 4);
    return ToQBytes(tag.render(TagLib::ID3v2::v4));
}
