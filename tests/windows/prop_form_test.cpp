/*
 * Tests the file and stream information window: DescribeFile fills the monospace text box with a
 * sectioned report of "name : value" lines in the current language; a file that cannot be read
 * shows a message; and SaveTo writes the text out. ComposeStreamDescription turns TStreamFacts
 * into fixed lines: URL, station, format, a rule as long as the format line, tag lines split from
 * the title or album, another rule, and the headers with their tags removed. The last test plays a
 * local ICY stream through TBassSource until its title arrives and then describes it with
 * DescribeStream. ProposedSaveName follows the last described file or station.
 */
#include "platform/texts/language_manager.h"
#include "source/bass_source.h"
#include "source/bass_source_stream.h"
#include "support/dialog_answer.h"
#include "support/icy_test_server.h"
#include "support/media_fixtures.h"
#include "support/temp_env.h"
#include "windows/prop_form.h"
#include "windows/stream_description.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The value of the first report line whose name is `name` ("Format   : FLAC" gives "FLAC").
QString Field(const QString& report, const QString& name, int occurrence = 0)
{
    // Only the text before the first colon is compared, and everything after that colon is
    // returned, so a path containing colons comes back whole. The occurrence count skips earlier
    // matches: "Format" 0 is the container, 1 the first stream's codec and 2 the second stream's
    // codec.
    for (const QString& line : report.split(u'\n')) {
        if (line.section(u':', 0, 0).trimmed() != name) continue;
        if (occurrence-- == 0) return line.section(u':', 1).trimmed();
    }
    return {};
}

// Switches the application language for its lifetime and restores the earlier one on destruction,
// even when an ASSERT leaves the scope early.
class TLanguage {
public:
    explicit TLanguage(int id) : fBefore(TLanguageManager::Instance().CurrentLanguage()) { TLanguageManager::Instance().SwitchLanguage(id); }
    ~TLanguage() { TLanguageManager::Instance().SwitchLanguage(fBefore); }

private:
    int fBefore;
};

} // namespace

TEST(PropForm, MediaInfoDescribesContainerAndCodecsInEnglishAndRussian)
{
    TTempDataHome home;
    TMediaFixtures& media = TMediaFixtures::Instance();
    const QString mkv = media.Make("info.mkv", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=1", "-f", "lavfi", "-i", "sine=d=1",
                                                "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "libvorbis"});
    const QString mp3 = media.Tone("info.mp3", 440, 1, {"-c:a", "libmp3lame"});
    const QString flac = media.Tone("b.flac", 440, 1, {"-c:a", "flac"});
    ASSERT_FALSE(mkv.isEmpty() || mp3.isEmpty() || flac.isEmpty());
    TPropForm form;
    EXPECT_TRUE(QFontInfo(form.sMemo1->font()).fixedPitch()) << "a monospace font";
    const struct {
        QString path;
        const char* container;
        const char* firstCodec;
        const char* secondCodec;
    } files[] = {{mkv, "Matroska", "AVC", "Vorbis"}, {mp3, "MPEG Audio", "MPEG Audio", nullptr}, {flac, "FLAC", "FLAC", nullptr}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.container);
        // ASSERT inside the loop stops the test at the first file that cannot be described, since
        // its report would be stale.
        ASSERT_TRUE(form.DescribeFile(f.path));
        const QString report = form.sMemo1->toPlainText();
        EXPECT_TRUE(report.startsWith(QStringLiteral("General"))) << report.left(200).toStdString();
        EXPECT_EQ(Field(report, "Complete name"), f.path);
        EXPECT_EQ(Field(report, "Format"), QLatin1String(f.container));
        EXPECT_EQ(Field(report, "Format", 1), QLatin1String(f.firstCodec));
        if (f.secondCodec) {
            EXPECT_EQ(Field(report, "Format", 2), QLatin1String(f.secondCodec));
        }
        EXPECT_FALSE(Field(report, "Duration").isEmpty());
    }
    // The proposed name is built from the last file described, b.flac, plus ".FileInfo.txt".
    EXPECT_EQ(form.ProposedSaveName(), QStringLiteral("b.flac.FileInfo.txt"));

    {
        // The Russian block is scoped so that the language is restored before the FLAC file is
        // described again in English.
        const TLanguage russian(kLangRussian);
        ASSERT_TRUE(form.DescribeFile(mkv));
        const QString report = form.sMemo1->toPlainText();
        EXPECT_TRUE(report.startsWith(QStringLiteral("Общее"))) << report.left(200).toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("\nВидео\n"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("\nАудио\n")));
        EXPECT_EQ(Field(report, "Формат"), QStringLiteral("Matroska"));
        EXPECT_EQ(Field(report, "Полное имя"), mkv);
        EXPECT_FALSE(Field(report, "Продолжительность").isEmpty());
        EXPECT_FALSE(report.contains(QStringLiteral("Duration")));
    }
    ASSERT_TRUE(form.DescribeFile(flac));
    EXPECT_TRUE(form.sMemo1->toPlainText().startsWith(QStringLiteral("General"))) << "English again after Russian";
}

TEST(PropForm, AFileMediaInfoCannotOpenIsSaidAndSaveAsWritesUtf8WithAMark)
{
    TTempDataHome home;
    TPropForm form;
    TDialogAnswer answer;
    // The armed answer records the title and text of the message box that the failed describe
    // shows.
    answer.Arm();
    EXPECT_FALSE(form.DescribeFile(QStringLiteral("/nonexistent/file.mkv")));
    EXPECT_EQ(answer.title, QStringLiteral("File Information not available"));
    EXPECT_EQ(answer.text, QStringLiteral("Internal error MediaInfo.dll"));
    // With no file described, the proposed name is the bare "FileInfo.txt".
    EXPECT_EQ(form.ProposedSaveName(), QStringLiteral("FileInfo.txt"));

    form.sMemo1->setPlainText(QStringLiteral("Общее\nFormat : FLAC\n\nАудио"));
    QTemporaryDir folder;
    const QString saved = folder.filePath("b.flac.FileInfo.txt");
    ASSERT_TRUE(form.SaveTo(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file starts with the UTF-8 byte-order mark, has each "\n" turned into CRLF, and
    // ends with one more CRLF after the last line.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Общее\r\nFormat : FLAC\r\n\r\nАудио\r\n").toUtf8());
}

TEST(StreamDescription, LinesFollowTheStreamsTypeTitleAndLanguage)
{
    TStreamFacts mp3;
    mp3.url = QStringLiteral("http://radio.example/live");
    mp3.type = QStringLiteral("mp3");
    mp3.station = QStringLiteral("Radio One");
    mp3.genre = QStringLiteral("Jazz");
    mp3.sampleRate = 44100;
    mp3.channels = 2;
    mp3.bitrate = 128;
    mp3.title = QStringLiteral("Artist - Song - Live");
    mp3.date = QStringLiteral("2013");
    mp3.headers = QStringLiteral("ICY 200 OK\r\nicy-notice1:<BR>This stream requires <a href=\"x\">Winamp</a><BR>");
    // The rule lines are as long as the format line, 39 characters here. The title is split at the
    // first " - " into artist "Artist" and title "Song - Live". The header text loses its markup
    // tags but keeps their text.
    const TStreamDescription english = ComposeStreamDescription(mp3, kLangEnglish);
    const QString format = QStringLiteral("Format: mp3, 44100 Hz, stereo, 128 kb/s");
    EXPECT_EQ(format.size(), 39);
    EXPECT_EQ(english.lines, (QStringList{"URL: http://radio.example/live", "Radio Station: Radio One", format, QString(39, u'='),
                                          "Title: Song - Live", "Artist: Artist", "Album: ", "Genre: Jazz", "Year: 2013", QString(39, u'='),
                                          "ICY 200 OK\r\nicy-notice1:This stream requires Winamp"}));
    EXPECT_EQ(english.station, QStringLiteral("Radio One"));

    TStreamFacts untitled = mp3;
    untitled.title = QStringLiteral("Just a show");
    untitled.album = QStringLiteral("Best of - Rock");
    untitled.channels = 6;
    // A title without " - " becomes the artist with an empty title, and an album "Best of - Rock"
    // is split into album and genre, the genre replacing "Jazz". Six channels are written as a
    // count instead of "stereo".
    const QStringList lines = ComposeStreamDescription(untitled, kLangEnglish).lines;
    EXPECT_EQ(lines[2], QStringLiteral("Format: mp3, 44100 Hz, 6 Channels, 128 kb/s"));
    EXPECT_EQ(lines[4], QStringLiteral("Title: ")) << "no \"- \": no title";
    EXPECT_EQ(lines[5], QStringLiteral("Artist: Just a show")) << "the whole line as artist";
    EXPECT_EQ(lines[6], QStringLiteral("Album: Best of"));
    EXPECT_EQ(lines[7], QStringLiteral("Genre: Rock"));

    TStreamFacts wma;
    wma.url = QStringLiteral("mms://radio.example/wma");
    wma.type = QStringLiteral("wma");
    wma.wmaTitle = QStringLiteral("WMA Radio");
    const TStreamDescription withoutCodec = ComposeStreamDescription(wma, kLangRussian);
    EXPECT_EQ(withoutCodec.lines.mid(0, 4), (QStringList{"URL-адрес: mms://radio.example/wma", "Радиостанция: WMA Radio", "", "Название: "}));
    EXPECT_EQ(withoutCodec.lines[8], QString()) << "no format line, no rule under it";
    wma.wmaCodec = QStringLiteral("Windows Media Audio 9");
    // Once the codec is known the format line names it, and the rule matches its 29 characters.
    EXPECT_EQ(ComposeStreamDescription(wma, kLangEnglish).lines.mid(2, 2),
              (QStringList{"Format: Windows Media Audio 9", QString(29, u'=')}));

    TStreamFacts unknown;
    unknown.url = QStringLiteral("http://x/");
    // With no type or station the lines go straight from URL to title, and the station stays
    // empty.
    const TStreamDescription bare = ComposeStreamDescription(unknown, kLangEnglish);
    EXPECT_EQ(bare.lines.mid(0, 2), (QStringList{"URL: http://x/", "Title: "}));
    EXPECT_TRUE(bare.station.isEmpty());
}

TEST(StreamDescription, APlayingIcyStationIsDescribedFromItsSourceFilter)
{
    TTempDataHome home;
    // A 30-second 44100 Hz stereo MP3 at 128 kb/s is served as the stream body; the station name
    // and genre are expected to come from the test server.
    const QString radio = TMediaFixtures::Instance().Make(
        "info_radio.mp3", {"-f", "lavfi", "-i", "sine=f=440:d=30:sample_rate=44100", "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"});
    QFile body(radio);
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    TIcyTestServer server(body.readAll());
    server.SetTitle("The Artist - The Song");
    TBassSource source;
    source.SetTimeOut(3000);
    ASSERT_EQ(source.Load(server.Url()), hr::S_OK);
    // The pin pulls until the title arrives with the stream's metadata.
    std::vector<std::uint8_t> buffer(TBassSourceStream::kBufferBytes);
    TBassSourceStream::TSample sample;
    QString title;
    QElapsedTimer waited;
    waited.start();
    // The title arrives with the stream's metadata only while data is pulled, so buffers are
    // pulled until a tag is read, 5 seconds pass or FillBuffer stops returning S_OK.
    while (title.isEmpty() && waited.elapsed() < 5000 && source.Pin()->FillBuffer(buffer.data(), &sample) == hr::S_OK)
        source.GetCurrentTag(&title);
    ASSERT_EQ(title, QStringLiteral("The Artist - The Song"));

    TPropForm form;
    form.DescribeStream(source);
    const QStringList lines = form.sMemo1->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("URL: ") + server.Url());
    EXPECT_EQ(lines[1], QStringLiteral("Radio Station: Radio One"));
    EXPECT_EQ(lines[2], QStringLiteral("Format: mp3, 44100 Hz, stereo, 128 kb/s"));
    EXPECT_EQ(lines[3], QString(39, u'='));
    EXPECT_EQ(lines[4], QStringLiteral("Title: The Song"));
    EXPECT_EQ(lines[5], QStringLiteral("Artist: The Artist"));
    EXPECT_EQ(lines[7], QStringLiteral("Genre: Jazz"));
    EXPECT_TRUE(form.sMemo1->toPlainText().contains(QStringLiteral("icy-name:Radio One")));
    // For a stream, the save name is taken from the station name.
    EXPECT_EQ(form.ProposedSaveName(), QStringLiteral("Radio One.FileInfo.txt"));
}
