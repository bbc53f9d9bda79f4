/*
 * Plays the test disc from TDvdFixture through a full player rig and checks the menus, transport
 * controls, picture and sound. TDvdRig opens a folder in its constructor, so each test begins at
 * the disc's first menu. Helpers read menu captions and checked items, sample the rendered picture
 * for the subtitle boxes, and listen to the null sink for the pitch of the chosen audio stream.
 * Copies of the disc damaged by truncating or patching files check the messages, icons and idle
 * layout the player falls back to.
 */
#include "engine/player.h"

#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "support/dvd_fixture.h"
#include "support/sink_monitor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TDvdFixture& Dvd() { return TDvdFixture::Instance(); }

// A DVD waiting in its first menu.
struct TDvdRig : TPlayerRig {
    // Playback starts here without waiting; each test waits for the state it needs.
    explicit TDvdRig(const QString& folder)
    {
        player.PlayDVD(folder);
    }
    bool InTitle(int title, int ms = 10000)
    {
        // Both the title number and a position above zero must hold, so a title that is selected
        // but not yet playing does not count. The default wait is ten seconds.
        return WaitUntil([&] { return player.DvdSelection().title == title && player.PositionMs() > 0; }, ms);
    }
    QString Messages() const { return view.messages.join(u'|'); }
};

QStringList Captions(const std::vector<TDvdMenuItem>& items)
{
    QStringList captions;
    for (const TDvdMenuItem& item : items) captions << item.caption;
    return captions;
}

// Returns the index of the first checked item, or -1 when none is checked, as in the menu before
// any title plays.
int Checked(const std::vector<TDvdMenuItem>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].checked) return int(i);
    return -1;
}

// The share of the sampled pixels of `area` whose colour `matches`.
template <class TMatch>
double Share(const QImage& picture, QRect area, TMatch matches)
{
    // Every third pixel is sampled in both directions; a 140x28 area gives 47 columns by 10 rows,
    // or 470 samples. Points outside the picture count as samples but never match, which lowers
    // the share.
    int samples = 0, matching = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3, ++samples)
            if (picture.valid(x, y) && matches(picture.pixelColor(x, y))) ++matching;
    return samples ? double(matching) / samples : 0;
}

// Which of the test disc's subtitle boxes the picture shows: the white one of the first stream,
// the yellow one of the second (each must fill its box; the test picture underneath never does).
struct TSubtitlesDrawn {
    bool white = false;
    bool yellow = false;
    // The defaulted comparison lets EXPECT_EQ check both flags at once.
    bool operator==(const TSubtitlesDrawn&) const = default;
};

TSubtitlesDrawn SubtitlesDrawn(const QImage& picture)
{
    const auto white = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 90; };
    // A box counts as drawn when more than 90% of its samples match. The white box spans rows 226
    // to 253 and the yellow one rows 184 to 205.
    return {Share(picture, QRect(50, 226, 140, 28), white) > 0.9, Share(picture, QRect(50, 184, 140, 22), yellow) > 0.9};
}

// The pitch heard on the null sink over the next `seconds` (the recorder's own start left out).
double HeardFrequency(double seconds)
{
    TSinkMonitor monitor;
    monitor.Start();
    // The extra 600 ms matches the 0.6 passed to Stop, so `seconds` of sound remain to be
    // measured.
    QTest::qWait(int(seconds * 1000) + 600);
    return monitor.Stop(0.6).frequency;
}

// Waits, one measure after the other, until the pitch heard is `frequency`; the last one heard.
double AwaitFrequency(double frequency, int attempts = 5)
{
    double heard = 0;
    // Starting from 0 forces at least one measure. The loop stops once the pitch is within 5%; for
    // 1000 Hz that is 50 Hz. Each measure takes about 1.4 s.
    for (int i = 0; i < attempts && std::abs(heard - frequency) > frequency * 0.05; ++i) heard = HeardFrequency(0.8);
    return heard;
}

} // namespace

TEST(DvdPlayback, EveryKindOfFolderOpensAtTheFirstMenuWithTheTitlesAndTheTransportWaiting)
{
    ASSERT_FALSE(Dvd().Root().isEmpty());
    // Both the disc root and its VIDEO_TS folder must open.
    for (const QString& folder : {Dvd().Root(), Dvd().VideoTs()}) {
        SCOPED_TRACE(folder.toStdString());
        TDvdRig rig(folder);
        ASSERT_TRUE(rig.player.DvdMode()) << rig.Messages().toStdString();
        EXPECT_TRUE(rig.player.MediaLoaded());
        EXPECT_TRUE(rig.view.messages.isEmpty()) << rig.Messages().toStdString();
        // The player reports the folder exactly as it was given.
        EXPECT_EQ(rig.player.DvdPath(), folder);
        EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
        EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("DVD Navigator")), nullptr);
        const TDvdMenus& menus = rig.player.DvdMenus();
        EXPECT_EQ(Captions(menus.titles), (QStringList{"Title 1", "Title 2"}));
        // In the menu no title is checked, chapters are unavailable, and play/pause and the seek
        // bar wait for a title.
        EXPECT_EQ(Checked(menus.titles), -1);
        EXPECT_TRUE(menus.menuCommands);
        EXPECT_FALSE(menus.chaptersEnabled);
        EXPECT_FALSE(rig.view.controls.playPause);
        EXPECT_FALSE(rig.view.controls.seekBar);
        EXPECT_TRUE(rig.view.controls.videoCommands);
        EXPECT_EQ(rig.view.layout, u"video");
    }
}

TEST(DvdPlayback, FoldersWithoutAPlayableDiscSayCannotRenderTheDvdAndLeaveNothingOpen)
{
    QTemporaryDir empty;
    // cutIfo gets its IFO and BUP truncated to 1000 bytes; cutVob gets its VOBs cut to 2048 bytes.
    const QString cutIfo = Dvd().Copy(QStringLiteral("engine-cut-ifo"));
    const QString cutVob = Dvd().Copy(QStringLiteral("engine-cut-vob"));
    ASSERT_FALSE(cutIfo.isEmpty());
    ASSERT_FALSE(cutVob.isEmpty());
    for (const char* name : {"/VIDEO_TS/VIDEO_TS.IFO", "/VIDEO_TS/VIDEO_TS.BUP"}) {
        QFile f(cutIfo + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(1000));
    }
    // The menu's pictures are gone: the disc is read but never shows anything.
    for (const char* name : {"/VIDEO_TS/VIDEO_TS.VOB", "/VIDEO_TS/VTS_01_1.VOB"}) {
        QFile f(cutVob + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(2048));
    }
    for (const QString& folder : {empty.path(), cutIfo, cutVob}) {
        SCOPED_TRACE(folder.toStdString());
        TDvdRig rig(folder);
        EXPECT_FALSE(rig.player.DvdMode());
        EXPECT_FALSE(rig.player.MediaLoaded());
        ASSERT_EQ(rig.view.messages.size(), 1);
        // Each bad folder produces exactly one message with this prefix, and all controls return
        // to their defaults.
        EXPECT_TRUE(rig.view.messages[0].startsWith(u"SRenderDVDFailed: ")) << rig.Messages().toStdString();
        EXPECT_EQ(rig.view.layout, u"idle");
        EXPECT_EQ(rig.view.controls, TPlayerControls{});
    }
}

TEST(DvdPlayback, ATitleFromTheMenuListsItsChaptersInColumnsOf25StreamsAndInformation)
{
    TDvdRig rig(Dvd().Root());
    ASSERT_TRUE(rig.player.DvdMode()) << rig.Messages().toStdString();
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    const TDvdMenus& menus = rig.player.DvdMenus();
    EXPECT_EQ(Checked(menus.titles), 0);
    // Thirty chapters, with a column break only before index 25, the 26th: columns of 25.
    ASSERT_EQ(menus.chapters.size(), 30u);
    EXPECT_EQ(menus.chapters[25].caption, u"Chapter 26");
    for (size_t i = 0; i < menus.chapters.size(); ++i) EXPECT_EQ(menus.chapters[i].columnBreak, i == 25) << i;
    EXPECT_EQ(Captions(menus.audio), (QStringList{"English, AC3, 48000Hz 16bits 2channels", "French, AC3, 48000Hz 16bits 2channels"}));
    EXPECT_EQ(Checked(menus.audio), 0);
    EXPECT_TRUE(menus.subtitlesEnabled);
    EXPECT_EQ(Captions(menus.subtitles), (QStringList{"English", "Unknown"}));
    EXPECT_FALSE(menus.anglesEnabled);
    EXPECT_EQ(menus.videoInfo, u"mpeg2, 352x576, 4x3, PAL 625/50");
    EXPECT_EQ(menus.audioInfo, u"english, AC3, 48000Hz, 16bits, 2channels");
    // The disc starts its titles without subtitles: "Enabled" is off and no language is named.
    EXPECT_TRUE(WaitUntil([&] { return !rig.player.DvdMenus().subtitlesOn; }, 5000));
    EXPECT_EQ(rig.player.DvdMenus().subtitleInfo, u"");
    EXPECT_TRUE(rig.view.controls.playPause);
    EXPECT_TRUE(rig.view.controls.seekBar);
    EXPECT_TRUE(rig.view.controls.next);
    EXPECT_GT(rig.player.DurationMs(), 14000);
}

TEST(DvdPlayback, ChapterTwoSeeksThereAndNextAndPreviousStepByChapters)
{
    TDvdRig rig(Dvd().Root());
    // Index 1 is title 2 and chapter index 1 is its second chapter, expected between 3 and 5
    // seconds.
    rig.player.DvdTitleClick(1);
    ASSERT_TRUE(rig.InTitle(2));
    rig.player.DvdChapterClick(1);
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 3000; }, 5000)) << rig.player.PositionMs();
    EXPECT_LT(rig.player.PositionMs(), 5000);
    EXPECT_EQ(Checked(rig.player.DvdMenus().chapters), 1);
    // Previous goes back to chapter 1, below 2.5 s; Next returns to at least 3 s.
    rig.player.Previous();
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() < 2500; }, 5000)) << rig.player.PositionMs();
    EXPECT_TRUE(WaitUntil([&] { return Checked(rig.player.DvdMenus().chapters) == 0; }, 3000));
    rig.player.Next();
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 3000; }, 5000)) << rig.player.PositionMs();
}

TEST(DvdPlayback, TheSecondAudioLanguageIsHeardAtOnce)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    // The first stream sounds at 440 Hz and the French one at 1000 Hz.
    EXPECT_NEAR(AwaitFrequency(440), 440, 20);
    QElapsedTimer switched;
    switched.start();
    rig.player.DvdAudioClick(1);
    EXPECT_EQ(Checked(rig.player.DvdMenus().audio), 1);
    EXPECT_EQ(rig.player.DvdMenus().audioInfo, u"french, AC3, 48000Hz, 16bits, 2channels");
    EXPECT_NEAR(AwaitFrequency(1000), 1000, 50);
    // The switching time is only logged, not asserted.
    qInfo("the second language was heard within %lld ms", switched.elapsed());
}

TEST(DvdPlayback, TheRootMenuCommandReturnsToTheMenuAndTheTransportWaitsForATitle)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(1);
    ASSERT_TRUE(rig.InTitle(2));
    ASSERT_TRUE(rig.view.controls.playPause);
    rig.player.DvdMenuCommand(TDvdMenu::Root);
    // The root menu is reported as title 0, and the transport waits again until a title is chosen.
    ASSERT_TRUE(WaitUntil([&] { return rig.player.DvdSelection().title == 0; }, 5000));
    EXPECT_FALSE(rig.view.controls.playPause);
    EXPECT_FALSE(rig.view.controls.stop);
    EXPECT_FALSE(rig.view.controls.next);
    EXPECT_FALSE(rig.view.controls.seekBar);
    EXPECT_FALSE(rig.player.DvdMenus().chaptersEnabled);
    EXPECT_EQ(Checked(rig.player.DvdMenus().titles), -1);
    EXPECT_TRUE(rig.view.messages.isEmpty()) << rig.Messages().toStdString();
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    EXPECT_TRUE(rig.view.controls.playPause);
}

TEST(DvdPlayback, AStateSavedInTitleTwoComesBackThereWithItsAudioAfterTheDiscIsOpenedAgain)
{
    TDvdBookmarkState saved;
    {
        TDvdRig rig(Dvd().Root());
        rig.player.DvdTitleClick(1);
        ASSERT_TRUE(rig.InTitle(2));
        rig.player.DvdAudioClick(1);
        ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 3000; }, 8000));
        const auto state = rig.player.DvdState();
        ASSERT_TRUE(state);
        saved = *state;
        EXPECT_EQ(saved.title, 2);
        EXPECT_EQ(saved.audio, 1);
        EXPECT_NEAR(double(saved.timeMs), 3000, 600);
    }
    TDvdRig rig(Dvd().Root());
    // The saved state is restored into a fresh rig that is still at its menu.
    ASSERT_EQ(rig.player.RestoreDvdState(saved), hr::S_OK);
    ASSERT_TRUE(rig.InTitle(2));
    // The position must come within a second of the saved time, with the second audio stream
    // chosen.
    EXPECT_TRUE(WaitUntil([&] { return std::abs(rig.player.PositionMs() - saved.timeMs) < 1000 && rig.player.DvdSelection().audio == 1; }, 5000))
        << rig.player.PositionMs();
    // The pitch check runs only when the sound server is available.
    if (TSinkMonitor::Available()) {
        EXPECT_NEAR(AwaitFrequency(1000, 3), 1000, 50);
    }
}


TEST(DvdPlayback, TheChosenSubtitleStreamIsDrawnInThePictureAndOffRemovesIt)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    TVideoRendererFilter& renderer = rig.Graph().VideoRenderer();
    const auto drawn = [&] { return SubtitlesDrawn(renderer.CurrentImage()); };
    ASSERT_TRUE(WaitUntil([&] { return !rig.player.DvdMenus().subtitlesOn; }, 5000));
    EXPECT_EQ(drawn(), TSubtitlesDrawn{});

    struct TStep {
        const char* action;
        int stream; // -1: the "Enabled" item
        TSubtitlesDrawn expected;
        int checked;
        bool on;
        const char* information;
    };
    // Enabled off keeps stream 1 checked but draws nothing; Enabled on brings the yellow stream
    // back. The Unknown stream gives empty information.
    const TStep steps[] = {
        {"English", 0, {true, false}, 0, true, "english"},
        {"Unknown", 1, {false, true}, 1, true, ""},
        {"Enabled off", -1, {false, false}, 1, false, ""},
        {"Enabled on", -1, {false, true}, 1, true, ""},
        {"English again", 0, {true, false}, 0, true, "english"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.action);
        if (step.stream >= 0) rig.player.DvdSubtitleClick(step.stream);
        else rig.player.DvdSubtitlesEnabledClick();
        const TDvdMenus& menus = rig.player.DvdMenus();
        EXPECT_EQ(Checked(menus.subtitles), step.checked);
        EXPECT_EQ(menus.subtitlesOn, step.on);
        EXPECT_EQ(menus.subtitleInfo, QString::fromLatin1(step.information));
        // A new subpicture comes every second: what is drawn then must still be the choice.
        EXPECT_TRUE(WaitUntil([&] { return drawn() == step.expected; }, 6000));
        // A second look 1.5 s later must still show the same choice.
        QTest::qWait(1500);
        const TSubtitlesDrawn later = drawn();
        EXPECT_EQ(later, step.expected) << "white " << later.white << " yellow " << later.yellow;
        // The navigator's own settings (every chapter starts one) do not undo the choice.
        EXPECT_EQ(Checked(rig.player.DvdMenus().subtitles), step.checked);
        EXPECT_EQ(rig.player.DvdMenus().subtitlesOn, step.on);
    }
}

TEST(DvdPlayback, ANewTitleAndTheMenuShowTheDiscsOwnSubpicturesAgain)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    rig.player.DvdSubtitleClick(1);
    TVideoRendererFilter& renderer = rig.Graph().VideoRenderer();
    ASSERT_TRUE(WaitUntil([&] { return SubtitlesDrawn(renderer.CurrentImage()).yellow; }, 6000));
    // Starting another title drops the choice, so subtitles are off again.
    rig.player.DvdTitleClick(1);
    ASSERT_TRUE(rig.InTitle(2));
    EXPECT_TRUE(WaitUntil([&] { return !rig.player.DvdMenus().subtitlesOn; }, 5000));
    QTest::qWait(1500);
    EXPECT_EQ(SubtitlesDrawn(renderer.CurrentImage()), TSubtitlesDrawn{});
    // The menu's buttons are its own subpicture stream: they are drawn again.
    rig.player.DvdSubtitleClick(1);
    rig.player.DvdMenuCommand(TDvdMenu::Root);
    ASSERT_TRUE(WaitUntil([&] { return rig.player.DvdSelection().title == 0; }, 5000));
    const auto buttonDrawn = [&] {
        // The first button's box (40,60)-(160,100) in the menu's own colours over the navy ground.
        const QImage picture = renderer.CurrentImage();
        // A sample matches when it is not navy: blue below 100 or red above 100.
        return Share(picture, QRect(50, 66, 100, 28), [](QColor c) { return c.blue() < 100 || c.red() > 100; }) > 0.9;
    };
    EXPECT_TRUE(WaitUntil(buttonDrawn, 6000));
}

TEST(DvdPlayback, FastForwardAndBackwardMoveThroughTheTitleEightTimesAsFastAndResetPlaysOn)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 1000; }, 8000));
    // How far the title moves within `ms` of the clock.
    const auto progress = [&](int ms) {
        const qint64 from = rig.player.PositionMs();
        QTest::qWait(ms);
        return rig.player.PositionMs() - from;
    };

    rig.player.IncreaseRate();
    // IncreaseRate goes straight to the scan speed.
    EXPECT_EQ(rig.player.PlaybackRate(), TPlayer::kDvdScanSpeed);
    QElapsedTimer clock;
    clock.start();
    const qint64 start = rig.player.PositionMs();
    // Normal speed would take five seconds for this.
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= start + 5000; }, 3000)) << rig.player.PositionMs() - start;
    qInfo("forward: %lld ms of the title in %lld ms", rig.player.PositionMs() - start, clock.elapsed());

    rig.player.ResetRate();
    EXPECT_EQ(rig.player.PlaybackRate(), 1.0);
    // At normal speed, 1.5 s of waiting must move the title forward, but by less than 4 s.
    const qint64 normal = progress(1500);
    EXPECT_GT(normal, 0);
    EXPECT_LT(normal, 4000);

    rig.player.DecreaseRate();
    EXPECT_EQ(rig.player.PlaybackRate(), -TPlayer::kDvdScanSpeed);
    clock.restart();
    const qint64 high = rig.player.PositionMs();
    // At least 4.5 s are needed so a 4 s backward move stays inside the title.
    ASSERT_GE(high, 4500);
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() <= high - 4000; }, 3000)) << rig.player.PositionMs();
    qInfo("backward: %lld ms of the title in %lld ms", high - rig.player.PositionMs(), clock.elapsed());
}

// The navigator may have read past the title's end when the scan seeks: it stays in the title.
TEST(DvdPlayback, ABackwardScanThatReachesTheTitleStartEndsThereAndPlaysOn)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(0);
    ASSERT_TRUE(rig.InTitle(1));
    ASSERT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 3000; }, 10000));
    rig.player.DecreaseRate();
    // Scanning back from at least 3 s reaches the start, and the rate returns to 1.0 within 4 s.
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PlaybackRate() == 1.0; }, 4000));
    EXPECT_EQ(rig.player.DvdSelection().title, 1);
    // The title stays 1 and then plays forward, past 300 ms but below 4 s.
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() > 300; }, 5000));
    EXPECT_LT(rig.player.PositionMs(), 4000);
}

TEST(DvdPlayback, ADiscAuthoredForNoRegionSaysSoAndIsNotPlayed)
{
    const QString copy = Dvd().Copy(QStringLiteral("engine-no-region"));
    ASSERT_FALSE(copy.isEmpty());
    // The video manager's category: its second byte prohibits regions 1 to 8.
    ASSERT_TRUE(TDvdFixture::Patch(copy, QStringLiteral("VIDEO_TS.IFO"), 0x23, 0xff));
    TDvdRig rig(copy);
    EXPECT_FALSE(rig.player.DvdMode());
    EXPECT_FALSE(rig.player.MediaLoaded());
    // The region error is the only message, shown with an error icon, and the disc is not opened.
    EXPECT_EQ(rig.view.messages, QStringList{QStringLiteral("SDVDErrorInvalidDiscRegion: ")});
    ASSERT_EQ(rig.view.icons.size(), 1u);
    EXPECT_EQ(rig.view.icons[0], TMessageIcon::Error);
    EXPECT_EQ(rig.view.layout, u"idle");
    // A disc that prohibits some regions plays here.
    const QString some = Dvd().Copy(QStringLiteral("engine-some-regions"));
    // 0xfe leaves the lowest bit clear, so the disc is allowed here.
    ASSERT_TRUE(TDvdFixture::Patch(some, QStringLiteral("VIDEO_TS.IFO"), 0x23, 0xfe));
    TDvdRig other(some);
    EXPECT_TRUE(other.player.DvdMode()) << other.Messages().toStdString();
    EXPECT_TRUE(other.view.messages.isEmpty());
}

TEST(DvdPlayback, AnAudioFormatNoDecoderTakesIsWarnedOfWhenTheTitleStartsAndWhenItIsChosen)
{
    const QString copy = Dvd().Copy(QStringLiteral("engine-sdds"));
    ASSERT_FALSE(copy.isEmpty());
    // The title set's first audio stream declared as SDDS (coding mode 7, a language code).
    ASSERT_TRUE(TDvdFixture::Patch(copy, QStringLiteral("VTS_01_0.IFO"), 0x204, 0xe4));
    TDvdRig rig(copy);
    ASSERT_TRUE(rig.player.DvdMode()) << rig.Messages().toStdString();
    EXPECT_TRUE(rig.view.messages.isEmpty());
    rig.player.DvdTitleClick(1);
    // The menu itself raises no warning; the warning comes once the title starts.
    ASSERT_TRUE(WaitUntil([&] { return !rig.view.messages.isEmpty(); }, 5000));
    EXPECT_EQ(rig.view.messages, QStringList{QStringLiteral("SDVDWarningFormatNotSupported: ")});
    EXPECT_EQ(rig.view.icons.back(), TMessageIcon::Warning);
    EXPECT_TRUE(rig.player.DvdMode());
    // The second stream is AC3: no warning; the first again: warned again.
    rig.player.DvdAudioClick(1);
    // Choosing the AC3 stream leaves the count at 1; going back to the first stream adds a second
    // warning. Neither closes the disc.
    EXPECT_EQ(rig.view.messages.size(), 1);
    rig.player.DvdAudioClick(0);
    EXPECT_EQ(rig.view.messages.size(), 2);
    EXPECT_TRUE(rig.player.DvdMode());
}

TEST(DvdPlayback, ATitleThatCannotBeReadSaysTheDiscIsAuthoredIncorrectlyOnceAndClosesIt)
{
    const QString copy = Dvd().Copy(QStringLiteral("engine-cut-title"));
    ASSERT_FALSE(copy.isEmpty());
    // The menu is whole; the titles' pictures end after their first blocks.
    QFile vob(copy + QStringLiteral("/VIDEO_TS/VTS_01_1.VOB"));
    // 64 blocks of 2048 bytes: 131072 bytes are kept.
    ASSERT_TRUE(vob.open(QIODevice::ReadWrite) && vob.resize(64 * 2048));
    vob.close();
    TDvdRig rig(copy);
    ASSERT_TRUE(rig.player.DvdMode()) << rig.Messages().toStdString();
    rig.player.DvdTitleClick(0);
    // Up to 15 s are allowed for the player to leave DVD mode.
    EXPECT_TRUE(WaitUntil([&] { return !rig.player.DvdMode(); }, 15000));
    // Whatever else the failing pipeline reports after it.
    QTest::qWait(500);
    // Only one message appears, however the pipeline fails afterwards.
    EXPECT_EQ(rig.view.messages, QStringList{QStringLiteral("SDVDErrorUnexpected: ")});
    ASSERT_EQ(rig.view.icons.size(), 1u);
    EXPECT_EQ(rig.view.icons[0], TMessageIcon::Error);
    EXPECT_FALSE(rig.player.MediaLoaded());
    EXPECT_EQ(rig.view.layout, u"idle");
}


TEST(DvdPlayback, AClickOnAMenuButtonSoonAfterTheMenuShowsPlaysItsTitle)
{
    struct TCase {
        QPointF point;
        int title;
    };
    // The menu's buttons in its own pixels: (40,60)-(160,100) plays title 1, (40,160)-(160,200) title 2.
    for (const TCase& c : {TCase{{100, 180}, 2}, TCase{{100, 80}, 1}}) {
        SCOPED_TRACE(c.title);
        TDvdRig rig(Dvd().Root());
        ASSERT_TRUE(rig.player.DvdMode()) << rig.Messages().toStdString();
        // Clicks count only once a first frame has been rendered; 300 ms later the click lands
        // soon after the menu shows.
        ASSERT_TRUE(WaitUntil([&] { return !rig.Graph().VideoRenderer().CurrentImage().isNull(); }, 5000)) << "the menu shows";
        QTest::qWait(300);
        rig.player.DvdMouseClick(c.point);
        EXPECT_TRUE(rig.InTitle(c.title, 5000)) << "title " << rig.player.DvdSelection().title;
    }
}
