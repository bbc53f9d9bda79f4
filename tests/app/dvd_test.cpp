// DVDs with the real player and the main window: the disc menu's buttons under the pointer,
// the DVD menus of the context menu, the disc menu commands and DVD bookmarks across a restart.
#include "app/control_panel.h"
#include "app/main_menu.h"
#include "app/video_window_geometry.h"
#include "engine/player.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/video_renderer_filter.h"
#include "platform/graph/video_window.h"
#include "platform/store/data_folder.h"
#include "platform/ui/row_drag_view.h"
#include "running_player.h"
#include "support/dvd_fixture.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"
#include "support/wait_until.h"
#include "windows/book_form.h"
#include "windows/bookmark_rows.h"

#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

QMenu& Menu(TRunningPlayer& app, const char* name) { return *app.ondarix.MainForm().MainMenu().Submenu(QString::fromLatin1(name)); }

// The captions of a menu's items, separators as "-".
QStringList Items(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

QAction* Item(QMenu& menu, const QString& caption)
{
    for (QAction* action : menu.actions())
        if (action->text() == caption) return action;
    return nullptr;
}

// Sends the pointer to a point of the picture (in its own pixels), and clicks there.
void PointAt(TRunningPlayer& app, QPointF picturePoint, bool click)
{
    TVideoWindow& video = app.ondarix.MainForm().Playback().VideoWindow();
    const QSize native = app.Player().Graph().VideoRenderer().NativeSize();
    const QRectF picture = video.PictureRect();
    const QPointF at(picture.left() + picturePoint.x() / native.width() * picture.width(),
                     picture.top() + picturePoint.y() / native.height() * picture.height());
    QMouseEvent move(QEvent::MouseMove, at, video.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&video, &move);
    if (!click) return;
    QMouseEvent press(QEvent::MouseButtonPress, at, video.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&video, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, video.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&video, &release);
}

} // namespace

// A player with a data folder of its own and the test disc open in it, at the disc's first menu.
class Dvd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fDisc.isEmpty()) << "the test DVD could not be made";
        fApp.emplace();
        Main().BatchTarget().PlayDvdFolder(fDisc);
        ASSERT_TRUE(Player().DvdMode());
    }
    // True once the renderer has the menu's picture (720x576; the titles' are 352x288).
    bool WaitForMenuPicture() { return WaitUntil([&] { return Player().Graph().VideoRenderer().NativeSize() == QSize(720, 576); }); }

    TRunningPlayer& App() { return *fApp; }
    TOndarixMainForm& Main() { return fApp->ondarix.MainForm(); }
    TPlayer& Player() { return fApp->Player(); }

    TTempDataHome fHome;
    const QString fDisc = TDvdFixture::Instance().Root();
    std::optional<TRunningPlayer> fApp;
};

TEST_F(Dvd, TheMenuButtonUnderAClickPlaysItsTitleAndTheDvdMenusFollow)
{
    TRunningPlayer& app = App();
    TOndarixMainForm& main = Main();
    EXPECT_EQ(main.windowTitle(), u"DVD");
    EXPECT_EQ(Items(Menu(app, "mipDvdTitles")), (QStringList{"Title 1", "Title 2"}));
    EXPECT_FALSE(main.Commands().Action(TCommandId::miaPlayPause)->isEnabled());
    EXPECT_TRUE(main.Commands().Action(TCommandId::miaRootMenu)->isEnabled());
    ASSERT_TRUE(WaitForMenuPicture());

    // The second button (picture pixels 40..160 x 160..200) plays title 2.
    PointAt(app, {100, 180}, false);
    QTest::qWait(300);
    PointAt(app, {100, 180}, true);
    ASSERT_TRUE(WaitUntil([&] { return app.Player().DvdSelection().title == 2; })) << "the click played no title";
    EXPECT_TRUE(main.Commands().Action(TCommandId::miaPlayPause)->isEnabled());
    EXPECT_TRUE(Item(Menu(app, "mipDvdTitles"), "Title 2")->isChecked());
    EXPECT_EQ(Items(Menu(app, "mipDvdChapters")), (QStringList{"Chapter 1", "Chapter 2"}));
    EXPECT_EQ(Items(Menu(app, "mipDvdAudio")),
              (QStringList{"English, AC3, 48000Hz 16bits 2channels", "French, AC3, 48000Hz 16bits 2channels"}));
    EXPECT_EQ(Items(Menu(app, "mipDvdSubtitles")), (QStringList{"Enabled", "-", "English", "Unknown"}));
    EXPECT_EQ(Items(Menu(app, "mipVideo")), QStringList{"mpeg2, 352x576, 4x3, PAL 625/50"});
    EXPECT_EQ(Items(Menu(app, "mipAudio")), QStringList{"english, AC3, 48000Hz, 16bits, 2channels"});

    // Title 1 from the Titles menu: its 30 chapters, the second column from chapter 26.
    Item(Menu(app, "mipDvdTitles"), "Title 1")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return app.Player().DvdSelection().title == 1; }));
    QMenu& chapters = Menu(app, "mipDvdChapters");
    ASSERT_EQ(Items(chapters), (QStringList{"1–25", "26–30"}));
    ASSERT_TRUE(chapters.actions()[0]->menu() && chapters.actions()[1]->menu());
    EXPECT_EQ(Items(*chapters.actions()[0]->menu()).size(), 25);
    EXPECT_EQ(Items(*chapters.actions()[1]->menu()), (QStringList{"Chapter 26", "Chapter 27", "Chapter 28", "Chapter 29", "Chapter 30"}));

    // Root Menu: back in the disc menu, the transport waits for a title.
    main.Commands().Action(TCommandId::miaRootMenu)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return app.Player().DvdSelection().title == 0; }));
    EXPECT_FALSE(main.Commands().Action(TCommandId::miaPlayPause)->isEnabled());
    EXPECT_FALSE(main.Commands().Action(TCommandId::miaNext)->isEnabled());
    EXPECT_FALSE(Menu(app, "mipDvdChapters").isEnabled());
    app.Player().CloseClearNotCenter();
    EXPECT_FALSE(Menu(app, "mipDvdTitles").isEnabled());
    EXPECT_TRUE(main.windowTitle().isEmpty());
}

// Each of the six disc menu commands asks the disc for its own menu. From title 2: Title Menu and
// Root Menu lead back to the first menu; the title set's Subpicture, Audio, Angle and Chapter
// menus play title 1 from chapter 2, 8, 14 and 20 (3 s apart, so a late look still tells them apart).
TEST_F(Dvd, EachDiscMenuCommandCallsItsOwnMenuOfTheDisc)
{
    TRunningPlayer& app = App();
    TOndarixMainForm& main = Main();
    using enum TCommandId;
    const struct {
        TCommandId command;
        int title;
        int chapter;
    } cases[] = {{miaTitleMenu, 0, 0}, {miaRootMenu, 0, 0}, {miaSubtitleMenu, 1, 2}, {miaAudioMenu, 1, 8}, {miaAngleMenu, 1, 14}, {miaChapterMenu, 1, 20}};
    for (const auto& c : cases) {
        app.Player().DvdTitleClick(1);
        ASSERT_TRUE(WaitUntil([&] {
            const auto location = app.Player().DvdLocation();
            return location && location->title == 2;
        })) << "title 2 before command " << int(c.command);
        QAction* command = main.Commands().Action(c.command);
        ASSERT_TRUE(command->isEnabled()) << int(c.command);
        command->trigger();
        std::optional<TDvdNavigatorLocation> reached;
        EXPECT_TRUE(WaitUntil([&] {
            reached = app.Player().DvdLocation();
            return reached && reached->title == c.title;
        })) << "command " << int(c.command) << " is in title " << (reached ? reached->title : -1);
        if (c.title == 0 || !reached) continue;
        EXPECT_GE(reached->chapter, c.chapter) << int(c.command);
        EXPECT_LT(reached->chapter, c.chapter + 6) << int(c.command);
    }
}

TEST_F(Dvd, ABookmarkInTitleTwoAtThreeSecondsResumesThereWithItsLanguageAfterARestart)
{
    qint64 savedAt = 0;
    {
        TRunningPlayer& app = App();
        Item(Menu(app, "mipDvdTitles"), "Title 2")->trigger();
        ASSERT_TRUE(WaitUntil([&] { return app.Player().DvdSelection().title == 2; }));
        Item(Menu(app, "mipDvdAudio"), "French, AC3, 48000Hz 16bits 2channels")->trigger();
        ASSERT_TRUE(WaitUntil([&] { return app.Player().PositionMs() >= 3000; }));
        savedAt = app.Player().PositionMs();
        app.AddBookmark();
        const auto rows = ReadBookmarkFile(DataFilePath(QStringLiteral("booklist")));
        ASSERT_TRUE(rows && rows->size() == 1) << "Add Bookmark writes the DVD list at once";
        EXPECT_TRUE(rows->first().startsWith(u"00:00:03-")) << rows->first().toStdString();
        EXPECT_TRUE(rows->first().contains(u';' + fDisc + u';')) << rows->first().toStdString();
        app.Player().CloseClearNotCenter();
    }
    // The player restarts with the same data folder, nothing open.
    fApp.reset();
    fApp.emplace();
    TRunningPlayer& app = App();
    TBookForm& bookmarks = app.EditBookmarks();
    ASSERT_EQ(bookmarks.DvdRows().size(), 1);
    EXPECT_FALSE(app.Player().MediaLoaded());
    bookmarks.pcBook->setCurrentIndex(1);
    bookmarks.ListBoxDVD->SelectRow(0);
    bookmarks.miDVDPlay->trigger();
    ASSERT_TRUE(app.Player().DvdMode());
    ASSERT_TRUE(WaitUntil([&] { return app.Player().DvdSelection().title == 2 && app.Player().DvdSelection().audio == 1; }));
    const qint64 position = app.Player().PositionMs();
    RecordProperty("resumed_at_ms", QString::number(position).toStdString());
    EXPECT_NEAR(double(position), double(savedAt), 1000.0);
    EXPECT_TRUE(Item(Menu(app, "mipDvdAudio"), "French, AC3, 48000Hz 16bits 2channels")->isChecked());
    if (TSinkMonitor::Available()) {
        TSinkMonitor monitor;
        monitor.Start();
        QTest::qWait(1500);
        EXPECT_NEAR(monitor.Stop(0.6).frequency, 1000, 50) << "the French tone is heard";
    }
}

TEST_F(Dvd, TheWindowTakesTheSizeOfTheMenuAndOfTheTitleAsThePictureChangesSize)
{
    TRunningPlayer& app = App();
    TOndarixMainForm& main = Main();
    const TVideoRendererFilter& renderer = app.Player().Graph().VideoRenderer();
    // The size the window takes for the picture the renderer has now, the compact panel below it
    // (never narrower than the window's least width).
    const auto fitted = [&] {
        const QScreen* screen = main.screen();
        const QSize client = VideoClientSize(renderer.NativeSize(), renderer.AspectRatio(), TControlPanel::kCompactHeight);
        return VideoWindowClient(client, WindowFrame(main), screen->geometry(), screen->availableGeometry()).size().expandedTo(main.minimumSize());
    };
    const auto sizes = [&] {
        return QStringLiteral("window %1x%2, fitted %3x%4").arg(main.width()).arg(main.height()).arg(fitted().width()).arg(fitted().height()).toStdString();
    };
    ASSERT_TRUE(WaitForMenuPicture());
    EXPECT_TRUE(WaitUntil([&] { return main.size() == fitted(); }, 5000)) << sizes();
    const QSize menuSize = main.size();

    Item(Menu(app, "mipDvdTitles"), "Title 1")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return renderer.NativeSize() == QSize(352, 288); }));
    EXPECT_TRUE(WaitUntil([&] { return main.size() == fitted(); }, 5000)) << sizes();
    EXPECT_LT(main.height(), menuSize.height());

    main.Commands().Action(TCommandId::miaRootMenu)->trigger();
    ASSERT_TRUE(WaitForMenuPicture());
    EXPECT_TRUE(WaitUntil([&] { return main.size() == menuSize; }, 5000)) << sizes();
}
