/*
 * Checks the tag layer against MP3 fixtures: reading ID3v1 and ID3v2 tags with their pictures,
 * saving edits, dropping a tag, keeping a tag's v2.3 or v2.4 version, replacing and deleting
 * covers, and the helpers for ID3v1 text, genre numbers and picture types. Files come from
 * TTagFixtures, which the fixture class checks before each test body. The tests change files in
 * place and read them back through ReadID3Tags, raw bytes, TagLib directly, or ffprobe as a second
 * reader. The bytes AudioBytes returns are compared before and after a save.
 */
#include "platform/tags/audio_span.h"
#include "platform/tags/cover_art.h"
#include "platform/tags/genre_names.h"
#include "platform/tags/id3_tags.h"
#include "platform/tags/id3v1_text.h"
#include "support/spawned_tool.h"
#include "support/tag_fixtures.h"

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/textidentificationframe.h>

#include <set>

namespace {

// Returns the last 128 bytes when they begin with TAG, the fixed ID3v1 block at the end of a file;
// files shorter than that or without the block give an empty array.
QByteArray ID3v1Block(const QString& path)
{
    const QByteArray bytes = TTagFixtures::Bytes(path);
    return bytes.size() >= 128 && bytes.right(128).startsWith("TAG") ? bytes.right(128) : QByteArray();
}

// Runs ffprobe through sh with the path and the output file passed as $0 and $1, so neither is
// parsed as shell text; its output lands in a temporary file that is then read. If that file
// cannot be opened the result is empty, and every contains check on it fails.
QString Ffprobe(const QString& path)
{
    QTemporaryFile out;
    if (!out.open()) return {};
    TSpawnedTool::Run(QStringLiteral("sh"),
                      {"-c", QStringLiteral("ffprobe -v error -show_entries format_tags -of default=nw=1 \"$0\" > \"$1\""), path, out.fileName()},
                      20000);
    return QString::fromUtf8(out.readAll());
}

class ID3Tags : public ::testing::Test {
protected:
    // Every fixture test stops before its body if the fixture files could not be prepared.
    void SetUp() override { ASSERT_TRUE(fFiles.Valid()); }
    TTagFixtures fFiles;
};

TEST_F(ID3Tags, AnMp3WithBothTagsAndAJpegCoverShowsEveryFieldAndTheCoverWithItsHint)
{
    const QString mp3 = fFiles.TaggedMp3();
    ASSERT_FALSE(mp3.isEmpty());
    const TID3Tags tags = ReadID3Tags(mp3);

    // The tagged fixture carries both tags; v1 and v2 are optional, and here both must be present.
    ASSERT_TRUE(tags.v1);
    EXPECT_EQ(tags.v1->title, "Song");
    EXPECT_EQ(tags.v1->artist, "Singer");
    EXPECT_EQ(tags.v1->album, "Record");
    EXPECT_EQ(tags.v1->year, "2021");
    EXPECT_EQ(tags.v1->track, "7");
    EXPECT_EQ(tags.v1->genre, "Rock");

    ASSERT_TRUE(tags.v2);
    EXPECT_EQ(tags.v2Version, 3);
    const TID3v2Fields& v2 = *tags.v2;
    // ID3v2 holds track and disc as number/total text, while the v1 track above is only 7.
    EXPECT_EQ(v2.track, "7/12");
    EXPECT_EQ(v2.disc, "1/2");
    EXPECT_EQ(v2.title, "Song");
    EXPECT_EQ(v2.artist, "Singer");
    EXPECT_EQ(v2.album, "Record");
    EXPECT_EQ(v2.year, "2021");
    EXPECT_EQ(v2.genre, "Rock");
    EXPECT_EQ(v2.comment, "Nice");
    EXPECT_EQ(v2.albumArtist, "Band");
    EXPECT_EQ(v2.composer, "Writer");
    EXPECT_EQ(v2.publisher, "Label");
    EXPECT_EQ(v2.origArtists, "First Singer");
    EXPECT_EQ(v2.copyright, "2021 Label");
    EXPECT_EQ(v2.encoded, "Encoder");
    EXPECT_EQ(v2.bpm, "120");
    // Replay gain is expected as text with two decimals and a dB unit.
    EXPECT_EQ(v2.trackGain, "-3.50 dB");
    EXPECT_EQ(v2.albumGain, "-4.25 dB");
    EXPECT_EQ(v2.lyrics, "First line\nSecond line");

    ASSERT_EQ(tags.pictures.size(), 1u);
    const TID3Picture& cover = tags.pictures.front();
    EXPECT_EQ(cover.mime, "image/jpeg");
    // Type 3 is the ID3v2 front cover picture type, which the hint below names Cover (front).
    EXPECT_EQ(cover.type, 3);
    const QImage image = DecodeID3Picture(cover);
    EXPECT_EQ(image.size(), QSize(64, 48));
    // The size in the hint is the byte count divided by 1024 and rounded to a whole number, so
    // 5000 bytes would read as 5 KB.
    EXPECT_EQ(ID3PictureHint(cover), QStringLiteral("Cover (front), image/jpeg, %1 KB").arg(QString::asprintf("%.f", cover.data.size() / 1024.0)));
    // LoadAPIC must decode the same cover straight from the file.
    EXPECT_EQ(LoadAPIC(mp3).size(), QSize(64, 48));
}

TEST_F(ID3Tags, EditedFieldsAreWrittenAndReadBackByTagLibAndFfprobe)
{
    const QString mp3 = fFiles.TaggedMp3();
    ASSERT_FALSE(mp3.isEmpty());
    // The audio bytes are taken before the save so the last check can show that only tag data
    // changed.
    const QByteArray audioBefore = AudioBytes(TTagFixtures::Bytes(mp3));
    TID3Tags tags = ReadID3Tags(mp3);
    TID3v2Fields v2 = *tags.v2;
    // The Cyrillic and Czech letters have no Latin-1 form, so both readers finding them shows the
    // save used a text encoding that holds them.
    v2.title = QStringLiteral("Новая песня");
    v2.artist = QStringLiteral("Dvořák");
    v2.album = QStringLiteral("Second Record");
    v2.comment = QStringLiteral("Edited comment");
    v2.lyrics = QStringLiteral("New lyrics\nline two");
    v2.url = QStringLiteral("http://example.org/song");
    // An emptied field must leave the file, so composer reads back as empty.
    v2.composer.clear();
    TID3v1Fields v1 = *tags.v1;
    v1.title = QStringLiteral("Edited");
    QString error;
    // error gets the reason on failure and is printed only then.
    ASSERT_TRUE(SaveID3Tags(mp3, v1, v2, &error)) << qPrintable(error);

    const TID3Tags reread = ReadID3Tags(mp3);
    ASSERT_TRUE(reread.v2);
    EXPECT_EQ(reread.v2Version, 3);
    EXPECT_EQ(reread.v2->title, v2.title);
    EXPECT_EQ(reread.v2->artist, v2.artist);
    EXPECT_EQ(reread.v2->album, v2.album);
    EXPECT_EQ(reread.v2->comment, v2.comment);
    EXPECT_EQ(reread.v2->lyrics, v2.lyrics);
    EXPECT_EQ(reread.v2->url, v2.url);
    EXPECT_EQ(reread.v2->composer, "");
    EXPECT_EQ(reread.v2->trackGain, "-3.50 dB") << "frames the editor does not write stay";
    ASSERT_EQ(reread.pictures.size(), 1u);
    EXPECT_EQ(reread.pictures.front().data, tags.pictures.front().data);
    EXPECT_EQ(reread.pictures.front().mime, tags.pictures.front().mime);
    ASSERT_TRUE(reread.v1);
    EXPECT_EQ(reread.v1->title, "Edited");
    EXPECT_EQ(AudioBytes(TTagFixtures::Bytes(mp3)), audioBefore);

    // A second reader: the file's tags as ffmpeg sees them.
    const QString probed = Ffprobe(mp3);
    // ffprobe prints each tag as a TAG:key=value line, so matching the whole key=value text checks
    // the decoded value.
    EXPECT_TRUE(probed.contains(QStringLiteral("TAG:title=Новая песня"))) << qPrintable(probed);
    EXPECT_TRUE(probed.contains(QStringLiteral("TAG:artist=Dvořák"))) << qPrintable(probed);
    EXPECT_TRUE(probed.contains(QStringLiteral("TAG:album=Second Record"))) << qPrintable(probed);
    EXPECT_TRUE(probed.contains(QStringLiteral("TAG:comment=Edited comment"))) << qPrintable(probed);
}

TEST_F(ID3Tags, ATagLeftOutIsRemovedFromTheFile)
{
    const QString mp3 = fFiles.TaggedMp3();
    ASSERT_FALSE(mp3.isEmpty());
    const TID3Tags tags = ReadID3Tags(mp3);
    QString error;
    // Passing no v1 strips the ID3v1 block and keeps the v2 tag.
    ASSERT_TRUE(SaveID3Tags(mp3, std::nullopt, tags.v2, &error)) << qPrintable(error);
    EXPECT_TRUE(ID3v1Block(mp3).isEmpty());
    EXPECT_FALSE(ReadID3Tags(mp3).v1);
    EXPECT_TRUE(ReadID3Tags(mp3).v2);

    // With neither tag given, the file must no longer start with an ID3 header, and the pictures
    // go with the v2 tag.
    ASSERT_TRUE(SaveID3Tags(mp3, std::nullopt, std::nullopt, &error)) << qPrintable(error);
    const QByteArray bytes = TTagFixtures::Bytes(mp3);
    EXPECT_FALSE(bytes.startsWith("ID3"));
    const TID3Tags none = ReadID3Tags(mp3);
    EXPECT_FALSE(none.v2);
    EXPECT_TRUE(none.pictures.empty());
}

TEST_F(ID3Tags, AVersion4TagIsShownAs4AndStays4WhileVersion3KeepsItsYearFrame)
{
    const QString mp3 = fFiles.PlainMp3(QStringLiteral("v4.mp3"));
    ASSERT_FALSE(mp3.isEmpty());
    {
        // TagLib is used directly, without reading audio properties, to give the plain file a
        // version 4 tag that ReadID3Tags must then report.
        TagLib::MPEG::File file(QFile::encodeName(mp3).constData(), false);
        file.ID3v2Tag(true)->setTitle("Four");
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate));
    }
    TID3Tags tags = ReadID3Tags(mp3);
    EXPECT_EQ(tags.v2Version, 4);
    tags.v2->year = QStringLiteral("1999");
    QString error;
    // Saving through SaveID3Tags must keep version 4, so the year is stored in the v2.4 frame
    // TDRC.
    ASSERT_TRUE(SaveID3Tags(mp3, std::nullopt, tags.v2, &error)) << qPrintable(error);
    EXPECT_EQ(ReadID3Tags(mp3).v2Version, 4);
    EXPECT_TRUE(TTagFixtures::Bytes(mp3).contains("TDRC"));

    const QString v3 = fFiles.TaggedMp3(QStringLiteral("v3.mp3"));
    TID3Tags three = ReadID3Tags(v3);
    three.v2->year = QStringLiteral("1987");
    // The version 3 file must keep its year in TYER and gain no TDRC frame.
    ASSERT_TRUE(SaveID3Tags(v3, three.v1, three.v2, &error)) << qPrintable(error);
    EXPECT_EQ(ReadID3Tags(v3).v2Version, 3);
    EXPECT_EQ(ReadID3Tags(v3).v2->year, "1987");
    const QByteArray bytes = TTagFixtures::Bytes(v3);
    EXPECT_TRUE(bytes.contains("TYER"));
    EXPECT_FALSE(bytes.contains("TDRC"));
}

TEST(ID3v1Text, TextLatin1CannotHoldIsWrittenAsItsLettersOrAQuestionMark)
{
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Plain"), "Plain"},
        {QStringLiteral("Café Müller"), "Caf\xE9 M\xFCller"},
        {QStringLiteral("Dvořák"), "Dvor\xE1k"},
        {QStringLiteral("ﬁne"), "fine"},
        {QStringLiteral("Жук €5"), "??? ?5"},
        {QStringLiteral("a\U0001F600b"), "a?b"},
    };
    // Letters with marks fall back to their base letter and a ligature to its letters; anything
    // else without a Latin-1 form becomes one question mark, and a character outside the basic
    // plane gives one question mark, not one per UTF-16 unit.
    for (const auto& c : cases) EXPECT_EQ(ID3v1TextBytes(c.text), c.bytes) << qPrintable(c.text);
}

TEST_F(ID3Tags, ID3v1TextTrackAndGenreAreWrittenAsTheTagHoldsThem)
{
    const QString mp3 = fFiles.PlainMp3(QStringLiteral("v1.mp3"));
    ASSERT_FALSE(mp3.isEmpty());
    // trackByte and genreByte are the raw bytes expected at offsets 126 and 127; a track that is
    // empty or not a plain number in byte range, such as 12a or 300, gives 0, spaces around a
    // number are ignored, and an unknown or empty genre gives 255, which reads back as empty.
    const struct {
        QString track, genre;
        int trackByte, genreByte;
        QString genreRead;
    } cases[] = {
        {"7", "Alt. Rock", 7, 40, "Alt. Rock"},   {"12a", "Negerpunk", 0, 133, "Negerpunk"},
        {" 3 ", "JPop", 3, 146, "JPop"},           {"300", "Jazz+Funk", 0, 29, "Jazz+Funk"},
        {"", "Chiptune", 0, 255, ""},              {"1", "", 1, 255, ""},
    };
    for (const auto& c : cases) {
        TID3v1Fields v1;
        // The title mixes letters Latin-1 lacks with a length over the 30-byte field, so
        // conversion and cutting are checked together.
        v1.title = QStringLiteral("Жук and Dvořák and a title longer than thirty characters");
        v1.track = c.track;
        v1.genre = c.genre;
        QString error;
        // Only a v1 tag is saved, so the block read below is the one just written.
        ASSERT_TRUE(SaveID3Tags(mp3, v1, std::nullopt, &error)) << qPrintable(error);
        const QByteArray block = ID3v1Block(mp3);
        ASSERT_EQ(block.size(), 128) << qPrintable(c.track);
        // Bytes 3 to 32 hold the title, cut to exactly 30 bytes after conversion.
        EXPECT_EQ(block.mid(3, 30), QByteArray("??? and Dvor\xE1k and a title lon"));
        EXPECT_EQ(quint8(block[126]), c.trackByte) << qPrintable(c.track);
        EXPECT_EQ(quint8(block[127]), c.genreByte) << qPrintable(c.genre);
        const TID3Tags reread = ReadID3Tags(mp3);
        ASSERT_TRUE(reread.v1);
        EXPECT_EQ(reread.v1->genre, c.genreRead);
        // A track byte of 0 reads back as no track.
        EXPECT_EQ(reread.v1->track, c.trackByte ? QString::number(c.trackByte) : QString());
    }
}

TEST(GenreNames, The148NamesComeInTheListOrderEachWithItsOwnID3v1Number)
{
    const QStringList& names = GenreNames();
    // Every name must map to a number that maps back to it; the distinct numbers must then fill 0
    // to 147.
    ASSERT_EQ(names.size(), 148);
    EXPECT_EQ(names.first(), "A Cappella");
    EXPECT_EQ(names[5], "Alt. Rock");
    EXPECT_EQ(names.last(), "Vocal");
    std::set<int> numbers;
    for (const QString& name : names) {
        const int number = ID3v1GenreNumber(name);
        numbers.insert(number);
        EXPECT_EQ(ID3v1GenreName(number), name);
    }
    EXPECT_EQ(numbers.size(), 148u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 147);
    // Lookup by name ignores case.
    EXPECT_EQ(ID3v1GenreNumber("rock"), 17);
}

// Adds pictures (and text frames before them) to a file's ID3v2 tag with TagLib.
void AddFrames(const QString& path, int textFrames, const QList<QPair<QString, QByteArray>>& pictures)
{
    // Frames are appended in order, so with n text frames the pictures land at frame indexes n,
    // n+1 and so on.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    // Only seven ids exist, so textFrames must not exceed 7.
    const char* ids[] = {"TIT2", "TPE1", "TALB", "TCOM", "TPUB", "TENC", "TCOP"};
    for (int i = 0; i < textFrames; ++i) {
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame(ids[i], TagLib::String::UTF8);
        frame->setText("text");
        tag->addFrame(frame);
    }
    for (const auto& [mime, data] : pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(mime.toStdString());
        frame->setPicture(TagLib::ByteVector(data.constData(), unsigned(data.size())));
        // Every added picture is marked as a back cover, so a front cover type after a replace
        // shows that the replace set it.
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::BackCover);
        tag->addFrame(frame);
    }
    // Saved as ID3v2.4 only; the result is not checked here, and the reads in each test show what
    // was stored.
    file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
}

TEST_F(ID3Tags, AnAddedCoverReplacesTheShownFrameAndBecomesTheFirstPicture)
{
    const QByteArray jpeg = TTagFixtures::Bytes(fFiles.Picture("old.jpg", "JPEG", Qt::green));
    const QByteArray png = TTagFixtures::Bytes(fFiles.Picture("new.png", "PNG", Qt::blue, 40));
    const QByteArray gif = TTagFixtures::Bytes(fFiles.Picture("other.bmp", "BMP", Qt::yellow));
    ASSERT_FALSE(jpeg.isEmpty() || png.isEmpty() || gif.isEmpty());

    // The only picture, at frame 5.
    const QString single = fFiles.PlainMp3(QStringLiteral("single.mp3"));
    // Five text frames first put the only picture at frame index 5.
    AddFrames(single, 5, {{"image/jpeg", jpeg}});
    const TID3Tags before = ReadID3Tags(single);
    ASSERT_EQ(before.pictures.size(), 1u);
    ASSERT_EQ(before.pictures.front().frameIndex, 5);
    QString error;
    // The frame index names the picture to replace, and the track passed here is written as well,
    // as the 4/9 check shows.
    ASSERT_TRUE(ReplaceID3Cover(single, 5, png, "image/png", "4/9", &error)) << qPrintable(error);
    const TID3Tags after = ReadID3Tags(single);
    ASSERT_EQ(after.pictures.size(), 1u);
    EXPECT_EQ(after.pictures.front().data, png);
    EXPECT_EQ(after.pictures.front().mime, "image/png");
    EXPECT_EQ(after.pictures.front().type, 3);
    EXPECT_EQ(after.pictures.front().description, "");
    EXPECT_EQ(after.v2->track, "4/9");
    // The replacement decodes at 40 by 30, the size of the picture made for new.png.
    EXPECT_EQ(DecodeID3Picture(after.pictures.front()).size(), QSize(40, 30));

    // Two pictures: the shown first one goes, the new one is shown in its place.
    const QString two = fFiles.PlainMp3(QStringLiteral("two.mp3"));
    AddFrames(two, 2, {{"image/jpeg", jpeg}, {"image/bmp", gif}});
    const TID3Tags twoBefore = ReadID3Tags(two);
    ASSERT_EQ(twoBefore.pictures.size(), 2u);
    // Replacing the first picture puts the new one first and keeps the second after it.
    ASSERT_TRUE(ReplaceID3Cover(two, twoBefore.pictures.front().frameIndex, png, "image/png", "", &error)) << qPrintable(error);
    const TID3Tags twoAfter = ReadID3Tags(two);
    ASSERT_EQ(twoAfter.pictures.size(), 2u);
    EXPECT_EQ(twoAfter.pictures[0].data, png);
    EXPECT_EQ(twoAfter.pictures[1].data, gif);

    // A file without any tag gets one holding the cover.
    const QString bare = fFiles.PlainMp3(QStringLiteral("bare.mp3"));
    // -1 is passed because there is no frame to replace; the bare file gets a new tag holding the
    // cover.
    ASSERT_TRUE(ReplaceID3Cover(bare, -1, jpeg, "image/jpeg", "", &error)) << qPrintable(error);
    ASSERT_EQ(ReadID3Tags(bare).pictures.size(), 1u);
    EXPECT_EQ(ReadID3Tags(bare).pictures.front().data, jpeg);
}

TEST_F(ID3Tags, ADeletedCoverLeavesTheOtherPicturesAndFrames)
{
    const QByteArray jpeg = TTagFixtures::Bytes(fFiles.Picture("a.jpg", "JPEG"));
    const QByteArray png = TTagFixtures::Bytes(fFiles.Picture("b.png", "PNG"));
    const QString mp3 = fFiles.PlainMp3(QStringLiteral("delete.mp3"));
    AddFrames(mp3, 3, {{"image/jpeg", jpeg}, {"image/png", png}});
    const TID3Tags before = ReadID3Tags(mp3);
    ASSERT_EQ(before.pictures.size(), 2u);
    QString error;
    // Frame 0 holds TIT2 text, so deleting it as a cover must be refused.
    EXPECT_FALSE(DeleteID3Cover(mp3, 0, &error)) << "frame 0 is a text frame";
    ASSERT_TRUE(DeleteID3Cover(mp3, before.pictures.front().frameIndex, &error)) << qPrintable(error);
    const TID3Tags after = ReadID3Tags(mp3);
    ASSERT_EQ(after.pictures.size(), 1u);
    EXPECT_EQ(after.pictures.front().data, png);
    EXPECT_EQ(after.v2->title, "text");
}

TEST(PictureFiles, MimeTypesComeFromTheExtensionAndSaveFormatsFromTheMimeType)
{
    const struct {
        const char* name;
        const char* mime;
    } types[] = {{"a.jpg", "image/jpeg"}, {"b.JPEG", "image/jpeg"}, {"c.Png", "image/png"}, {"d.bmp", "image/bmp"},
                 {"e.GIF", "image/gif"},  {"f.tiff", ""},          {"g", ""}};
    // Extensions match regardless of case; an unknown extension or none at all gives an empty mime
    // type.
    for (const auto& t : types) EXPECT_EQ(PictureMimeType(QString::fromLatin1(t.name)), QString::fromLatin1(t.mime)) << t.name;

    const struct {
        const char* mime;
        const char* suffix;
    } formats[] = {{"image/jpeg", "jpg"}, {"IMAGE/JPG", "jpg"}, {"image/png", "png"},
                   {"image/gif", "gif"},  {"image/bmp", "bmp"}, {"image/webp", ""}};
    // Mime types match regardless of case and image/jpg counts as JPEG; an unsupported type gives
    // an empty suffix.
    for (const auto& f : formats) EXPECT_EQ(PictureSaveFormat(QString::fromLatin1(f.mime)).suffix, QString::fromLatin1(f.suffix)) << f.mime;
    EXPECT_EQ(PictureSaveFormat("image/jpeg").filter, "JPG - JPEG Image (*.jpg)");
}

TEST(PictureDecoding, APictureIsDecodedOnlyAsItsMimeTypeSays)
{
    TTagFixtures files;
    const QByteArray png = TTagFixtures::Bytes(files.Picture("p.png", "PNG"));
    // The mime type is compared ignoring case: PNG data decodes only when it is labelled PNG, and
    // empty data gives a null image.
    EXPECT_FALSE(DecodeID3Picture({0, 3, {}, "IMAGE/PNG", png}).isNull());
    EXPECT_TRUE(DecodeID3Picture({0, 3, {}, "image/jpeg", png}).isNull()) << "a PNG said to be a JPEG";
    EXPECT_TRUE(DecodeID3Picture({0, 3, {}, "image/webp", png}).isNull());
    EXPECT_TRUE(DecodeID3Picture({0, 3, {}, "image/png", {}}).isNull());
}

} // namespace
