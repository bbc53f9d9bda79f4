// The test DVD in the real program: opened as a user opens it, its menus read as a screen reader
// reads them while the keyboard walks the context menu, what they do heard at the test sound
// server, seen on the screen and read back from the media-player service.
#include "menu_reader_process.h"
#include "platform/store/settings_store.h"
#include "support/dvd_fixture.h"
#include "support/sink_monitor.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QImage>
#include <memory>
#include <optional>

namespace {

using TItem = TMenuReader::TItem;

std::optional<TItem> Named(const QList<TItem>& items, const QString& name)
{
    for (const TItem& item : items)
        if (item.name.section(u'\t', 0, 0) == name) return item;
    return std::nullopt;
}

} // namespace

class DvdProcess : public MenuReaderProcess {
protected:
    void SetUp() override
    {
        MenuReaderProcess::SetUp();
        if (IsSkipped()) return;
        if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
        ASSERT_FALSE(fDisc.isEmpty()) << "the test DVD could not be made";
        WriteSetting("Global", "VolumeLevel", "100");
    }

    // A flag of the media-player service's player; none when it does not answer.
    std::optional<bool> MprisFlag(const char* name) const
    {
        const QByteArray answer = Run("busctl", {QStringLiteral("--address=") + fBus.Address(), "get-property", "org.mpris.MediaPlayer2.ondarix",
                                                 "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", QString::fromLatin1(name)})
                                      .trimmed();
        if (answer == "b true") return true;
        if (answer == "b false") return false;
        return std::nullopt;
    }

    // Whether a transport command can be given: Play/Pause of the Playback menu is enabled.
    std::optional<bool> CanPlay(const QPoint& at)
    {
        const auto item = Named(Read(at, {"Playback"}), QStringLiteral("Play/Pause"));
        return item ? std::optional<bool>(item->enabled) : std::nullopt;
    }

    // The tone heard over a second once the position has moved on by 1.5 s.
    TSinkMonitor::TMeasure Heard()
    {
        TSinkMonitor monitor;
        monitor.Start();
        const qint64 from = PositionMs();
        Await([&] { return PositionMs() > from + 1500; }, 10000);
        return monitor.StopLast(1.0);
    }

    // True once the middle of the picture above the control panel is the disc menu's navy.
    bool MenuShows(const TGeometry& window) const
    {
        return Await([&] {
            const QImage screen = Screen();
            const QPoint middle = window.rect.topLeft() + QPoint(window.rect.width() / 2, (window.rect.height() - 54) / 2);
            const QRgb p = screen.pixel(middle);
            return qBlue(p) > 90 && qRed(p) < 40 && qGreen(p) < 40;
        }, 10000);
    }

    // A point of the disc menu's button `n` (1 or 2) on the screen. The menu's picture (720x576
    // at 4:3) fills the window above the control panel, centred; its buttons cover the picture's
    // pixels 40..160 across and 60..100 and 160..200 down.
    static QPoint Button(const TGeometry& window, int n)
    {
        const int pictureHeight = window.rect.height() - 54;
        const int pictureWidth = pictureHeight * 4 / 3;
        return {window.rect.left() + (window.rect.width() - pictureWidth) / 2 + 100 * pictureWidth / 720,
                window.rect.top() + (n == 1 ? 80 : 180) * pictureHeight / 576};
    }
    void Click(const QPoint& at) const { Run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}); }

    const QString fDisc = TDvdFixture::Instance().Root();
};

// Open DVD on the folder holding VIDEO_TS: the disc's menu shows, silent, with the transport
// waiting for a title; a click on its second button plays title 2.
TEST_F(DvdProcess, OpenDvdOnTheFolderHoldingVideoTsShowsTheDiscMenuWhoseButtonPlaysItsTitle)
{
    WriteSetting("Global", "OpenDVDPath", fDisc);
    StartPlayer({});
    TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    // Open DVD (Ctrl+D) opens its folder dialog at the stored folder, which Return chooses.
    const int base = VisibleWindows();
    Key(window, "ctrl+d");
    ASSERT_TRUE(Await([&] { return VisibleWindows() == base + 1; }, 10000)) << "no folder dialog";
    QTest::qWait(500);
    Run("xdotool", {"key", "--window", OtherWindows(window).value(0), "Return"});
    ASSERT_TRUE(Await([&] { return Run("xdotool", {"getwindowname", window.window}).trimmed() == "DVD"; }, 15000)) << "the disc did not open";
    window = SettledWindow(Window());
    EXPECT_TRUE(MenuShows(window)) << "the disc menu's picture";
    EXPECT_EQ(MprisFlag("CanPlay"), false) << "the transport waits for a title";
    {
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(1200);
        EXPECT_LT(monitor.Stop(0.5).rms, 0.01) << "the disc menu is silent";
    }
    Click(Button(window, 2));
    ASSERT_TRUE(Await([&] { return PositionMs() > 500; })) << "the button played no title";
    const TSinkMonitor::TMeasure heard = Heard();
    EXPECT_GT(heard.rms, 0.02);
    EXPECT_NEAR(heard.frequency, 440, 30);
    EXPECT_EQ(MprisFlag("CanPlay"), true);
    // Title 2 is 10 s long and ends in the disc menu; title 1 would still play at 12 s.
    EXPECT_TRUE(Await([&] { return MprisFlag("CanPlay") == false; }, 20000)) << "title 1 played, or title 2 did not end";
}

// The handed-over disc's DVD menus read as worded, and what is chosen there heard and seen.
TEST_F(DvdProcess, TheDvdMenusListAndChooseTheDiscsTitlesChaptersAndStreams)
{
    StartPlayer({fDisc + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")});
    TGeometry window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    ASSERT_TRUE(Await([&] { return Run("xdotool", {"getwindowname", window.window}).trimmed() == "DVD"; }, 15000)) << "the disc did not open";
    window = SettledWindow(Window());
    const QPoint video = window.rect.topLeft() + QPoint(window.rect.width() / 2, (window.rect.height() - 54) / 2);
    ASSERT_TRUE(MenuShows(window)) << "the disc menu's picture";

    EXPECT_EQ(Names(Read(video, {"DVD Control", "Titles"})), (QStringList{"Title 1", "Title 2"}));
    EXPECT_EQ(CanPlay(video), false) << "the transport waits for a title";

    // Title 2 from the menu's button: its English tone, its languages and streams, then French.
    Click(Button(window, 2));
    ASSERT_TRUE(Await([&] { return PositionMs() > 500; })) << "title 2 did not play";
    const TSinkMonitor::TMeasure english = Heard();
    EXPECT_GT(english.rms, 0.02);
    EXPECT_NEAR(english.frequency, 440, 30);
    const QList<TItem> audio = Read(video, {"DVD Control", "Audio Language"});
    EXPECT_EQ(Names(audio), (QStringList{"English, AC3, 48000Hz 16bits 2channels", "French, AC3, 48000Hz 16bits 2channels"}));
    EXPECT_TRUE(!audio.isEmpty() && audio.first().checked) << "the playing language is checked";
    ASSERT_TRUE(Choose(video, {"DVD Control", "Audio Language", "French, AC3, 48000Hz 16bits 2channels"}));
    const TSinkMonitor::TMeasure french = Heard();
    EXPECT_GT(french.rms, 0.02);
    EXPECT_NEAR(french.frequency, 1000, 50) << "the second language is heard";

    // Chapter 2 of title 2 starts at 3 s: chosen from past 5 s it goes back there.
    ASSERT_TRUE(Await([&] { return PositionMs() > 5000; })) << PositionMs();
    ASSERT_TRUE(Choose(video, {"DVD Control", "Chapters", "Chapter 2"}));
    qint64 back = -1;
    EXPECT_TRUE(Await([&] { return (back = PositionMs()) >= 0 && back < 5000; }, 5000)) << "no seek: " << back;
    EXPECT_GE(back, 2900);
    EXPECT_LT(back, 4500);

    EXPECT_EQ(Names(Read(video, {"DVD Control", "Subtitle Language"})), (QStringList{"Enabled", "-", "English", "Unknown"}));
    EXPECT_EQ(CanPlay(video), true);

    // Title 1: its thirty chapters in two columns of the Chapters menu, the second from 26. They
    // are read paused: playing, a new chapter every half second rebuilds the menu.
    ASSERT_TRUE(Choose(video, {"DVD Control", "Titles", "Title 1"}));
    ASSERT_TRUE(Await([&] { return PositionMs() > 300 && PositionMs() < 5000; })) << "title 1 did not play";
    ASSERT_TRUE(Choose(video, {"Playback", "Play/Pause"}));
    QTest::qWait(500);
    EXPECT_EQ(Names(Read(video, {"DVD Control", "Chapters"})), (QStringList{"1–25", "26–30"}));
    const QStringList second = Names(Read(video, {"DVD Control", "Chapters", "26–30"}));
    EXPECT_EQ(second, (QStringList{"Chapter 26", "Chapter 27", "Chapter 28", "Chapter 29", "Chapter 30"}));
    EXPECT_EQ(Names(Read(video, {"DVD Control", "Chapters", "1–25"})).size(), 25);
    ASSERT_TRUE(Choose(video, {"Playback", "Play/Pause"}));

    // Root Menu: the disc's menu again, silent, and the transport waits for a title until one plays.
    ASSERT_TRUE(Choose(video, {"DVD Control", "Root Menu"}));
    EXPECT_TRUE(MenuShows(window)) << "the disc menu's picture after Root Menu";
    EXPECT_EQ(CanPlay(video), false);
    {
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(1200);
        EXPECT_LT(monitor.Stop(0.5).rms, 0.01) << "the disc menu is silent";
    }
    Click(Button(window, 2));
    ASSERT_TRUE(Await([&] { return PositionMs() > 500; })) << "title 2 did not play again";
    EXPECT_EQ(CanPlay(video), true);
}

// Damaged discs handed over: an IFO cut short (with its backup) cannot be played and says so; a
// menu VOB cut short plays what it holds. Neither ends the program nor stops it answering.
TEST_F(DvdProcess, ADiscWithATruncatedIfoOrVobNeverEndsOrHangsTheProgram)
{
    const struct {
        const char* name;
        const char* file;
        qint64 size;
        bool fails;
    } cases[] = {{"cut_ifo", "VIDEO_TS.IFO", 200, true}, {"cut_vob", "VIDEO_TS.VOB", 100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = TDvdFixture::Instance().Copy(QString::fromLatin1(c.name));
        ASSERT_FALSE(root.isEmpty());
        QStringList cut{QString::fromLatin1(c.file)};
        if (cut.first().endsWith(QLatin1String(".IFO"))) cut << cut.first().chopped(4) + QStringLiteral(".BUP");
        for (const QString& file : cut) ASSERT_TRUE(QFile::resize(root + QStringLiteral("/VIDEO_TS/") + file, c.size));
        StartPlayer({root + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")});
        const TGeometry window = ShownWindow();
        ASSERT_FALSE(window.rect.isEmpty());
        if (c.fails) {
            bool told = false;
            Await([&] {
                const QList<TAccessibleObject> objects = fReader->Objects();
                told = std::any_of(objects.begin(), objects.end(), [](const TAccessibleObject& o) { return o.name.contains(u"Cannot render the DVD"); });
                return told;
            }, 15000);
            EXPECT_TRUE(told) << "no message tells the disc cannot be rendered";
        }
        QTest::qWait(3000);
        EXPECT_EQ(fPlayer->state(), QProcess::Running) << "the program ended";
        EXPECT_GE(PositionMs(), 0) << "the program does not answer";
        EXPECT_TRUE(StopPlayer()) << "the program did not end when asked";
    }
}
