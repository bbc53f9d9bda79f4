// A DVD bookmark across two runs of the real program on the same data folder: taken through the
// context menu, opened from the Bookmarks window's DVD tab as a user clicks it.
#include "dvd_process.h"
#include "engine/dvd_bookmark_state.h"
#include "platform/store/data_folder.h"
#include "windows/bookmark_rows.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const QString kFrench = QStringLiteral("French, AC3, 48000Hz 16bits 2channels");

} // namespace

class DvdBookmarkProcess : public DvdProcess {
protected:
    // The place on the screen of the first accessible object with `role` whose name is `name`.
    QRect Place(const char* role, const QString& name) const
    {
        for (const TAccessibleObject& o : fReader->Objects(3000, true))
            if (o.role == QLatin1String(role) && o.name == name) return o.extents;
        return {};
    }
};

// Taken in title 2 at 3 s with French chosen (its tone is 1000 Hz, English 440 Hz); after a restart
// the bookmark plays title 2 from there in French, without playing the title from its start.
TEST_F(DvdBookmarkProcess, ABookmarkTakenInTitleTwoAtThreeSecondsResumesThereInItsLanguageAfterARestart)
{
    TGeometry window = StartWithDisc(fDisc);
    ASSERT_FALSE(window.rect.isEmpty()) << "the disc did not open at its menu";
    QPoint video = Middle(window);
    Click(Button(window, 2));
    ASSERT_TRUE(Await([&] { return PositionMs() > 300; })) << "title 2 did not play";
    ASSERT_TRUE(Choose(video, {"DVD Control", "Audio Language", kFrench}));
    // Chapter 2 of title 2 starts at 3 s: paused as soon as it plays there.
    ASSERT_TRUE(Choose(video, {"DVD Control", "Chapters", "Chapter 2"}));
    ASSERT_TRUE(Await([&] { return PositionMs() >= 3000; }, 10000));
    ASSERT_TRUE(CallPlayer("Pause"));
    ASSERT_TRUE(Await([&] { return PlayerProperty("PlaybackStatus") == "s \"Paused\""; }, 5000)) << "the title did not pause";
    ASSERT_TRUE(Choose(video, {"Bookmarks", "Add Bookmark"}));

    const auto rows = ReadBookmarkFile(DataFilePath(QStringLiteral("booklist")));
    ASSERT_TRUE(rows && rows->size() == 1) << "Add Bookmark writes the DVD list at once";
    const QStringList columns = SplitDvdBookmark(rows->first());
    ASSERT_EQ(columns.size(), 3) << rows->first().toStdString();
    EXPECT_TRUE(columns[0].startsWith(u"00:00:03-")) << columns[0].toStdString();
    EXPECT_TRUE(columns[1].startsWith(fDisc)) << columns[1].toStdString();
    const auto saved = LoadDvdStateFile(DataFilePath(DvdStateFileName(columns[0])));
    ASSERT_TRUE(saved) << "no state file for " << columns[0].toStdString();
    EXPECT_EQ(saved->title, 2);
    EXPECT_EQ(saved->audio, 1);
    ASSERT_TRUE(StopPlayer());

    // The same data folder, nothing open: the bookmark from the DVD tab of the Bookmarks window.
    StartPlayer({});
    window = ShownWindow();
    ASSERT_FALSE(window.rect.isEmpty());
    const int base = VisibleWindows();
    ASSERT_TRUE(Walk(Middle(window), {"Bookmarks", "Edit Bookmarks..."}, "Return"));
    ASSERT_TRUE(Await([&] { return VisibleWindows() == base + 1; }, 10000)) << "no Bookmarks window";
    QRect at;
    ASSERT_TRUE(Await([&] { return !(at = Place("page tab", QStringLiteral("DVD"))).isEmpty(); }, 10000)) << "no DVD tab";
    Click(at.center());
    ASSERT_TRUE(Await([&] { return !(at = Place("cell", columns[0])).isEmpty(); }, 10000)) << "the bookmark is not listed";
    Run("xdotool", {"mousemove", QString::number(at.center().x()), QString::number(at.center().y()), "click", "--repeat", "2", "1"});

    // Played from its start, the title would pass the second before the bookmark's.
    std::vector<qint64> seen;
    const bool resumed = Await([&] {
        seen.push_back(PositionMs());
        return Run("xdotool", {"getwindowname", window.window}).trimmed() == "DVD" && std::abs(seen.back() - saved->timeMs) < 1000;
    }, 15000);
    ASSERT_TRUE(resumed) << "last position " << (seen.empty() ? -1 : seen.back()) << " ms, the bookmark's " << saved->timeMs;
    RecordProperty("bookmark_ms", QString::number(saved->timeMs).toStdString());
    RecordProperty("resumed_at_ms", QString::number(seen.back()).toStdString());
    RecordProperty("positions_seen", QString::number(seen.size()).toStdString());
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [&](qint64 ms) { return ms >= 1500 && ms < saved->timeMs - 1000; }))
        << "the title played from its start";
    window = SettledWindow(Window());
    video = Middle(window);
    const TSinkMonitor::TMeasure heard = Heard();
    EXPECT_GT(heard.rms, 0.02);
    EXPECT_NEAR(heard.frequency, 1000, 50) << "the bookmark's language is heard";
    const auto title = Named(Read(video, {"DVD Control", "Titles"}), QStringLiteral("Title 2"));
    EXPECT_TRUE(title && title->checked) << "Title 2 is checked";
    const auto french = Named(Read(video, {"DVD Control", "Audio Language"}), kFrench);
    EXPECT_TRUE(french && french->checked) << "French is checked";
}
