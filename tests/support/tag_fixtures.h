#pragma once

#include "support/media_fixtures.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

// Tagged audio files for the tag editor's tests: made by ffmpeg once per test program, copied
// into a folder of the test's own so each test may change them. Pictures are made by Qt.
class TTagFixtures {
public:
    bool Valid() const { return fDir.isValid(); }
    QString Folder() const { return fDir.path(); }
    QString Path(const QString& name) const { return fDir.filePath(name); }

    // A small picture in a format Qt writes ("JPEG", "PNG", "BMP", "GIF" is read only).
    QString Picture(const QString& name, const char* format, QColor colour = Qt::red, int width = 48)
    {
        QImage image(width, width * 3 / 4, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = fDir.filePath(name);
        return image.save(path, format) ? path : QString();
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A 64x48 JPEG of one colour, as bytes.
    static QByteArray JpegBytes(QColor colour)
    {
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(colour);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "JPEG");
        return jpeg;
    }
    // 50 MB that are no picture: zeros with a scattered byte every 4 KiB, the same each time.
    static QByteArray FiftyMegabytesOfNoise()
    {
        QByteArray noise(50 * 1024 * 1024, '\0');
        for (qsizetype i = 0; i < noise.size(); i += 4096) noise[i] = char(i * 2654435761u >> 24);
        return noise;
    }

    // An MP3 of 6 s with an ID3v1 tag and an ID3v2.3 tag holding every field the editor shows
    // (comment and lyrics added by TagLib: ffmpeg writes a comment as a user text), a JPEG front
    // cover and two ReplayGain texts.
    QString TaggedMp3(const QString& name = QStringLiteral("tagged.mp3"))
    {
        const QString cover = CachedPicture(QStringLiteral("cover.jpg"), "JPEG");
        const QString made = TMediaFixtures::Instance().Make(
            QStringLiteral("tagged-source.mp3"),
            {"-f", "lavfi", "-i", "sine=f=440:d=6:sample_rate=44100", "-i", cover, "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame",
             "-b:a", "64k", "-c:v", "copy", "-disposition:v", "attached_pic", "-id3v2_version", "3", "-write_id3v1", "1",
             "-metadata", "title=Song", "-metadata", "artist=Singer", "-metadata", "album=Record", "-metadata", "date=2021",
             "-metadata", "track=7/12", "-metadata", "disc=1/2", "-metadata", "genre=Rock",
             "-metadata", "album_artist=Band", "-metadata", "composer=Writer", "-metadata", "publisher=Label",
             "-metadata", "copyright=2021 Label", "-metadata", "encoded_by=Encoder", "-metadata", "TBPM=120",
             "-metadata", "TOPE=First Singer", "-metadata", "REPLAYGAIN_TRACK_GAIN=-3.50 dB", "-metadata",
             "REPLAYGAIN_ALBUM_GAIN=-4.25 dB", "-metadata:s:v", "comment=Cover (front)"});
        if (made.isEmpty()) return {};
        const QString path = Copy(made, name);
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        auto* lyrics = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF16);
        lyrics->setLanguage("eng");
        lyrics->setText("First line\nSecond line");
        file.ID3v2Tag(true)->addFrame(lyrics);
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
        comment->setLanguage("eng");
        comment->setText("Nice");
        file.ID3v2Tag()->addFrame(comment);
        file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate);
        return path;
    }

    // An MP3 of 2 s without tags.
    QString PlainMp3(const QString& name, double seconds = 2)
    {
        const QString made = TMediaFixtures::Instance().Make(
            QStringLiteral("plain-%1.mp3").arg(seconds),
            {"-f", "lavfi", "-i", QStringLiteral("sine=f=330:d=%1:sample_rate=44100").arg(seconds), "-c:a", "libmp3lame", "-b:a", "64k",
             "-write_xing", "0", "-id3v2_version", "0"});
        return made.isEmpty() ? QString() : Copy(made, name);
    }

    // A file of a read-only kind, made by ffmpeg with a title, an artist and (where the format
    // takes one through ffmpeg) a cover.
    QString Encoded(const QString& name, const QStringList& codec, bool withCover)
    {
        const QString cover = CachedPicture(QStringLiteral("cover.png"), "PNG");
        QStringList arguments{"-f", "lavfi", "-i", "sine=f=440:d=1:sample_rate=44100"};
        if (withCover) arguments += {"-i", cover, "-map", "0:a", "-map", "1:v", "-c:v", "copy", "-disposition:v", "attached_pic"};
        arguments += codec;
        arguments += {"-metadata", "title=Song", "-metadata", "artist=Singer", "-metadata", "track=3/9", "-metadata", "disc=1/2"};
        // Kept apart by the cover: a file made without one must not stand in for one made with it.
        const QString made = TMediaFixtures::Instance().Make((withCover ? QStringLiteral("source-covered-") : QStringLiteral("source-")) + name, arguments);
        return made.isEmpty() ? QString() : Copy(made, name);
    }

    // A FLAC of a 440 Hz tone of `seconds`, made once.
    static QString FlacTone(double seconds)
    {
        return TMediaFixtures::Instance().Make(QStringLiteral("np-tracks-%1.flac").arg(seconds),
                                               {"-f", "lavfi", "-i", QStringLiteral("sine=f=440:d=%1:sample_rate=44100").arg(seconds), "-c:a", "flac"});
    }

    // That tone with `sheet` as its CUESHEET comment.
    QString FlacWithSheet(const QString& name, const QString& sheet, double seconds = 12)
    {
        const QString path = Copy(FlacTone(seconds), name);
        TagLib::FLAC::File file(QFile::encodeName(path).constData(), false);
        file.xiphComment(true)->addField("CUESHEET", TagLib::String(sheet.toStdString(), TagLib::String::UTF8));
        return file.save() ? path : QString();
    }

    // A plain MP3 with an APEv2 tag of the given items.
    QString Mp3WithApe(const QString& name, const std::vector<std::pair<const char*, QString>>& items)
    {
        const QString path = PlainMp3(name);
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        for (const auto& [key, value] : items) file.APETag(true)->addValue(key, TagLib::String(value.toStdString(), TagLib::String::UTF8));
        return file.save(TagLib::MPEG::File::APE) ? path : QString();
    }

    // A plain MP3 with an ID3v2 title and a front cover of the bytes `data`, said to be `mime`.
    QString Mp3WithPicture(const QString& name, const QByteArray& data, const char* mime, const char* title = "Big")
    {
        const QString path = PlainMp3(name);
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(mime);
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(TagLib::ByteVector(data.constData(), unsigned(data.size())));
        file.ID3v2Tag(true)->addFrame(frame);
        file.ID3v2Tag()->setTitle(title);
        return file.save(TagLib::MPEG::File::ID3v2) ? path : QString();
    }

    QString Copy(const QString& from, const QString& name)
    {
        const QString to = fDir.filePath(name);
        QFile::remove(to);
        return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
                   ? to
                   : QString();
    }

private:
    QString CachedPicture(const QString& name, const char* format)
    {
        const QString path = TMediaFixtures::Instance().Path(name);
        if (QFile::exists(path)) return path;
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(20, 120, 200));
        return image.save(path, format) ? path : QString();
    }

    QTemporaryDir fDir;
};

// A FLAC picture as a Vorbis comment or a FLAC block: front cover, `mime`, the bytes of `path`.
inline TagLib::FLAC::Picture* MakeFlacPicture(const QString& path, const char* mime)
{
    const QByteArray bytes = TTagFixtures::Bytes(path);
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType(mime);
    picture->setData(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
    return picture;
}

// A cue sheet of `tracks` tracks four seconds apart, "<performer>01" and "T01" the first.
inline QString CueSheetText(int tracks = 3, const QString& audioFile = QStringLiteral("x.flac"), const QString& performer = QStringLiteral("P"))
{
    QString text = QStringLiteral("FILE \"%1\" WAVE\r\n").arg(audioFile);
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    for (int t = 1; t <= tracks; ++t)
        text += QStringLiteral("  TRACK %1 AUDIO\r\n    TITLE \"T%1\"\r\n    PERFORMER \"%2%1\"\r\n    INDEX 01 %3:%4:00\r\n")
                    .arg(twoDigits(t), performer, twoDigits((t - 1) * 4 / 60), twoDigits((t - 1) * 4 % 60));
    return text;
}
