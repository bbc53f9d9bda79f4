#include "engine/player.h"

#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "support/dvd_fixture.h"
#include "support/sink_monitor.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TDvdFixture& Dvd() { return TDvdFixture::Instance(); }

// A DVD waiting in its first menu.
struct TDvdRig : TPlayerRig {
    explicit TDvdRig(const QString& folder)
    {
        player.PlayDVD(folder);
    }
    bool InTitle(int title, int ms = 10000)
    {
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

int Checked(const std::vector<TDvdMenuItem>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].checked) return int(i);
    return -1;
}

// The pitch heard on the null sink over the next `seconds` (the recorder's own start left out).
double HeardFrequency(double seconds)
{
    TSinkMonitor monitor;
    monitor.Start();
    QTest::qWait(int(seconds * 1000) + 600);
    return monitor.Stop(0.6).frequency;
}

// Waits, one measure after the other, until the pitch heard is `frequency`; the last one heard.
double AwaitFrequency(double frequency, int attempts = 5)
{
    double heard = 0;
    for (int i = 0; i < attempts && std::abs(heard - frequency) > frequency * 0.05; ++i) heard = HeardFrequency(0.8);
    return heard;
}

} // namespace

TEST(DvdPlayback, EveryKindOfFolderOpensAtTheFirstMenuWithTheTitlesAndTheTransportWaiting)
{
    ASSERT_FALSE(Dvd().Root().isEmpty());
    for (const QString& folder : {Dvd().Root(), Dvd().VideoTs()}) {
        SCOPED_TRACE(folder.toStdString());
        TDvdRig rig(folder);
        ASSERT_TRUE(rig.player.DvdMode()) << rig.Messages().toStdString();
        EXPECT_TRUE(rig.player.MediaLoaded());
        EXPECT_TRUE(rig.view.messages.isEmpty()) << rig.Messages().toStdString();
        EXPECT_EQ(rig.player.DvdPath(), folder);
        EXPECT_EQ(rig.Graph().State(), TGraphState::Running);
        EXPECT_NE(rig.Graph().FindFilter(QStringLiteral("DVD Navigator")), nullptr);
        const TDvdMenus& menus = rig.player.DvdMenus();
        EXPECT_EQ(Captions(menus.titles), (QStringList{"Title 1", "Title 2"}));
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
    EXPECT_EQ(menus.subtitleInfo, u"english");
    EXPECT_TRUE(rig.view.controls.playPause);
    EXPECT_TRUE(rig.view.controls.seekBar);
    EXPECT_TRUE(rig.view.controls.next);
    EXPECT_GT(rig.player.DurationMs(), 14000);
}

TEST(DvdPlayback, ChapterTwoSeeksThereAndNextAndPreviousStepByChapters)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(1);
    ASSERT_TRUE(rig.InTitle(2));
    rig.player.DvdChapterClick(1);
    EXPECT_TRUE(WaitUntil([&] { return rig.player.PositionMs() >= 3000; }, 5000)) << rig.player.PositionMs();
    EXPECT_LT(rig.player.PositionMs(), 5000);
    EXPECT_EQ(Checked(rig.player.DvdMenus().chapters), 1);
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
    EXPECT_NEAR(AwaitFrequency(440), 440, 20);
    QElapsedTimer switched;
    switched.start();
    rig.player.DvdAudioClick(1);
    EXPECT_EQ(Checked(rig.player.DvdMenus().audio), 1);
    EXPECT_EQ(rig.player.DvdMenus().audioInfo, u"french, AC3, 48000Hz, 16bits, 2channels");
    EXPECT_NEAR(AwaitFrequency(1000), 1000, 50);
    qInfo("the second language was heard within %lld ms", switched.elapsed());
}

TEST(DvdPlayback, TheRootMenuCommandReturnsToTheMenuAndTheTransportWaitsForATitle)
{
    TDvdRig rig(Dvd().Root());
    rig.player.DvdTitleClick(1);
    ASSERT_TRUE(rig.InTitle(2));
    ASSERT_TRUE(rig.view.controls.playPause);
    rig.player.DvdMenuCommand(TDvdMenu::Root);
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
    ASSERT_EQ(rig.player.RestoreDvdState(saved), hr::S_OK);
    ASSERT_TRUE(rig.InTitle(2));
    EXPECT_TRUE(WaitUntil([&] { return std::abs(rig.player.PositionMs() - saved.timeMs) < 1000 && rig.player.DvdSelection().audio == 1; }, 5000))
        << rig.player.PositionMs();
    if (TSinkMonitor::Available()) {
        EXPECT_NEAR(AwaitFrequency(1000, 3), 1000, 50);
    }
}
