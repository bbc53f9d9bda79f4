// Loudness tags as the common taggers write them, in each tag format a player meets.
#include "platform/tags/replay_gain_tags.h"

#include "support/media_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <taglib/apetag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>

namespace {

QString Tagged(const QString& name, const QStringList& codecAndTags)
{
    // The arguments ask for 0.3 s of a 440-Hz sine at 44100 Hz; the codec and tag arguments follow
    // the input.
    return TMediaFixtures::Instance().Make(name, QStringList{"-f", "lavfi", "-i", "sine=f=440:d=0.3:sample_rate=44100"} + codecAndTags);
}

// A copy the test may tag with TagLib.
QString CopyOf(const QString& path, const QTemporaryDir& dir, const QString& name)
{
    const QString copy = dir.filePath(name);
    // A failed copy gives an empty path, which the loop's ASSERT catches.
    return QFile::copy(path, copy) ? copy : QString();
}

} // namespace

TEST(ReplayGainTags, EachTagFormatGivesItsGainsAndPeaks)
{
    const QStringList both{"-metadata", "REPLAYGAIN_TRACK_GAIN=-10.00 dB", "-metadata", "REPLAYGAIN_TRACK_PEAK=0.988",
                           "-metadata", "REPLAYGAIN_ALBUM_GAIN=+2.5 dB", "-metadata", "REPLAYGAIN_ALBUM_PEAK=1.05"};
    QTemporaryDir dir;
    const QString plainMp3 = Tagged("rg_plain.mp3", {"-c:a", "libmp3lame"});
    // The APE tag goes on a copy, so plainMp3 stays untagged for the "no tags" case.
    const QString apeMp3 = CopyOf(plainMp3, dir, "rg_ape.mp3");
    {
        TagLib::MPEG::File file(apeMp3.toLocal8Bit().constData());
        file.APETag(true)->addValue("REPLAYGAIN_TRACK_GAIN", "-3.5 dB");
        file.APETag(true)->addValue("REPLAYGAIN_TRACK_PEAK", "0.5");
        // StripOthers keeps only the APE tag, so this case reads APEv2 alone.
        ASSERT_TRUE(file.save(TagLib::MPEG::File::APE, TagLib::File::StripOthers));
    }
    const QString m4a = CopyOf(Tagged("rg_plain.m4a", {"-c:a", "aac"}), dir, "rg_freeform.m4a");
    {
        TagLib::MP4::File file(m4a.toLocal8Bit().constData());
        ASSERT_TRUE(file.isValid());
        // Freeform items under the iTunes namespace; only gains are set, so both peaks must come
        // back empty.
        file.tag()->setItem("----:com.apple.iTunes:replaygain_track_gain", TagLib::MP4::Item(TagLib::StringList("-7.25 dB")));
        file.tag()->setItem("----:com.apple.iTunes:replaygain_album_gain", TagLib::MP4::Item(TagLib::StringList("-6 dB")));
        ASSERT_TRUE(file.save());
    }
    const struct {
        const char* what;
        QString file;
        std::optional<double> trackGain, trackPeak, albumGain, albumPeak;
    } cases[] = {
        {"ID3v2 TXXX", Tagged("rg_id3.mp3", QStringList{"-c:a", "libmp3lame"} + both), -10.0, 0.988, 2.5, 1.05},
        {"APEv2 only", apeMp3, -3.5, 0.5, {}, {}},
        {"FLAC comment", Tagged("rg.flac", QStringList{"-c:a", "flac"} + both), -10.0, 0.988, 2.5, 1.05},
        {"Vorbis comment", Tagged("rg.ogg", QStringList{"-c:a", "libvorbis"} + both), -10.0, 0.988, 2.5, 1.05},
        // R128 gains are in 1/256 dB to -23 LUFS: -2560 is -10 dB there, -5 dB to the ReplayGain level.
        {"Opus R128", Tagged("rg.opus", {"-c:a", "libopus", "-metadata", "R128_TRACK_GAIN=-2560", "-metadata", "R128_ALBUM_GAIN=256"}),
         -5.0, {}, 6.0, {}},
        {"MP4 freeform", m4a, -7.25, {}, -6.0, {}},
        {"no tags", plainMp3, {}, {}, {}, {}},
        {"not a media file", dir.filePath("missing.flac"), {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.isEmpty());
        const TReplayGainTags tags = ReadReplayGainTags(c.file);
        // Presence is compared first, then the value within 1e-6; an ASSERT inside a lambda
        // returns only from the lambda, so the other fields are still checked.
        const auto expectEq = [](const std::optional<double>& got, const std::optional<double>& want, const char* field) {
            ASSERT_EQ(got.has_value(), want.has_value()) << field;
            if (want) {
                EXPECT_NEAR(*got, *want, 1e-6) << field;
            }
        };
        expectEq(tags.trackGain, c.trackGain, "track gain");
        expectEq(tags.trackPeak, c.trackPeak, "track peak");
        expectEq(tags.albumGain, c.albumGain, "album gain");
        expectEq(tags.albumPeak, c.albumPeak, "album peak");
    }
}

TEST(ReplayGainTags, OnlyFiniteNumbersAreGains)
{
    // A 1 followed by 400 zeros is beyond the range of a double, so it must give no value.
    const QString overflowing = QStringLiteral("1") + QString(400, u'0');
    // The valid cases show a dB suffix in any case, a leading plus, surrounding blanks and a
    // leading dot; a decimal comma, trailing words, nan and inf are rejected.
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"-6.50 dB", -6.5}, {"+1.2", 1.2}, {" 0.988 ", 0.988}, {".5 DB", 0.5},
        {"", {}}, {"dB", {}}, {"nan", {}}, {"inf", {}}, {overflowing, {}}, {"-6,5 dB", {}}, {"12 dB extra", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto value = ParseReplayGainNumber(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}
