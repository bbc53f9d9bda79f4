/*
 * Lists the raw tag contents of a file as "name = value" lines, one lister per tag format: APEv2,
 * Vorbis comments, FLAC metadata, MP4 atoms and WMA attributes. Each lister opens the file
 * read-only through TagLib and returns no lines when the file or its tag does not load. Binary
 * values show as their size in bytes rather than their contents. FLAC also gets its own block
 * scan, so that blocks TagLib does not present still show with their type and size.
 */
#include "platform/tags/tag_listings.h"

#include "platform/tags/audio_span.h"
#include "platform/tags/local_file.h"
#include "platform/tags/taglib_text.h"

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <QFile>
#include <QtEndian>
#include <memory>

namespace {

// FLAC metadata block types: picture and Vorbis comment.
constexpr int kFlacPictureBlock = 6;
constexpr int kFlacCommentBlock = 4;
// More blocks than any real file has: a damaged file does not keep the reader busy.
constexpr int kMaxFlacBlocks = 4096;

// Bytes(1024) gives "1024 bytes".
QString Line(const QString& name, const QString& value) { return name + QStringLiteral(" = ") + value; }
QString Bytes(qint64 size) { return QString::number(size) + QStringLiteral(" bytes"); }

// With `skipEmpty`, values that are empty strings are left out; every value of a field with
// several values gets its own line.
void AppendComments(QStringList& lines, const TagLib::Ogg::XiphComment& comment, bool skipEmpty)
{
    for (const auto& [name, values] : comment.fieldListMap())
        for (const TagLib::String& value : values)
            if (!skipEmpty || !value.isEmpty()) lines.append(Line(ToQString(name), ToQString(value)));
}

void AppendPictures(QStringList& lines, const TagLib::List<TagLib::FLAC::Picture*>& pictures)
{
    for (const TagLib::FLAC::Picture* picture : pictures)
        lines.append(Line(QStringLiteral("METADATA_BLOCK_PICTURE"), Bytes(picture->render().size())));
}

struct TFlacBlock {
    int type;
    qint64 size;
};

// The metadata blocks in file order, after an ID3v2 tag that may come first.
std::vector<TFlacBlock> FlacBlocks(const QString& path)
{
    std::vector<TFlacBlock> blocks;
    QFile file;
    if (!OpenLocalFileForReading(file, path)) return blocks;
    // Skips the ID3v2 tag whose size ID3v2TagSize gives for the first ten bytes; no "fLaC" marker
    // right after it gives no blocks.
    if (!file.seek(ID3v2TagSize(file.peek(10))) || file.read(4) != "fLaC") return blocks;
    for (int count = 0; count < kMaxFlacBlocks; ++count) {
        const QByteArray header = file.read(4);
        if (header.size() != 4) break;
        // The low seven bits are the block type and the high bit marks the last block; the length
        // is 24-bit big-endian. Header bytes 84 00 00 28 give type 4, last, 40 bytes.
        const int type = quint8(header[0]) & 0x7F;
        const qint64 size = (qint64(quint8(header[1])) << 16) | (quint8(header[2]) << 8) | quint8(header[3]);
        blocks.push_back({type, size});
        // Stops after the last block, a failed seek, or a block reaching past the end of the file.
        if ((quint8(header[0]) & 0x80) || !file.seek(file.pos() + size) || file.pos() > file.size()) break;
    }
    return blocks;
}

QString ApeValue(const TagLib::APE::Item& item)
{
    switch (item.type()) {
    // Several text values are joined with " / ".
    case TagLib::APE::Item::Text: return ToQString(item.values().toString(" / "));
    case TagLib::APE::Item::Binary: return Bytes(item.binaryData().size());
    default: return QStringLiteral("Unknown format");
    }
}

// MP4 atoms whose value is a number, by the width TagLib reads them in.
QString Mp4Number(const QString& name, const TagLib::MP4::Item& item)
{
    // Each list names the atoms read at that width; any other atom reads as a signed int, and
    // "plID" as a 64-bit one.
    static const QStringList flags{"cpil", "pgap", "pcst", "hdvd"};
    static const QStringList bytes{"rtng", "stik", "akID", "shwm"};
    static const QStringList unsignedInts{"cnID", "atID", "sfID", "geID", "cmID"};
    if (flags.contains(name)) return QString::number(item.toBool() ? 1 : 0);
    if (bytes.contains(name)) return QString::number(item.toByte());
    if (unsignedInts.contains(name)) return QString::number(item.toUInt());
    if (name == u"plID") return QString::number(item.toLongLong());
    return QString::number(item.toInt());
}

QString Mp4Value(const QString& name, const TagLib::MP4::Item& item)
{
    if (name == u"trkn" || name == u"disk") {
        const auto pair = item.toIntPair();
        // A track pair of 3 of 12 shows as "3 / 12".
        return QStringLiteral("%1 / %2").arg(pair.first).arg(pair.second);
    }
    if (name == u"covr") {
        qint64 size = 0;
        const TagLib::MP4::CoverArtList covers = item.toCoverArtList();
        for (const TagLib::MP4::CoverArt& cover : covers) size += cover.data().size();
        // Two covers of 100 and 50 bytes show as "2 covers = 150 bytes".
        return QStringLiteral("%1 covers = %2").arg(covers.size()).arg(Bytes(size));
    }
    // Strings are tried first, then binary data, and only then a number.
    const TagLib::StringList texts = item.toStringList();
    if (!texts.isEmpty()) return ToQString(texts.toString(" / "));
    const TagLib::ByteVectorList data = item.toByteVectorList();
    if (!data.isEmpty()) {
        qint64 size = 0;
        for (const TagLib::ByteVector& block : data) size += block.size();
        return Bytes(size);
    }
    return Mp4Number(name, item);
}

QString WmaValue(const QString& name, const TagLib::ASF::Attribute& attribute)
{
    using TagLib::ASF::Attribute;
    // "WM/Picture" shows only the size of its image.
    if (name == u"WM/Picture") return Bytes(attribute.toPicture().picture().size());
    switch (attribute.type()) {
    case Attribute::UnicodeType: return ToQString(attribute.toString());
    case Attribute::BoolType: return QString::number(attribute.toBool() ? 1 : 0);
    case Attribute::WordType: return QString::number(attribute.toUShort());
    case Attribute::DWordType: return QString::number(attribute.toUInt());
    case Attribute::QWordType: return QString::number(attribute.toULongLong());
    default: return Bytes(attribute.toByteVector().size());
    }
}

} // namespace

QStringList ListApeItems(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::MPEG::File file(&input.stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isOpen() || !file.hasAPETag()) return {};
    QStringList lines;
    // The item's own key is shown, in the case it has in the file.
    for (const auto& [key, item] : file.APETag()->itemListMap()) lines.append(Line(ToQString(item.key()), ApeValue(item)));
    return lines;
}

QStringList ListVorbisComments(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    // An ".ogg" may hold Opus and an ".opus" Vorbis: whichever reads is the one.
    std::unique_ptr<TagLib::Ogg::File> file = std::make_unique<TagLib::Ogg::Vorbis::File>(&input.stream, false);
    if (!file->isValid()) file = std::make_unique<TagLib::Ogg::Opus::File>(&input.stream, false);
    auto* comment = file->isValid() ? dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag()) : nullptr;
    if (!comment) return {};
    // The vendor line comes first, then every comment value including empty ones, then the
    // pictures.
    QStringList lines{Line(QStringLiteral("Vendor"), ToQString(comment->vendorID()))};
    AppendComments(lines, *comment, false);
    AppendPictures(lines, comment->pictureList());
    return lines;
}

QStringList ListFlacMetadata(const QString& path)
{
    QStringList lines;
    {
        TTagReadStream input(path);
        if (!input.stream.isOpen()) return {};
        TagLib::FLAC::File file(&input.stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!file.isValid()) return {};
        if (file.hasXiphComment()) AppendComments(lines, *file.xiphComment(), true);
    }
    // Blocks other than comments and pictures come after the comments, in file order, and the
    // picture blocks come last.
    for (const TFlacBlock& block : FlacBlocks(path)) {
        if (block.type != kFlacCommentBlock && block.type != kFlacPictureBlock)
            lines.append(Line(QStringLiteral("METADATA_BLOCK_%1").arg(block.type), Bytes(block.size)));
    }
    for (const TFlacBlock& block : FlacBlocks(path))
        if (block.type == kFlacPictureBlock) lines.append(Line(QStringLiteral("METADATA_BLOCK_PICTURE"), Bytes(block.size)));
    return lines;
}

QStringList ListMp4Atoms(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::MP4::File file(&input.stream, false);
    if (!file.isValid() || !file.tag()) return {};
    QStringList lines;
    for (const auto& [key, item] : file.tag()->itemMap()) {
        const QString name = ToQString(key);
        // Freeform "----" atoms are left out.
        if (!name.startsWith(QStringLiteral("----"))) lines.append(Line(name, Mp4Value(name, item)));
    }
    return lines;
}

QStringList ListWmaAttributes(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::ASF::File file(&input.stream, false);
    if (!file.isValid() || !file.tag()) return {};
    const TagLib::ASF::Tag& tag = *file.tag();
    QStringList lines;
    // The content description object's fields come first, under their names in the file.
    const std::pair<const char*, TagLib::String> described[] = {
        {"Title", tag.title()}, {"Author", tag.artist()}, {"Copyright", tag.copyright()}, {"Description", tag.comment()}, {"Rating", tag.rating()}};
    // Empty described fields are left out.
    for (const auto& [name, value] : described)
        if (!value.isEmpty()) lines.append(Line(QString::fromLatin1(name), ToQString(value)));
    for (const auto& [key, attributes] : tag.attributeListMap()) {
        const QString name = ToQString(key);
        // Each value of an attribute with several values gets its own line under the same name.
        for (const TagLib::ASF::Attribute& attribute : attributes) lines.append(Line(name, WmaValue(name, attribute)));
    }
    return lines;
}
