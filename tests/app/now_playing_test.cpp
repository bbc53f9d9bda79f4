// The title, cover and cue tracks the main window shows for the file it plays, with the real
// player on files made by ffmpeg and tagged by TagLib.
#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/marquee.h"
#include "app/medium_menu_view.h"
#include "app/now_playing.h"
#include "running_player.h"
#include "support/sink_monitor.h"
#include "support/tag_fixtures.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/opusfile.h>

namespace {

using enum TCommandId;

// JpegBytes paints the test picture in this colour, and every case that expects a cover from the
// file compares a pixel of the shown cover against it through Near.
const QColor kCoverColour(20, 120, 200);

// Bundles what each now-playing test needs. Members are built in declaration order and destroyed
// in reverse, so the temporary data home exists before the player starts and outlives it, and the
// tag fixtures are made last.
struct TNowPlayingRig {
    TTempDataHome home;
    TRunningPlayer running;
    TTagFixtures fixtures;

    // Each accessor walks from the running application to the widget on every call, so a test
    // reads the window as it stands at that moment.
    TOndarixMainForm& Main() { return running.ondarix.MainForm(); }
    TMarquee& Marquee() { return *Main().ControlPanel().sPanel4->mMarquee; }
    QLabel& Cover() { return *Main().ControlPanel().sPanel4->ImageCover; }
    // Returns the Tracks menu items as the menu view holds them at this call; tests call it again
    // after each step instead of keeping the first list.
    QList<QAction*> Tracks() { return Main().Playback().MenuView()->Items(TMenuKind::Tracks); }
    QAction* Action(TCommandId id) { return Main().Commands().Action(id); }

    // Opens the file and waits for its title and cover; returns the longest time the UI thread
    // did not answer between the opening and the result, in milliseconds.
    qint64 OpenAndWait(const QString& file)
    {
        // The spy is attached before Open so a shown signal emitted during or just after the
        // opening is still counted.
        QSignalSpy shown(&Main().Playback().NowPlaying(), &TNowPlaying::shown);
        running.Open({file}, 0);
        // The gap timer holds the time since the ticker last fired. Every 10 ms timeout restarts
        // it and keeps the largest reading, so longest is the longest stretch the event loop could
        // not run. If opening blocks the UI thread for 300 ms, the next timeout reads about 300
        // and longest becomes 300.
        QElapsedTimer gap;
        gap.start();
        qint64 longest = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, gap.restart());
        });
        ticker.start(10);
        // The loop below polls in 10 ms steps for at most 20 s. qWait runs the event loop, so both
        // the ticker and the spy receive their events while it waits.
        QElapsedTimer waited;
        waited.start();
        while (shown.isEmpty() && waited.elapsed() < 20000) QTest::qWait(10);
        // Adds the stretch still open when the loop ends, which no timeout has closed yet.
        longest = std::max(longest, gap.elapsed());
        // Exactly one shown is expected per opening: zero means the 20 s ran out, and two means
        // the title and cover were shown twice. Because this is EXPECT and not ASSERT, the
        // measured gap is returned either way.
        EXPECT_EQ(shown.size(), 1) << file.toStdString();
        return longest;
    }
    // Reads the single pixel at (2, 2) of the cover label's pixmap, the value the tests pass to
    // Near.
    QColor CoverCorner() { return Cover().pixmap().toImage().pixelColor(2, 2); }
};

// Each of the three channels must differ by less than 12, which allows for small changes from JPEG
// compression and scaling. (26, 115, 209) against (20, 120, 200) gives differences 6, 5 and 9 and
// passes; a blue of 212 differs by 12 and fails.
bool Near(QColor a, QColor b) { return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12; }

} // namespace

// Plays a FLAC carrying an embedded three-track sheet, with tracks starting at 0 s, about 4 s and
// 8 s. It checks the Tracks menu, Next and Previous, the marquee title, and the move across the 8
// s boundary during real playback.
TEST(NowPlaying, AFlacCueSheetFillsTracksStepsWithNextAndFollowsPlaybackAcrossATrackBoundary)
{
    // Skipped when no test sound server is available, because the track check has to follow real
    // playback time.
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TNowPlayingRig rig;
    // FlacWithSheet returns an empty path when it cannot build the file, so the next line stops
    // the test before anything is opened.
    const QString flac = rig.fixtures.FlacWithSheet(QStringLiteral("album.flac"), CueSheetText());
    ASSERT_FALSE(flac.isEmpty());
    rig.OpenAndWait(flac);
    ASSERT_TRUE(rig.running.Player().MediaLoaded());
    // Each item's text is the track's start time followed by "performer - title". The second item
    // is not checked by text here; its start follows from the 4 s position checks below.
    const QList<QAction*> tracks = rig.Tracks();
    ASSERT_EQ(tracks.size(), 3);
    EXPECT_EQ(tracks[0]->text(), u"00:00:00 P01 - T01");
    EXPECT_EQ(tracks[2]->text(), u"00:00:08 P03 - T03");
    // Playback starts at 0, so the first track carries the check.
    EXPECT_TRUE(tracks[0]->isChecked());
    EXPECT_TRUE(rig.Main().Playback().MenuView()->Menu(TMenuKind::Tracks)->isEnabled());
    // With a single playlist row, Previous and Next stay enabled only because there are tracks to
    // step through.
    EXPECT_TRUE(rig.Action(miaPrev)->isEnabled()) << "tracks enable Previous in a one-row playlist";
    EXPECT_TRUE(rig.Action(miaNext)->isEnabled());
    EXPECT_EQ(rig.Marquee().ScrollText(), u"P01 - T01");

    // Next seeks to the second track's start. The settled position has to fall in [4000, 5200) ms,
    // which allows for seek accuracy and for some play time before it is read.
    rig.Action(miaNext)->trigger();
    const qint64 afterNext = rig.running.SettledPositionMs();
    EXPECT_GE(afterNext, 4000);
    EXPECT_LT(afterNext, 5200);
    EXPECT_TRUE(rig.Tracks()[1]->isChecked());
    EXPECT_EQ(rig.Marquee().ScrollText(), u"P02 - T02");

    // Playing on across 8 s, the display timer moves the check and the title.
    EXPECT_TRUE(WaitUntil([&] { return rig.Tracks()[2]->isChecked(); }, 8000)) << rig.running.Player().PositionMs();
    // The marquee follows the track change made by the timer, not just the menu check.
    EXPECT_EQ(rig.Marquee().ScrollText(), u"P03 - T03");
    // Previous from inside the third track lands on the second track's start, about 4 s, and not
    // on the first track, so it moves back one track.
    rig.Action(miaPrev)->trigger();
    const qint64 afterPrevious = rig.running.SettledPositionMs();
    EXPECT_GE(afterPrevious, 4000);
    EXPECT_LT(afterPrevious, 5200);
    // The sheet is written to a temporary tmp.cue in the data folder. After loading, neither that
    // file nor any file whose name starts with tmp.cue may be left there.
    EXPECT_FALSE(QFile::exists(rig.home.DataFolder() + QStringLiteral("/tmp.cue"))) << "the temporary sheet is deleted";
    EXPECT_EQ(QDir(rig.home.DataFolder()).entryList({"tmp.cue*"}, QDir::Files), QStringList());
}

// A CUESHEET item in an MP3's APE tag is not read as tracks: the list stays empty and the Tracks
// menu stays disabled. No sound server is needed because nothing depends on play time.
TEST(NowPlaying, AnMp3CueSheetInItsApeTagDoesNotFillTracks)
{
    TNowPlayingRig rig;
    const QString mp3 = rig.fixtures.Mp3WithApe(QStringLiteral("sheet.mp3"), {{"CUESHEET", CueSheetText()}});
    ASSERT_FALSE(mp3.isEmpty());
    rig.OpenAndWait(mp3);
    EXPECT_TRUE(rig.Tracks().isEmpty());
    EXPECT_FALSE(rig.Main().Playback().MenuView()->Menu(TMenuKind::Tracks)->isEnabled());
}

// Opens one file for each tag layout in turn in the same window and checks the marquee title and
// the cover. A file without a cover must show exactly the default picture, not the previous file's
// cover.
TEST(NowPlaying, TitlesFollowTheRuleOfEachTagGroupAndCoversShowOrTheDefaultPictures)
{
    TNowPlayingRig rig;
    auto& f = rig.fixtures;
    // An ID3v2 tag with only a title.
    const QString titleOnly = f.PlainMp3(QStringLiteral("title-only.mp3"));
    {
        // The false argument skips reading audio properties. ID3v2Tag(true) creates the tag if it
        // is missing, and save writes only the ID3v2 tag.
        TagLib::MPEG::File file(QFile::encodeName(titleOnly).constData(), false);
        file.ID3v2Tag(true)->setTitle("Title");
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
    }
    // The Opus and Vorbis files get their cover afterwards through TagLib, as a FLAC picture block
    // added to the Xiph comment; saving has to succeed before the cases below use them.
    const QString opus = f.Encoded(QStringLiteral("cover.opus"), {"-c:a", "libopus"}, false);
    {
        TagLib::Ogg::Opus::File file(QFile::encodeName(opus).constData(), false);
        file.tag()->addPicture(MakeFlacPicture(TMediaFixtures::Instance().Path(QStringLiteral("cover.png")), "image/png"));
        ASSERT_TRUE(file.save());
    }
    const QString ogg = f.Encoded(QStringLiteral("cover.ogg"), {"-c:a", "libvorbis"}, false);
    {
        TagLib::Ogg::Vorbis::File file(QFile::encodeName(ogg).constData(), false);
        file.tag()->addPicture(MakeFlacPicture(TMediaFixtures::Instance().Path(QStringLiteral("cover.png")), "image/png"));
        ASSERT_TRUE(file.save());
    }
    // A null title means the marquee is not checked for that file (tagged.mp3), which is different
    // from an empty title that must match.
    struct TCase {
        QString file;
        QString title;
        bool cover;
    };
    // An ID3v2 tag holding only a title shows " - Title" with an empty artist before the dash.
    // APE-only tags are read for both artist and title, and an untagged file shows its file name.
    const TCase cases[] = {
        {titleOnly, QStringLiteral(" - Title"), false},
        {f.Mp3WithApe(QStringLiteral("ape-only.mp3"), {{"ARTIST", QStringLiteral("Ape Artist")}, {"TITLE", QStringLiteral("Ape Title")}}),
         QStringLiteral("Ape Artist - Ape Title"), false},
        {f.PlainMp3(QStringLiteral("untagged.mp3")), QStringLiteral("untagged.mp3"), false},
        {f.TaggedMp3(QStringLiteral("tagged.mp3")), QString(), true},
        {f.Encoded(QStringLiteral("cover.flac"), {"-c:a", "flac"}, true), QStringLiteral("Singer - Song"), true},
        {ogg, QStringLiteral("Singer - Song"), true},
        {opus, QStringLiteral("Singer - Song"), true},
        {f.Encoded(QStringLiteral("cover.m4a"), {"-c:a", "aac"}, true), QStringLiteral("Singer - Song"), true},
        {f.Encoded(QStringLiteral("plain.flac"), {"-c:a", "flac"}, false), QStringLiteral("Singer - Song"), false},
    };
    // The same rig opens the files one after another, so each case also checks that nothing from
    // the previous file stays on screen.
    for (const TCase& c : cases) {
        ASSERT_FALSE(c.file.isEmpty());
        rig.OpenAndWait(c.file);
        ASSERT_TRUE(rig.running.Player().MediaLoaded()) << c.file.toStdString();
        // isNull and not isEmpty, so only QString() skips the title check.
        if (!c.title.isNull()) {
            EXPECT_EQ(rig.Marquee().ScrollText(), c.title) << c.file.toStdString();
        }
        const QColor corner = rig.CoverCorner();
        // Without a cover, the label has to hold exactly the default picture at the label's size.
        // The default is converted to the pixmap's image format first, because QImage equality
        // fails when the formats differ, even if the pixels match.
        if (c.cover) EXPECT_TRUE(Near(corner, kCoverColour)) << c.file.toStdString() << " " << corner.name().toStdString();
        else EXPECT_EQ(rig.Cover().pixmap().toImage(), TNowPlaying::DefaultCover(rig.Cover().size()).convertToFormat(rig.Cover().pixmap().toImage().format()))
                 << c.file.toStdString();
    }

    // A video file opened after the audio cases shows its file name as the window title and leaves
    // the marquee text empty.
    const QString video = TMediaFixtures::Instance().Make(QStringLiteral("np-video.mkv"),
                                                          {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "mpeg4"});
    rig.OpenAndWait(video);
    EXPECT_EQ(rig.Main().windowTitle(), u"np-video.mkv");
    EXPECT_EQ(rig.Marquee().ScrollText(), u"");
}

// Each file carries oversized, broken or junk tag data. Opening it must not leave the window
// unresponsive for 500 ms or more, must show the expected track count and cover, and must leave no
// temporary sheet behind.
TEST(NowPlaying, HugeBrokenOrGarbagePicturesAndSheetsNeitherStallTheWindowNorLeaveFilesBehind)
{
    TNowPlayingRig rig;
    // A real JPEG in kCoverColour. In the first case 50 MB of noise is appended to it, and the
    // cover is still expected.
    const QByteArray jpeg = TTagFixtures::JpegBytes(kCoverColour);
    const QByteArray noise = TTagFixtures::FiftyMegabytesOfNoise();
    struct TCase {
        const char* what;
        QString file;
        int tracks;
        bool cover;
    };
    // A sheet of 1000 tracks; the case below expects all 1000 in the Tracks menu.
    QString thousand = CueSheetText(1000);
    // The second case puts 5 MB of noise under an image/png type, so the default cover is
    // expected. The garbage-sheet case stores 200000 noise bytes as Base64 text and expects no
    // tracks.
    const TCase cases[] = {
        {"a 50 MB picture", rig.fixtures.Mp3WithPicture(QStringLiteral("big-picture.mp3"), jpeg + noise, "image/jpeg"), 0, true},
        {"a picture that is no image", rig.fixtures.Mp3WithPicture(QStringLiteral("no-image.mp3"), noise.left(5 * 1024 * 1024), "image/png"), 0, false},
        {"a garbage sheet", rig.fixtures.FlacWithSheet(QStringLiteral("garbage.flac"), QString::fromLatin1(noise.left(200000).toBase64()), 2), 0, false},
        {"a sheet of 1000 tracks", rig.fixtures.FlacWithSheet(QStringLiteral("thousand.flac"), thousand, 2), 1000, false},
    };
    for (const TCase& c : cases) {
        ASSERT_FALSE(c.file.isEmpty()) << c.what;
        // The worst UI-thread gap measured while this file opened.
        const qint64 stall = rig.OpenAndWait(c.file);
        std::printf("[ measure  ] %s: the window answered within %lld ms at worst\n", c.what, static_cast<long long>(stall));
        // 500 ms is the limit for how long the window may stop answering. The printed line above
        // reports the real measurement even when this check passes.
        EXPECT_LT(stall, 500) << c.what;
        EXPECT_EQ(rig.Tracks().size(), c.tracks) << c.what;
        EXPECT_EQ(Near(rig.CoverCorner(), kCoverColour), c.cover) << c.what;
        // Checked after every case, including the garbage sheet that yields no tracks.
        EXPECT_EQ(QDir(rig.home.DataFolder()).entryList({"tmp.cue*"}, QDir::Files), QStringList()) << c.what;
    }
}

// Here the user opens a .cue file directly rather than an audio file with an embedded sheet. The
// sheet's tracks must drive the Tracks menu and Next for the audio file it names.
TEST(NowPlaying, ACueSheetTheUserOpensPlaysItsAudioFileWithTheSheetsTracks)
{
    TNowPlayingRig rig;
    const QString audio = rig.fixtures.Copy(rig.fixtures.FlacTone(12), QStringLiteral("Album.flac"));
    ASSERT_FALSE(audio.isEmpty());
    const QString sheet = rig.fixtures.Path(QStringLiteral("Album.cue"));
    {
        QFile file(sheet);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // CueSheetText names its audio file x.flac. Replacing that name makes the sheet point at
        // the Album.flac copy in the same folder.
        file.write(CueSheetText().replace(QStringLiteral("x.flac"), QStringLiteral("Album.flac")).toUtf8());
    }
    // Goes through the batch target as the open commands do: it empties the playlist, imports the
    // sheet, then plays row 0, which is the row the import created.
    IBatchTarget& target = rig.Main().BatchTarget();
    target.ClearPlaylist();
    target.ImportCueSheet(sheet);
    // Attached before PlayPlaylistRow so the shown signal from that call is caught.
    QSignalSpy shown(&rig.Main().Playback().NowPlaying(), &TNowPlaying::shown);
    target.PlayPlaylistRow(0);
    // Waits up to 10 s for the title and cover to be shown before looking at the tracks.
    ASSERT_TRUE(WaitUntil([&] { return !shown.isEmpty(); }, 10000));
    ASSERT_TRUE(rig.running.Player().MediaLoaded());
    ASSERT_EQ(rig.Tracks().size(), 3);
    EXPECT_TRUE(rig.Tracks()[0]->isChecked());
    EXPECT_EQ(rig.Marquee().ScrollText(), u"P01 - T01");
    rig.Action(miaNext)->trigger();
    const qint64 position = rig.running.SettledPositionMs();
    EXPECT_GE(position, 4000);
    EXPECT_LT(position, 5200);
}

// Drives the chapter menu directly with TMediumMenus values. Chapters are grouped into submenus of
// 25, a check change reuses the existing items, and with 5000 chapters a column's items are only
// built when it is about to show.
TEST(MediumMenuView, ChaptersBeyondOneColumnGoIntoColumnsOfTwentyFiveAndFiveThousandBuildQuickly)
{
    TNowPlayingRig rig;
    TMediumMenuView& view = *rig.Main().Playback().MenuView();
    QSignalSpy chosen(&view, &TMediumMenuView::chosen);
    TMediumMenus menus;
    // Builds 60 chapters where only the first is checked. The fourth value is true at i = 25 and i
    // = 50, exactly where the expected columns 26–50 and 51–60 begin.
    for (int i = 0; i < 60; ++i) menus.chapters.append({QStringLiteral("[00:%1:00] C&%2").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i + 1), i == 0, true, i > 0 && i % 25 == 0});
    view.Show(menus);
    QMenu* chapters = view.Menu(TMenuKind::Chapters);
    ASSERT_TRUE(chapters->isEnabled());
    QStringList columns;
    for (QAction* a : chapters->actions()) columns << a->text();
    // Column titles use an en dash and 1-based ranges: 60 items split into 25, 25 and 10.
    EXPECT_EQ(columns, (QStringList{"1–25", "26–50", "51–60"}));
    ASSERT_EQ(view.Items(TMenuKind::Chapters).size(), 60);
    // A single & in a chapter name is doubled in the item text, so Qt shows it as a character
    // instead of turning it into a keyboard mnemonic.
    EXPECT_EQ(view.Items(TMenuKind::Chapters)[1]->text(), u"[00:01:00] C&&2") << "an ampersand is shown, not a mnemonic";
    // The chosen signal's second argument is the 0-based chapter index: triggering item 30 sends
    // 30.
    view.Items(TMenuKind::Chapters)[30]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][1].toInt(), 30);
    // The check follows the player without a rebuild.
    QAction* first = view.Items(TMenuKind::Chapters)[0];
    // Showing the same menus with only the check moved keeps the same QAction objects, which the
    // pointer comparison below proves, and moves the check from chapter 0 to chapter 59.
    menus.Check(TMenuKind::Chapters, 59);
    view.Show(menus);
    EXPECT_EQ(view.Items(TMenuKind::Chapters)[0], first);
    EXPECT_TRUE(view.Items(TMenuKind::Chapters)[59]->isChecked());
    EXPECT_FALSE(first->isChecked());

    menus.chapters.clear();
    // 5000 chapters give 5000 / 25 = 200 columns.
    for (int i = 0; i < 5000; ++i) menus.chapters.append({QStringLiteral("[00:00:00] \x01name%1").arg(i), i == 0, true, i > 0 && i % 25 == 0});
    // Times the Show call; the printed value is informational, and no limit is asserted on it.
    QElapsedTimer built;
    built.start();
    view.Show(menus);
    std::printf("[ measure  ] 5000 chapters shown in the menu in %lld ms\n", static_cast<long long>(built.elapsed()));
    // A column's items are made as it is about to show, with the check as it stands then.
    ASSERT_EQ(chapters->actions().size(), 200);
    // Counts the items already built across every column submenu.
    const auto made = [&] {
        int count = 0;
        for (QAction* column : chapters->actions()) count += int(column->menu()->actions().size());
        return count;
    };
    // Right after Show, every column exists but none of them holds items.
    EXPECT_EQ(made(), 0) << "no chapter item is made before its column shows";
    // The check is moved before any column is filled, so the item built later must reflect 4010
    // and not 0.
    menus.Check(TMenuKind::Chapters, 4010);
    view.Show(menus);
    // Column 160 covers indices 160 × 25 = 4000 to 4024, so chapter 4010 is its item 10.
    QMenu* column = chapters->actions()[160]->menu();
    // Popping up and hiding the column is what fills it; only its 25 items get built.
    column->popup(QPoint(0, 0));
    column->hide();
    ASSERT_EQ(column->actions().size(), 25);
    EXPECT_EQ(made(), 25) << "only the column shown";
    // The text is kept as given, since it holds no ampersand to double.
    EXPECT_EQ(column->actions()[10]->text(), QStringLiteral("[00:00:00] \x01name4010"));
    EXPECT_TRUE(column->actions()[10]->isChecked());
    // Triggering a lazily built item reports the chapter's global index, 4010, and not its
    // position 10 inside the column.
    column->actions()[10]->trigger();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[1][1].toInt(), 4010);
    // A second popup of the same column must not add the 25 items again.
    column->popup(QPoint(0, 0));
    column->hide();
    EXPECT_EQ(column->actions().size(), 25) << "a column shown again is not filled again";
    // Asking Items for the whole list builds every remaining column: made() goes from 25 to 5000,
    // while the column count stays at 200.
    EXPECT_EQ(view.Items(TMenuKind::Chapters).size(), 5000);
    EXPECT_EQ(made(), 5000);
    EXPECT_TRUE(view.Items(TMenuKind::Chapters)[4010]->isChecked());
    EXPECT_FALSE(view.Items(TMenuKind::Chapters)[0]->isChecked());
    EXPECT_EQ(chapters->actions().size(), 200);
    // An empty TMediumMenus disables the Chapters menu and removes all of its columns.
    view.Show(TMediumMenus{});
    EXPECT_FALSE(chapters->isEnabled());
    EXPECT_TRUE(chapters->actions().isEmpty());
}
