/*
 * Finds and decodes cover pictures in several tag kinds through TagLib, and names, describes and
 * picks save formats for pictures. Each loader opens the file through TTagReadStream and reads
 * without audio properties. It takes the first picture of its tag and hands it to Decode with a
 * format taken either from its MIME type, masked by the formats that tag allows, or from its first
 * bytes. Any failure along the way gives a null QImage. Decode bounds the decoded size by
 * kLargestSide.
 */
#include "platform/tags/cover_art.h"

#include "platform/tags/taglib_text.h"
#include "platform/tags/local_file.h"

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

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QFileInfo>
#include <memory>

namespace {

// Bit flags, so an allowed set fits in one int. MimeFormat & allowed gives 0 for a type outside
// the set: GIF (8) & (Jpeg | Png) (5) is 0.
enum TFormat { Jpeg = 1, Bitmap = 2, Png = 4, Gif = 8 };

const char* FormatName(int format)
{
    switch (format) {
    case Jpeg: return "JPEG";
    case Bitmap: return "BMP";
    case Png: return "PNG";
    // Callers pass only one of the four flags, so the default stands for Gif.
    default: return "GIF";
    }
}

int MimeFormat(const QString& mime)
{
    const QString lower = mime.toLower();
    if (lower == u"image/jpeg" || lower == u"image/jpg") return Jpeg;
    if (lower == u"image/bmp") return Bitmap;
    if (lower == u"image/png") return Png;
    if (lower == u"image/gif") return Gif;
    return 0;
}

// A picture larger than this on a side is decoded scaled down: covers are shown small, and a
// huge one would cost seconds and hundreds of megabytes.
constexpr int kLargestSide = 2048;

QImage Decode(const QByteArray& data, int format)
{
    // Format 0 covers an unknown MIME type or one the tag does not allow.
    if (data.isEmpty() || format == 0) return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FormatName(format));
    // The size is read before decoding. A 4000 x 3000 picture is decoded at 2048 x 1536. When the
    // reader cannot give the size, the picture decodes at full size.
    if (const QSize size = reader.size(); size.isValid() && std::max(size.width(), size.height()) > kLargestSide)
        reader.setScaledSize(size.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio));
    return reader.read();
}

QImage DecodeByMime(const QByteArray& data, const QString& mime, int allowed) { return Decode(data, MimeFormat(mime) & allowed); }

int MagicFormat(const QByteArray& data)
{
    if (data.startsWith("\xFF\xD8")) return Jpeg;
    // Gif is never returned, so a GIF in an APEv2 item or an MP4 cover gives no image.
    if (data.startsWith("\x89P")) return Png;
    if (data.startsWith("BM")) return Bitmap;
    return 0;
}

QImage FirstFlacPicture(const TagLib::List<TagLib::FLAC::Picture*>& pictures, int allowed)
{
    // Only the first picture is tried; if it does not decode the result is null, and later ones
    // are not tried.
    if (pictures.isEmpty()) return {};
    const TagLib::FLAC::Picture* first = pictures.front();
    return DecodeByMime(ToQBytes(first->data()), ToQString(first->mimeType()), allowed);
}

} // namespace

// All four formats are allowed for ID3v2.
QImage DecodeID3Picture(const TID3Picture& picture) { return DecodeByMime(picture.data, picture.mime, Jpeg | Bitmap | Png | Gif); }

QString ID3PictureTypeName(int type)
{
    static const char* const kNames[] = {"Other",
                                         "32x32 pixels 'file icon' (PNG only)",
                                         "Other file icon",
                                         "Cover (front)",
                                         "Cover (back)",
                                         "Leaflet page",
                                         "Media (e.g. label side of CD)",
                                         "Lead artist/lead performer/soloist",
                                         "Artist/performer",
                                         "Conductor",
                                         "Band/Orchestra",
                                         "Composer",
                                         "Lyricist/text writer",
                                         "Recording Location",
                                         "During recording",
                                         "During performance",
                                         "Movie/video screen capture",
                                         "A bright coloured fish",
                                         "Illustration",
                                         "Band/artist logotype",
                                         "Publisher/Studio logotype"};
    // Any number outside the table, negative included, reads as "Other".
    return type >= 0 && type < int(std::size(kNames)) ? QString::fromLatin1(kNames[type]) : QString::fromLatin1(kNames[0]);
}

QString ID3PictureHint(const TID3Picture& picture)
{
    // "%.f" rounds to whole kilobytes: 5000 bytes give 4.88, so the hint is "Cover (front),
    // image/png, 5 KB".
    return ID3PictureTypeName(picture.type) + QStringLiteral(", ") + picture.mime.toLower() + QStringLiteral(", ")
           + QString::asprintf("%.f", double(picture.data.size()) / 1024) + QStringLiteral(" KB");
}

QString PictureMimeType(const QString& fileName)
{
    // The suffix after the last dot, upper-cased, so "a.Jpeg" matches.
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == u"JPG" || extension == u"JPEG") return QStringLiteral("image/jpeg");
    if (extension == u"PNG") return QStringLiteral("image/png");
    if (extension == u"BMP") return QStringLiteral("image/bmp");
    if (extension == u"GIF") return QStringLiteral("image/gif");
    return {};
}

TPictureSaveFormat PictureSaveFormat(const QString& mime)
{
    // Goes through MimeFormat, so "image/jpg" and any case of the type give the jpg filter too.
    switch (MimeFormat(mime)) {
    case Jpeg: return {QStringLiteral("JPG - JPEG Image (*.jpg)"), QStringLiteral("jpg")};
    case Png: return {QStringLiteral("PNG - Portable Network Graphics (*.png)"), QStringLiteral("png")};
    case Gif: return {QStringLiteral("GIF - Compuserve GIF (*.gif)"), QStringLiteral("gif")};
    case Bitmap: return {QStringLiteral("BMP - Windows Bitmap (*.bmp)"), QStringLiteral("bmp")};
    default: return {};
    }
}

QImage LoadAPIC(const QString& path)
{
    // The first frame with data wins whatever its picture type. If it fails to decode, the result
    // is null and later frames are not tried.
    for (const TID3Picture& picture : ReadID3Tags(path).pictures)
        if (!picture.data.isEmpty()) return DecodeID3Picture(picture);
    return {};
}

QImage LoadAPECover(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::MPEG::File file(&input.stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isOpen() || !file.hasAPETag()) return {};
    for (const auto& [key, item] : file.APETag()->itemListMap()) {
        // Text items are skipped; only binary items can hold a picture.
        if (item.type() != TagLib::APE::Item::Binary) continue;
        // A picture item holds the picture's file name and a zero before the picture.
        QByteArray data = ToQBytes(item.binaryData());
        // The name and its zero are dropped only when the data does not already start with a known
        // signature. A bare picture that holds a zero byte is kept whole. "cover.jpg", a zero,
        // then the picture leaves just the picture.
        if (const qsizetype zero = data.indexOf('\0'); zero >= 0 && MagicFormat(data) == 0) data.remove(0, zero + 1);
        // A binary item that is not a JPEG, PNG or bitmap is passed over and the next is tried.
        if (const int format = MagicFormat(data)) return Decode(data, format);
    }
    return {};
}

QImage LoadOggCover(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    std::unique_ptr<TagLib::Ogg::File> file = std::make_unique<TagLib::Ogg::Vorbis::File>(&input.stream, false);
    // A stream that is not Ogg Vorbis is tried again as Opus.
    if (!file->isValid()) file = std::make_unique<TagLib::Ogg::Opus::File>(&input.stream, false);
    // The cast guards against a tag of another class, which gives a null image.
    auto* comment = file->isValid() ? dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag()) : nullptr;
    return comment ? FirstFlacPicture(comment->pictureList(), Jpeg | Png | Bitmap) : QImage();
}

QImage LoadFlacCover(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::FLAC::File file(&input.stream, TagLib::ID3v2::FrameFactory::instance(), false);
    return file.isValid() ? FirstFlacPicture(file.pictureList(), Jpeg | Png | Bitmap) : QImage();
}

QImage LoadWMACover(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::ASF::File file(&input.stream, false);
    // `contains` is checked first so `attribute` is asked only for a key that is there.
    if (!file.isValid() || !file.tag() || !file.tag()->contains("WM/Picture")) return {};
    const TagLib::ASF::AttributeList attributes = file.tag()->attribute("WM/Picture");
    if (attributes.isEmpty()) return {};
    const TagLib::ASF::Picture picture = attributes.front().toPicture();
    // Only JPEG and PNG are allowed here.
    return DecodeByMime(ToQBytes(picture.picture()), ToQString(picture.mimeType()), Jpeg | Png);
}

QImage LoadMP4Cover(const QString& path)
{
    TTagReadStream input(path);
    if (!input.stream.isOpen()) return {};
    TagLib::MP4::File file(&input.stream, false);
    if (!file.isValid() || !file.tag() || !file.tag()->contains("covr")) return {};
    const TagLib::MP4::CoverArtList covers = file.tag()->item("covr").toCoverArtList();
    if (covers.isEmpty()) return {};
    const QByteArray data = ToQBytes(covers.front().data());
    const int format = MagicFormat(data);
    // The type is taken from the data's first bytes, not from the item, and only JPEG and PNG
    // decode.
    return format == Jpeg || format == Png ? Decode(data, format) : QImage();
}
