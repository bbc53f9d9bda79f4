// The title, cover and cue tracks of the real program, as a screen reader reads them on the
// desktop's accessibility bus and as they are drawn on the screen, for files made by ffmpeg and
// tagged by TagLib at test time; and what broken or outsized tags, sheets, chapter lists and
// stream names do to the window.
#include "app/now_playing.h"
#include "menu_process.h"
#include "support/accessibility_bus.h"
#include "support/file_bytes.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"
#include "support/tag_fixtures.h"

#include <QBuffer>
#include <QDBusMessage>
#include <QDirIterator>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>

namespace {

// What the window shows of the file playing, as a screen reader finds it.
struct TShowing {
    std::optional<QString> marquee; // none when the line was not found
    QRect cover;
};

// The mean difference of two pictures of one size over every channel of every pixel, 0 to 255;
// 255 when the sizes differ.
double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

class NowPlayingProcess : public MenuProcess {
protected:
    void SetUp() override
    {
        MenuProcess::SetUp();
        if (IsSkipped()) return;
        if (QStandardPaths::findExecutable(QStringLiteral("/usr/libexec/at-spi-bus-launcher")).isEmpty())
            GTEST_SKIP() << "the accessibility bus is not installed";
        fReader = std::make_unique<TAccessibilityBus>(fBus.Connect(QStringLiteral("reader")));
        ASSERT_TRUE(fReader->Valid());
        ASSERT_TRUE(TAccessibilityBus::EnableScreenReader(fBus.Connect(QStringLiteral("reader"))));
    }

    TShowing Showing() const
    {
        TShowing showing;
        for (const TAccessibleObject& object : fReader->Objects(3000, true)) {
            if (object.description == u"Now playing") showing.marquee = object.name;
            if (object.name == u"Cover") showing.cover = object.extents;
        }
        return showing;
    }

    // The marquee's line once it reads `text` (at most 15 s), or as last read.
    QString MarqueeOnce(const QString& text) const
    {
        QString seen;
        Await([&] { return (seen = Showing().marquee.value_or(QStringLiteral("<not found>"))) == text; }, 15000);
        return seen;
    }

    // What the title line and the cover showed when last looked at, and the picture wanted there.
    struct TCoverSeen {
        bool same = false;
        TShowing showing;
        QImage want, shown;
        std::string Told() const
        {
            return "the marquee read \"" + showing.marquee.value_or(QStringLiteral("<not found>")).toStdString() + "\", the cover " +
                   std::to_string(MeanDifference(shown, want)) + " levels from the picture";
        }
    };

    // Waits up to `ms` for the title line to read `marquee` and the cover to show, within 6 levels,
    // the picture `wanted` gives for the cover's size.
    template <class TWanted>
    TCoverSeen CoverOnce(const QString& marquee, TWanted wanted, int ms) const
    {
        TCoverSeen seen;
        seen.same = Await(
            [&] {
                seen.showing = Showing();
                if (seen.showing.cover.isEmpty()) return false;
                seen.want = wanted(seen.showing.cover.size());
                seen.shown = Screen().copy(seen.showing.cover);
                return seen.showing.marquee == marquee && MeanDifference(seen.shown, seen.want) < 6;
            },
            ms);
        return seen;
    }

    QString Caption(const TGeometry& window) const { return QString::fromUtf8(Run("xdotool", {"getwindowname", window.window})).trimmed(); }

    bool OpenFile(const QString& path) const { return CallPlayer("OpenUri", {"s", QUrl::fromLocalFile(path).toString()}); }

    std::unique_ptr<TAccessibilityBus> fReader;
};

// A cover of four coloured quarters, turned by `turn` so each file's cover is its own.
QImage Quarters(int turn)
{
    static const QColor colours[] = {QColor(220, 40, 40), QColor(40, 180, 60), QColor(40, 80, 220), QColor(240, 220, 40), QColor(250, 250, 250)};
    QImage image(96, 72, QImage::Format_RGB32);
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QRect part((quarter % 2) * 48, (quarter / 2) * 36, 48, 36);
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) image.setPixelColor(x, y, colours[(quarter + turn) % 5]);
    }
    return image;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A Vorbis-comment picture of `image` for FLAC, Ogg and Opus.
TagLib::FLAC::Picture* PngPicture(const QImage& image)
{
    const QByteArray bytes = Png(image);
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType("image/png");
    picture->setData(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
    return picture;
}

template <class TFile>
QString WithXiphPicture(const QString& path, const QImage& image)
{
    if (path.isEmpty()) return {};
    TFile file(QFile::encodeName(path).constData(), false);
    if constexpr (std::is_same_v<TFile, TagLib::FLAC::File>) file.addPicture(PngPicture(image));
    else file.tag()->addPicture(PngPicture(image));
    return file.save() ? path : QString();
}

QString WithMp4Cover(const QString& path, const QImage& image)
{
    if (path.isEmpty()) return {};
    const QByteArray bytes = Png(image);
    TagLib::MP4::File file(QFile::encodeName(path).constData(), false);
    TagLib::MP4::CoverArtList covers;
    covers.append(TagLib::MP4::CoverArt(TagLib::MP4::CoverArt::PNG, TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()))));
    file.tag()->setItem("covr", covers);
    return file.save() ? path : QString();
}

} // namespace

// Each file opened through the media-player service in one running program: the marquee reads
// the title its tags make, the cover image shows its picture scaled into it or the default
// picture, and a video shows its file name as the caption and no marquee text.
TEST_F(NowPlayingProcess, TitlesFollowTheTagsAndTheCoverShowsEachFormatsPictureOrTheDefault)
{
    TTagFixtures f;
    const QString titleOnly = f.PlainMp3(QStringLiteral("title-only.mp3"));
    {
        TagLib::MPEG::File file(QFile::encodeName(titleOnly).constData(), false);
        file.ID3v2Tag(true)->setTitle("Title");
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
    }
    struct TCase {
        const char* what;
        QString file;
        QString marquee;
        int cover; // the turn of its quarters; -1 for the default picture
    };
    const TCase cases[] = {
        {"an MP3 with only an ID3v2 title", titleOnly, QStringLiteral(" - Title"), -1},
        {"an MP3 with only an APEv2 tag", f.Mp3WithApe(QStringLiteral("ape-only.mp3"), {{"ARTIST", QStringLiteral("Ape Artist")}, {"TITLE", QStringLiteral("Ape Title")}}),
         QStringLiteral("Ape Artist - Ape Title"), -1},
        {"an MP3 with a cover", f.Mp3WithPicture(QStringLiteral("cover.mp3"), Png(Quarters(0)), "image/png", "Cover"), QStringLiteral(" - Cover"), 0},
        {"a FLAC with a cover", WithXiphPicture<TagLib::FLAC::File>(f.Encoded(QStringLiteral("cover.flac"), {"-c:a", "flac"}, false), Quarters(1)),
         QStringLiteral("Singer - Song"), 1},
        {"an Ogg with a cover", WithXiphPicture<TagLib::Ogg::Vorbis::File>(f.Encoded(QStringLiteral("cover.ogg"), {"-c:a", "libvorbis"}, false), Quarters(2)),
         QStringLiteral("Singer - Song"), 2},
        {"an Opus with a cover", WithXiphPicture<TagLib::Ogg::Opus::File>(f.Encoded(QStringLiteral("cover.opus"), {"-c:a", "libopus"}, false), Quarters(3)),
         QStringLiteral("Singer - Song"), 3},
        {"an M4A with a cover", WithMp4Cover(f.Encoded(QStringLiteral("cover.m4a"), {"-c:a", "aac"}, false), Quarters(4)), QStringLiteral("Singer - Song"), 4},
        {"a FLAC without a cover", f.Encoded(QStringLiteral("plain.flac"), {"-c:a", "flac"}, false), QStringLiteral("Singer - Song"), -1},
    };
    const QString video = TMediaFixtures::Instance().Make(QStringLiteral("np-video.mkv"),
                                                          {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=30", "-c:v", "mpeg4"});
    ASSERT_FALSE(video.isEmpty());
    StartPlayer({});
    const TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.isEmpty());
        ASSERT_TRUE(OpenFile(c.file));
        const TCoverSeen seen = CoverOnce(
            c.marquee,
            [&](const QSize& size) {
                return c.cover < 0 ? TNowPlaying::DefaultCover(size) : Quarters(c.cover).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            },
            15000);
        EXPECT_TRUE(seen.same) << seen.Told();
        const QImage& want = seen.want;
        // Any other cover is far from it: the comparison tells pictures apart.
        EXPECT_GT(MeanDifference(want, c.cover < 0 ? Quarters(0).scaled(want.size()) : TNowPlaying::DefaultCover(want.size())), 30);
    }

    ASSERT_TRUE(OpenFile(video));
    EXPECT_TRUE(Await([&] { return Caption(window) == u"np-video.mkv"; }, 15000)) << Caption(window).toStdString();
    EXPECT_EQ(MarqueeOnce(QString()), QString()) << "a video has no marquee text";
}

namespace {

class CueTracksProcess : public NowPlayingProcess {
protected:
    // The picture of the submenu at `step` of the context menu (counted as ChooseFromContextMenu
    // counts), opened with Right so its first item is active, and closed again.
    QImage Submenu(const TGeometry& main, int step) const
    {
        Run("xdotool", {"mousemove", QString::number(main.rect.center().x()), QString::number(main.rect.center().y()), "click", "3"});
        QStringList shown;
        if (!Await([&] { return (shown = OtherWindows(main)).size() == 1; }, 5000)) return {};
        QTest::qWait(150);
        QStringList keys;
        for (int i = 0; i < std::abs(step); ++i) keys << (step > 0 ? "Down" : "Up");
        Run("xdotool", QStringList{"key", "--delay", "60"} + keys + QStringList{"Right"});
        QStringList now;
        const bool opened = Await([&] { return (now = OtherWindows(main)).size() == 2; }, 5000);
        QImage picture;
        if (opened) {
            for (const QString& id : shown) now.removeAll(id);
            QTest::qWait(300);
            picture = QImage::fromData(Run("import", {"-display", fDisplay.Name(), "-window", now.first(), "png:-"}));
        }
        Run("xdotool", {"key", "--delay", "100", "Escape", "Escape"});
        Await([&] { return OtherWindows(main).isEmpty(); }, 5000);
        return picture;
    }

    // Next through the media-player service; true when the position jumped to `targetMs`
    // (within a second), further than playing on could have taken it. `seen` is where it stood.
    // Tracks holds the sheet's three tracks with the first checked; once the audio plays, Next
    // jumps to the second track (at 4 s) and the title line reads "<performer>02 - T02".
    void ExpectThreeTracksAndNextToTheSecond(const TGeometry& window, const QString& performer) const;

    bool NextJumpsTo(qint64 targetMs, qint64* seen) const
    {
        const qint64 from = PositionMs();
        QElapsedTimer waited;
        waited.start();
        if (!CallPlayer("Next")) return false;
        if (!Await([&] { return (*seen = PositionMs()) >= targetMs && *seen < targetMs + 1200; }, 10000)) return false;
        return *seen - from > waited.elapsed() + 1500;
    }
};

// The items of a menu's picture and the one checked: rows of text, and the row beside which a
// mark is drawn in the space before the text. -1 when none is.
struct TMenuLook {
    int items = 0;
    int checked = -1;
};

TMenuLook LookAt(const QImage& menu)
{
    // The mark's column ends and the text's begins a little after 30 pixels; each line is
    // compared with its own background there, which the active item's highlight changes.
    constexpr int kMarkLeft = 4, kMarkRight = 24, kGap = 30, kTextLeft = 34;
    TMenuLook look;
    if (menu.width() <= kTextLeft) return look;
    const auto inked = [&](int y, int from, int to) {
        const int background = qGray(menu.pixel(kGap, y));
        for (int x = from; x < to; ++x)
            if (std::abs(qGray(menu.pixel(x, y)) - background) > 60) return true;
        return false;
    };
    int markSum = 0, markLines = 0;
    for (int y = 0; y < menu.height(); ++y)
        if (inked(y, kMarkLeft, kMarkRight)) {
            markSum += y;
            ++markLines;
        }
    const int markY = markLines ? markSum / markLines : -1;
    bool inText = false;
    int top = 0;
    for (int y = 0; y <= menu.height(); ++y) {
        const bool ink = y < menu.height() && inked(y, kTextLeft, menu.width() - 4);
        if (ink && !inText) top = y;
        if (!ink && inText) {
            if (markY >= top - 3 && markY <= y + 3) look.checked = look.items;
            ++look.items;
        }
        inText = ink;
    }
    return look;
}

// Counted from the bottom of the context menu: Exit, Help, Options, Playlist, then Tracks.
constexpr int kTracks = -5;

} // namespace

void CueTracksProcess::ExpectThreeTracksAndNextToTheSecond(const TGeometry& window, const QString& performer) const
{
    const TMenuLook tracks = LookAt(Submenu(window, kTracks));
    EXPECT_EQ(tracks.items, 3);
    EXPECT_EQ(tracks.checked, 0);
    ASSERT_TRUE(Await([&] { return PositionMs() > 300; })) << "the audio did not play";
    ASSERT_LT(PositionMs(), 2500) << "too late to tell a jump from playing on";
    qint64 seen = -1;
    EXPECT_TRUE(NextJumpsTo(4000, &seen)) << seen;
    const QString second = performer + QStringLiteral("02 - T02");
    EXPECT_EQ(MarqueeOnce(second), second);
}

// A FLAC whose comment holds a sheet of three tracks, four seconds apart: Tracks lists them with
// the first checked, Previous and Next may be used in a playlist of one row, Next jumps to the
// second track, whose performer and title the marquee shows, and playing on into the third
// moves the check and the title there.
TEST_F(CueTracksProcess, AFlacsSheetFillsTracksNextJumpsToTheSecondAndTheCheckFollowsPlayback)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TTagFixtures f;
    const QString flac = f.FlacWithSheet(QStringLiteral("album.flac"), CueSheetText(), 30);
    ASSERT_FALSE(flac.isEmpty());
    StartPlayer({flac});
    const TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    EXPECT_EQ(MarqueeOnce(QStringLiteral("P01 - T01")), u"P01 - T01");
    EXPECT_EQ(MprisFlag("CanGoNext"), true) << "one row with tracks can step forward";
    EXPECT_EQ(MprisFlag("CanGoPrevious"), true);
    ASSERT_NO_FATAL_FAILURE(ExpectThreeTracksAndNextToTheSecond(window, QStringLiteral("P")));
    EXPECT_EQ(LookAt(Submenu(window, kTracks)).checked, 1);

    EXPECT_EQ(MarqueeOnce(QStringLiteral("P03 - T03")), u"P03 - T03") << "past 8 s the title follows the third track";
    EXPECT_GE(PositionMs(), 8000);
    const TMenuLook tracks = LookAt(Submenu(window, kTracks));
    EXPECT_EQ(tracks.items, 3);
    EXPECT_EQ(tracks.checked, 2) << "and so does the check";
}

// An MP3 whose APEv2 tag holds a sheet keeps its own title and has no tracks to step through in
// a playlist of one row; a sheet handed on the command line plays its audio file with its
// tracks, as an embedded one does.
TEST_F(CueTracksProcess, AnApeSheetFillsNoTracksAndASheetOnTheCommandLinePlaysItsAudioWithItsTracks)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TTagFixtures f;
    const QString mp3 = f.Mp3WithApe(QStringLiteral("sheet.mp3"),
                                     {{"ARTIST", QStringLiteral("Ape Artist")}, {"TITLE", QStringLiteral("Ape Title")}, {"CUESHEET", CueSheetText()}});
    ASSERT_FALSE(mp3.isEmpty());
    StartPlayer({mp3});
    ASSERT_FALSE(ShownWindow().rect.isEmpty());
    EXPECT_EQ(MarqueeOnce(QStringLiteral("Ape Artist - Ape Title")), u"Ape Artist - Ape Title") << "a first track would have replaced the title";
    ASSERT_TRUE(Await([&] { return PositionMs() > 300; })) << "the file did not play";
    EXPECT_EQ(MprisFlag("CanGoNext"), false);
    EXPECT_EQ(MprisFlag("CanGoPrevious"), false);
    ASSERT_TRUE(StopPlayer());

    ASSERT_FALSE(f.Copy(TTagFixtures::FlacTone(30), QStringLiteral("Album.flac")).isEmpty());
    const QString sheet = f.Path(QStringLiteral("Album.cue"));
    ASSERT_TRUE(WriteBytes(sheet, CueSheetText(3, QStringLiteral("Album.flac"), QStringLiteral("Q")).toUtf8()));
    StartPlayer({sheet});
    const TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    EXPECT_EQ(MarqueeOnce(QStringLiteral("Q01 - T01")), u"Q01 - T01");
    ASSERT_NO_FATAL_FAILURE(ExpectThreeTracksAndNextToTheSecond(window, QStringLiteral("Q")));
}

namespace {

// The longest the program's window thread took to answer: a thread of the test asks the
// media-player service for the position every 20 ms (the service answers on that thread) and
// keeps the slowest answer; one that never came counts as the time waited.
class TAnswerTimer {
public:
    explicit TAnswerTimer(QDBusConnection bus)
        : fThread([this, bus] {
              QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.ondarix"), QStringLiteral("/org/mpris/MediaPlayer2"),
                                                                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
              ask.setArguments({QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Position")});
              while (!fStop) {
                  QElapsedTimer answered;
                  answered.start();
                  const bool ok = bus.call(ask, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
                  fLongest = std::max<qint64>(fLongest, answered.elapsed());
                  if (!ok) fUnanswered = true;
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~TAnswerTimer() { Stop(); }
    // Stops asking; the longest answer in milliseconds.
    qint64 Stop()
    {
        fStop = true;
        if (fThread.joinable()) fThread.join();
        return fLongest;
    }
    bool Unanswered() const { return fUnanswered; }

private:
    std::atomic<bool> fStop{false}, fUnanswered{false};
    std::atomic<qint64> fLongest{0};
    std::thread fThread;
};

// Every file below a folder with its size, so a file written or changed there shows.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << it.filePath() + u' ' + QString::number(it.fileInfo().size());
    }
    files.sort();
    return files;
}

} // namespace

// Outsized and broken input opened one after another in one running program: each is shown (its
// title read in the marquee, or a video's name in the caption), the window thread never takes
// more than half a second to answer while it loads or while its menus are opened, the program
// is still running at the end, and nothing is written outside its data folder: the home folder
// and the temporary folder it was given stay as they were.
TEST_F(CueTracksProcess, OutsizedAndBrokenTagsSheetsChaptersAndNamesNeitherStallNorCrashNorWriteOutside)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    QTemporaryDir home, temporary, libraries;
    ASSERT_TRUE(home.isValid() && temporary.isValid() && libraries.isValid());
    const TScopedEnv homeEnv("HOME", home.path().toLocal8Bit()), temporaryEnv("TMPDIR", temporary.path().toLocal8Bit());
    // The media and sound libraries keep a plug-in registry and a cookie of their own in a home
    // folder; given theirs elsewhere, what is left to see there is what the program writes.
    const TScopedEnv registry("GST_REGISTRY", libraries.filePath(QStringLiteral("registry.bin")).toLocal8Bit()),
        cookie("PULSE_COOKIE", libraries.filePath(QStringLiteral("cookie")).toLocal8Bit());
    TTagFixtures f;
    const QByteArray jpeg = TTagFixtures::JpegBytes(Qt::darkCyan);
    const QByteArray noise = TTagFixtures::FiftyMegabytesOfNoise();
    QByteArray chapters = ";FFMETADATA1\n";
    for (int i = 0; i < 5000; ++i)
        chapters += "[CHAPTER]\nTIMEBASE=1/10\nSTART=" + QByteArray::number(i) + "\nEND=" + QByteArray::number(i + 1) + "\ntitle=C" + QByteArray::number(i) + "\n";
    const QString chapterList = f.Path(QStringLiteral("chapters.txt"));
    ASSERT_TRUE(WriteBytes(chapterList, chapters));
    struct TCase {
        const char* what;
        QString file;
        QString marquee; // null for a video, shown by its name in the caption
        int menu;        // the submenu opened once it is shown; 0 for none
    };
    // Counted from the bottom of the context menu for a file without tracks: Chapters, then
    // Editions, Subtitles and Audio (passed over when empty).
    constexpr int kChaptersWithoutTracks = -5, kAudioOfAVideo = -5;
    const TCase cases[] = {
        {"a 50 MB picture", f.Mp3WithPicture(QStringLiteral("big-picture.mp3"), jpeg + noise, "image/jpeg", "Big"), QStringLiteral(" - Big"), 0},
        {"a picture that is no image", f.Mp3WithPicture(QStringLiteral("no-image.mp3"), noise.left(5 * 1024 * 1024), "image/png", "Noise"),
         QStringLiteral(" - Noise"), 0},
        {"a garbage sheet", f.FlacWithSheet(QStringLiteral("garbage.flac"), QString::fromLatin1(noise.left(200000).toBase64()), 30),
         QStringLiteral("garbage.flac"), 0},
        {"a sheet of 1000 tracks", f.FlacWithSheet(QStringLiteral("thousand.flac"), CueSheetText(1000), 30), QStringLiteral("P01 - T01"), kTracks},
        {"5000 chapters", TMediaFixtures::Instance().Make(QStringLiteral("five-thousand-chapters.mka"),
                                                          {"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-i", chapterList, "-map", "0", "-map_chapters",
                                                           "1", "-t", "510", "-c:a", "flac"}),
         QStringLiteral("five-thousand-chapters.mka"), kChaptersWithoutTracks},
        {"a stream name with control characters",
         TMediaFixtures::Instance().Make(QStringLiteral("control-name.mkv"),
                                         {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=30", "-f", "lavfi", "-i",
                                          "sine=f=440:d=30:sample_rate=44100", "-c:v", "mpeg4", "-c:a", "aac", "-metadata:s:a:0",
                                          QStringLiteral("title=A\x01\x07\x1b[31mB\x7f\tC\r\nD"), "-metadata:s:a:0", "language=eng"}),
         QString(), kAudioOfAVideo},
    };
    const QStringList homeBefore = FilesBelow(home.path()), temporaryBefore = FilesBelow(temporary.path());
    StartPlayer({});
    const TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.isEmpty());
        TAnswerTimer loading(fBus.Connect(QStringLiteral("answers")));
        ASSERT_TRUE(OpenFile(c.file));
        if (c.marquee.isNull()) {
            const QString name = QFileInfo(c.file).fileName();
            EXPECT_TRUE(Await([&] { return Caption(window) == name; }, 15000)) << Caption(window).toStdString();
        } else {
            EXPECT_EQ(MarqueeOnce(c.marquee), c.marquee);
        }
        // The worker may still be on a picture after the title: the window goes on answering.
        QTest::qWait(1500);
        const qint64 longest = loading.Stop();
        std::printf("[ measure  ] %s: the window answered within %lld ms at worst while it loaded\n", c.what, static_cast<long long>(longest));
        EXPECT_LT(longest, 500);
        EXPECT_FALSE(loading.Unanswered());
        if (c.menu != 0) {
            TAnswerTimer opening(fBus.Connect(QStringLiteral("answers")));
            EXPECT_FALSE(Submenu(window, c.menu).isNull()) << "the menu did not open";
            const qint64 menu = opening.Stop();
            std::printf("[ measure  ] %s: the window answered within %lld ms at worst while its menu opened\n", c.what, static_cast<long long>(menu));
            EXPECT_LT(menu, 500);
            EXPECT_FALSE(opening.Unanswered());
        }
        ASSERT_EQ(fPlayer->state(), QProcess::Running) << "the program ended";
    }
    EXPECT_EQ(QDir(fHome.DataFolder()).entryList({"tmp.cue*"}, QDir::Files), QStringList()) << "the temporary sheet is deleted";
    ASSERT_TRUE(StopPlayer());
    EXPECT_EQ(FilesBelow(home.path()), homeBefore) << FilesBelow(home.path()).join(u'\n').toStdString();
    EXPECT_EQ(FilesBelow(temporary.path()), temporaryBefore) << FilesBelow(temporary.path()).join(u'\n').toStdString();
}

namespace {

// A PNG of the four quarters, 4,500 pixels a side, whose low seven bits of every channel are
// noise so it does not compress: some 55 MB. Scaled down, the noise averages out.
QByteArray HugeQuarters(QImage* image)
{
    constexpr int kSide = 4500;
    static const QRgb colours[] = {qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 128), qRgb(128, 128, 0)};
    *image = QImage(kSide, kSide, QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < kSide; ++y) {
        uchar* line = image->scanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const QRgb base = colours[(y >= kSide / 2) * 2 + (x >= kSide / 2)];
            for (const int channel : {qRed(base), qGreen(base), qBlue(base)}) {
                seed = seed * 1664525u + 1013904223u;
                *line++ = uchar(channel | (seed >> 25));
            }
        }
    }
    return Png(*image);
}

} // namespace

// An MP3 whose tag holds a valid picture of over 50 MB: the picture is read and decoded away from
// the window's thread, which goes on answering, and shown smoothly scaled into the cover.
TEST_F(NowPlayingProcess, AFiftyMegabytePictureIsShownScaledIntoTheCoverWhileTheWindowAnswers)
{
    TTagFixtures f;
    QImage picture;
    const QByteArray png = HugeQuarters(&picture);
    ASSERT_GT(png.size(), 50 * 1024 * 1024);
    const QString mp3 = f.Mp3WithPicture(QStringLiteral("huge-cover.mp3"), png, "image/png", "Huge");
    ASSERT_FALSE(mp3.isEmpty());
    StartPlayer({});
    ASSERT_FALSE(ShownWindow().rect.isEmpty());
    TAnswerTimer loading(fBus.Connect(QStringLiteral("answers")));
    ASSERT_TRUE(OpenFile(mp3));
    const TCoverSeen seen = CoverOnce(
        QStringLiteral(" - Huge"), [&](const QSize& size) { return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); }, 30000);
    const qint64 longest = loading.Stop();
    std::printf("[ measure  ] a %lld-byte picture: the window answered within %lld ms at worst while it loaded\n", static_cast<long long>(png.size()),
                static_cast<long long>(longest));
    EXPECT_TRUE(seen.same) << seen.Told();
    EXPECT_GT(MeanDifference(seen.want, TNowPlaying::DefaultCover(seen.want.size())), 30) << "the default picture is far from it";
    EXPECT_LT(longest, 500);
    EXPECT_FALSE(loading.Unanswered());
}
