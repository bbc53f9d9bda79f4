// The test DVD in the real program: opened as a user opens it, its menus read as a screen reader
// reads them while the keyboard walks the context menu, what they do heard at the test sound
// server, seen on the screen and read back from the media-player service.
#include "dvd_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// Open DVD on the folder holding VIDEO_TS: the disc's menu shows, silent, with the transport
// waiting for a title; a click on its second button plays title 2.
TEST_F(DvdProcess, OpenDvdOnTheFolderHoldingVideoTsShowsTheDiscMenuWhoseButtonPlaysItsTitle)
{
    TGeometry window = OpenDvdFolder(fDisc);
    ASSERT_FALSE(window.rect.isEmpty()) << "no window or no folder dialog";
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
    const TGeometry window = StartWithDisc(fDisc);
    ASSERT_FALSE(window.rect.isEmpty()) << "the disc did not open at its menu";
    const QPoint video = Middle(window);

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

// The disc menu's buttons under the pointer, drawn on either video output: the one under it in its
// highlight's red, the other in the plain white of the menu.
TEST_F(DvdProcess, TheButtonUnderThePointerShowsItsHighlightOnEitherVideoOutput)
{
    const auto colourAt = [this](const QPoint& at) { return QColor(Screen().pixel(at)); };
    const auto red = [](const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    const auto white = [](const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150; };
    for (const char* output : {"cpu", "gl"}) {
        SCOPED_TRACE(output);
        WriteSetting("Global", "VideoOutput", QString::fromLatin1(output));
        const TGeometry window = StartWithDisc(fDisc);
        ASSERT_FALSE(window.rect.isEmpty()) << "the disc did not open at its menu";
        for (const int under : {1, 2}) {
            const QPoint pointed = Button(window, under), other = Button(window, 3 - under);
            Run("xdotool", {"mousemove", QString::number(pointed.x()), QString::number(pointed.y())});
            // The pointer is over the button's middle; its edge, left of it, shows the button.
            const QPoint shown = pointed - QPoint(window.rect.height() * 40 / 576, 0), plain = other - QPoint(window.rect.height() * 40 / 576, 0);
            QColor seen, seenOther;
            EXPECT_TRUE(Await([&] { return red(seen = colourAt(shown)) && white(seenOther = colourAt(plain)); }, 5000))
                << "button " << under << " under the pointer: " << qPrintable(seen.name()) << ", the other " << qPrintable(seenOther.name());
        }
        EXPECT_TRUE(StopPlayer());
    }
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

// Open DVD on folders without DVD content, one with files of other kinds and one whose VIDEO_TS
// holds none of a disc's: the message says the DVD cannot be rendered and why, and once it is
// answered the player is idle, with nothing to play.
TEST_F(DvdProcess, OpenDvdOnAFolderWithoutDvdContentSaysCannotRenderTheDvdAndLeavesThePlayerIdle)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"other_files", "notes.txt"}, {"empty_video_ts", "VIDEO_TS/notes.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkpath(QFileInfo(folder.filePath(QString::fromLatin1(c.file))).path()));
        QFile other(folder.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly) && other.write("not a disc\n") > 0);
        other.close();
        int base = 0;
        const TGeometry window = OpenDvdFolder(folder.path(), &base);
        ASSERT_FALSE(window.rect.isEmpty()) << "no window or no folder dialog";

        bool titled = false, explained = false;
        Await([&] {
            for (const TAccessibleObject& o : fReader->Objects()) {
                titled = titled || o.name.contains(u"Cannot render the DVD");
                explained = explained || o.name.contains(u"The specified path does not point to a valid DVD disc.");
            }
            return titled && explained;
        }, 15000);
        EXPECT_TRUE(titled) << "no message says the DVD cannot be rendered";
        EXPECT_TRUE(explained) << "the message does not say why";
        const QString box = MessageWindow(window);
        ASSERT_FALSE(box.isEmpty()) << "no message over the window";
        // A message shown a moment ago may not take the keyboard yet.
        for (int attempt = 0; attempt < 3 && VisibleWindows() != base; ++attempt) {
            Key(TGeometry{box, {}}, "Return");
            Await([&] { return VisibleWindows() == base; }, 2000);
        }
        EXPECT_EQ(VisibleWindows(), base) << "the message stayed";

        EXPECT_NE(Run("xdotool", {"getwindowname", window.window}).trimmed(), "DVD");
        EXPECT_EQ(MprisFlag("CanPlay"), false) << "nothing is open to play";
        EXPECT_EQ(PositionMs(), 0);
        EXPECT_TRUE(StopPlayer()) << "the program did not end when asked";
    }
}
