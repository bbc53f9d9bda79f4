/*
 * Tests the functions that turn a file's metadata into "NAME = value" lines, and the cover
 * loaders, on files encoded from the fixture media and then edited with TagLib. Binary items such
 * as pictures are listed by their size in bytes, and each test works out the expected size from
 * the data it stored. Cover loaders are checked by the decoded picture size, or by a null image
 * where the picture's own bytes are not accepted. A file that is not audio, or that does not
 * exist, gives no lines and no cover from any of them.
 */
#include "platform/tags/cover_art.h"
#include "platform/tags/tag_listings.h"
#include "support/tag_fixtures.h"

#include <gtest/gtest.h>

#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/opusfile.h>

namespace {

using TagLib::ByteVector;

// Wraps the bytes using the array's own size, with no trailing terminator.
ByteVector ToVector(const QByteArray& bytes) { return ByteVector(bytes.constData(), unsigned(bytes.size())); }

// The size of a FLAC picture block for a picture with `mime`, no description and `data`.
qint64 PictureBlockSize(const char* mime, const QByteArray& data) { return 32 + qint64(qstrlen(mime)) + data.size(); }

// Each test gets its own fixture files, and Valid must hold before any encoding is tried.
class TagListings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fFiles.Valid()); }
    TTagFixtures fFiles;
};

TEST_F(TagListings, OggVorbisAndOpusListTheVendorTheirCommentsAndPicturesAsSizes)
{
    // The PNG's bytes, used to predict the size the listing reports for the embedded picture.
    const QByteArray png = TTagFixtures::Bytes(fFiles.Picture("c.png", "PNG"));
    // The same checks run for Vorbis and Opus, which both keep their tags in a Xiph comment.
    for (const auto& [name, codec] : {std::pair{QStringLiteral("a.ogg"), QStringList{"-c:a", "libvorbis"}},
                                      std::pair{QStringLiteral("a.opus"), QStringList{"-c:a", "libopus"}}}) {
        const QString path = fFiles.Encoded(name, codec, false);
        ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
        {
            // Destroyed at the end of this block, so the saved file is closed before it is listed.
            std::unique_ptr<TagLib::Ogg::File> file;
            if (name.endsWith(".opus")) file = std::make_unique<TagLib::Ogg::Opus::File>(QFile::encodeName(path).constData(), false);
            else file = std::make_unique<TagLib::Ogg::Vorbis::File>(QFile::encodeName(path).constData(), false);
            // An Ogg file's tag is expected to be a Xiph comment, which can take a picture.
            auto* comment = dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag());
            ASSERT_TRUE(comment);
            comment->addPicture(MakeFlacPicture(fFiles.Path("c.png"), "image/png"));
            ASSERT_TRUE(file->save());
        }
        const QStringList lines = ListVorbisComments(path);
        ASSERT_FALSE(lines.isEmpty()) << qPrintable(name);
        // "Vendor = " is 9 characters, so a longer line means the vendor string is not empty.
        EXPECT_TRUE(lines.first().startsWith("Vendor = ")) << qPrintable(lines.first());
        EXPECT_GT(lines.first().size(), 9);
        EXPECT_TRUE(lines.contains("TITLE = Song")) << qPrintable(lines.join('\n'));
        EXPECT_TRUE(lines.contains("ARTIST = Singer")) << qPrintable(lines.join('\n'));
        // The picture comes last and is listed by the size of its whole block; mime "image/png"
        // has 9 characters, so a 1000-byte PNG gives 32 + 9 + 1000 = 1041.
        EXPECT_EQ(lines.last(), QStringLiteral("METADATA_BLOCK_PICTURE = %1 bytes").arg(PictureBlockSize("image/png", png)));
        EXPECT_EQ(LoadOggCover(path).size(), QSize(48, 36)) << qPrintable(name);
    }
}

TEST_F(TagListings, FlacListsItsCommentsEveryOtherBlockByTypeAndItsPictureBlocks)
{
    const QString path = fFiles.Encoded(QStringLiteral("a.flac"), {"-c:a", "flac"}, true);
    ASSERT_FALSE(path.isEmpty());
    const QStringList lines = ListFlacMetadata(path);
    EXPECT_TRUE(lines.contains("TITLE = Song")) << qPrintable(lines.join('\n'));
    // Blocks that are neither comments nor pictures are listed by type number and size.
    EXPECT_TRUE(lines.contains("METADATA_BLOCK_0 = 34 bytes")) << "the stream information";
    const QByteArray cover = TTagFixtures::Bytes(TMediaFixtures::Instance().Path("cover.png"));
    EXPECT_EQ(lines.filter("METADATA_BLOCK_PICTURE").size(), 1);
    const QString pictureLine = lines.filter("METADATA_BLOCK_PICTURE").value(0);
    // ffmpeg gives the picture its size and a description of its own; the block holds the data whole.
    EXPECT_GE(pictureLine.section(' ', 2, 2).toLongLong(), PictureBlockSize("image/png", cover)) << qPrintable(pictureLine);
    EXPECT_FALSE(lines.filter("METADATA_BLOCK_4").size()) << "the comments are listed as comments";
    // The picture line is the last one.
    EXPECT_EQ(lines.indexOf(pictureLine), lines.size() - 1);
    EXPECT_EQ(LoadFlacCover(path).size(), QSize(64, 48));
}

TEST_F(TagListings, Mp4ListsTrackDiscCoversAndTextAtomsAndLeavesFreeFormOut)
{
    const QString path = fFiles.Encoded(QStringLiteral("a.m4a"), {"-c:a", "aac", "-b:a", "64k"}, true);
    ASSERT_FALSE(path.isEmpty());
    {
        TagLib::MP4::File file(QFile::encodeName(path).constData(), false);
        // A free-form item, whose name starts with "----", which the listing must leave out.
        file.tag()->setItem("----:com.apple.iTunes:MOOD", TagLib::StringList("calm"));
        // A numeric item, listed as a plain number.
        file.tag()->setItem("tmpo", TagLib::MP4::Item(120));
        ASSERT_TRUE(file.save());
    }
    const QStringList lines = ListMp4Atoms(path);
    const QByteArray cover = TTagFixtures::Bytes(TMediaFixtures::Instance().Path("cover.png"));
    // Track and disc pairs are listed as "n / total".
    EXPECT_TRUE(lines.contains("trkn = 3 / 9")) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains("disk = 1 / 2")) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("©nam = Song"))) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains("tmpo = 120")) << qPrintable(lines.join('\n'));
    // Covers are listed by count and total bytes; here that is one cover the size of the fixture's
    // cover.png.
    EXPECT_TRUE(lines.contains(QStringLiteral("covr = 1 covers = %1 bytes").arg(cover.size()))) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.filter("----").isEmpty());
    EXPECT_EQ(LoadMP4Cover(path).size(), QSize(64, 48));
}

TEST_F(TagListings, AnMp4CoverIsShownOnlyWhenItsDataIsAJpegOrPng)
{
    const QString path = fFiles.Encoded(QStringLiteral("b.m4a"), {"-c:a", "aac", "-b:a", "64k"}, false);
    ASSERT_FALSE(path.isEmpty());
    // A GIF made from one solid-colour frame; Qt decodes it, so a refusal comes from its format
    // alone.
    const QString gifPath = TMediaFixtures::Instance().Make(QStringLiteral("cover.gif"), {"-f", "lavfi", "-i", "color=c=red:s=32x24", "-frames:v", "1"});
    ASSERT_FALSE(gifPath.isEmpty());
    const QByteArray gif = TTagFixtures::Bytes(gifPath);
    ASSERT_FALSE(QImage::fromData(gif).isNull()) << "the picture itself decodes";
    const QByteArray bmp = TTagFixtures::Bytes(fFiles.Picture("b.bmp", "BMP"));
    const QByteArray jpeg = TTagFixtures::Bytes(fFiles.Picture("b.jpg", "JPEG"));
    // Each picture is stored in turn as a PNG-marked cover; only the JPEG is shown, so the marker
    // does not decide.
    for (const auto& [data, shown] : {std::pair{gif, false}, std::pair{bmp, false}, std::pair{jpeg, true}}) {
        {
            TagLib::MP4::File file(QFile::encodeName(path).constData(), false);
            // Marked as a PNG: only the picture's own first bytes count.
            TagLib::MP4::CoverArtList covers;
            covers.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::PNG, ToVector(data)));
            file.tag()->setItem("covr", covers);
            ASSERT_TRUE(file.save());
        }
        EXPECT_EQ(LoadMP4Cover(path).isNull(), !shown);
    }
}

TEST_F(TagListings, WmaListsItsAttributesWithTextNumbersAndThePictureSize)
{
    const QString path = fFiles.Encoded(QStringLiteral("a.wma"), {"-c:a", "wmav2", "-b:a", "64k"}, false);
    ASSERT_FALSE(path.isEmpty());
    const QByteArray png = TTagFixtures::Bytes(fFiles.Picture("w.png", "PNG"));
    const QByteArray bmp = TTagFixtures::Bytes(fFiles.Picture("w.bmp", "BMP"));
    // Replaces the picture, sets an unsigned number attribute and saves, returning whether the
    // save worked.
    const auto setPicture = [&](const QByteArray& data, const char* mime) {
        TagLib::ASF::File file(QFile::encodeName(path).constData(), false);
        TagLib::ASF::Picture picture;
        picture.setMimeType(mime);
        picture.setType(TagLib::ASF::Picture::FrontCover);
        picture.setPicture(ToVector(data));
        file.tag()->setAttribute("WM/Picture", TagLib::ASF::Attribute(picture));
        file.tag()->setAttribute("WM/BeatsPerMinute", TagLib::ASF::Attribute(128u));
        return file.save();
    };
    ASSERT_TRUE(setPicture(png, "image/png"));
    const QStringList lines = ListWmaAttributes(path);
    EXPECT_TRUE(lines.contains("Title = Song")) << qPrintable(lines.join('\n'));
    // The fixture's artist appears under the attribute name Author.
    EXPECT_TRUE(lines.contains("Author = Singer")) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains("WM/BeatsPerMinute = 128")) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("WM/Picture = %1 bytes").arg(png.size()))) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(LoadWMACover(path).isNull());
    // The same file with a BMP picture still lists the picture but loads no cover.
    ASSERT_TRUE(setPicture(bmp, "image/bmp"));
    EXPECT_TRUE(LoadWMACover(path).isNull()) << "a WMA bitmap cover is not shown";
}

TEST_F(TagListings, ApeItemsAreListedAsTextSizesOrUnknownAndTheirPictureIsACover)
{
    const QString path = fFiles.PlainMp3(QStringLiteral("ape.mp3"));
    ASSERT_FALSE(path.isEmpty());
    const QByteArray jpeg = TTagFixtures::Bytes(fFiles.Picture("ape.jpg", "JPEG"));
    {
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        // APETag(true) creates the APE tag if the file has none.
        TagLib::APE::Tag* tag = file.APETag(true);
        tag->addValue("Title", "Ape Song");
        TagLib::APE::Item cover;
        cover.setKey("Cover Art (Front)");
        cover.setType(TagLib::APE::Item::Binary);
        // Binary cover layout: a file name with its terminating zero, then the picture;
        // "cover.jpg" has 9 characters, so 10 bytes come before the JPEG.
        cover.setBinaryData(ByteVector("cover.jpg", 10) + ToVector(jpeg));
        tag->setItem("Cover Art (Front)", cover);
        TagLib::APE::Item link;
        link.setKey("Homepage");
        link.setBinaryData(ByteVector("http://example.org"));
        // A locator item, which the listing has no text or binary form for.
        link.setType(TagLib::APE::Item::Locator);
        tag->setItem("Homepage", link);
        // Saves only the APE tag and strips none of the others.
        ASSERT_TRUE(file.save(TagLib::MPEG::File::APE, TagLib::File::StripNone));
    }
    const QStringList lines = ListApeItems(path);
    EXPECT_TRUE(lines.contains("Title = Ape Song")) << qPrintable(lines.join('\n'));
    // The listed size counts the 10-byte name prefix as well.
    EXPECT_TRUE(lines.contains(QStringLiteral("Cover Art (Front) = %1 bytes").arg(jpeg.size() + 10))) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains("Homepage = Unknown format")) << qPrintable(lines.join('\n'));
    EXPECT_EQ(LoadAPECover(path).size(), QSize(48, 36));
    // The file has no ID3v2 picture, so the APIC loader finds none.
    EXPECT_TRUE(LoadAPIC(path).isNull());
}

TEST_F(TagListings, FilesThatCannotBeReadGiveNoLinesAndNoCover)
{
    const QString text = fFiles.Path("not-audio.flac");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a tagged file");
    file.close();
    // A file of plain text and a path that does not exist.
    for (const QString& path : {text, fFiles.Path("missing.ogg")}) {
        EXPECT_TRUE(ListApeItems(path).isEmpty());
        EXPECT_TRUE(ListVorbisComments(path).isEmpty());
        EXPECT_TRUE(ListFlacMetadata(path).isEmpty());
        EXPECT_TRUE(ListMp4Atoms(path).isEmpty());
        EXPECT_TRUE(ListWmaAttributes(path).isEmpty());
        EXPECT_TRUE(LoadAPIC(path).isNull());
        EXPECT_TRUE(LoadFlacCover(path).isNull());
        EXPECT_TRUE(LoadMP4Cover(path).isNull());
        EXPECT_FALSE(ReadID3Tags(path).v2);
    }
}

} // namespace
