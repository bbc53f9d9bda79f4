/*
 * Tests of TBatchOpener, each driving a TRecordingBatchTarget that logs every command it receives
 * as one text line, with a THandoverBatchClock passed alongside. A test calls OpenNewBatch,
 * OpenInCurrentBatch, OpenStartupName or NameHandedOver and compares the whole log. rowsPerList
 * sets how many rows the target reports for each list it loads, which decides whether "play 0"
 * follows. The cases show extensions matched regardless of letter case, .m3u8 read as m3u, an
 * unknown or missing extension appended as media, and a VIDEO_TS.IFO opening its folder as a DVD.
 */
#include "app/batch_opener.h"

#include "platform/instance/batch_clock.h"
#include "recording_batch_target.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BatchOpener, NewBatchDispatchesByExtension)
{
    // rowsPerList 0 stands for a list that adds no playable rows, so the expected log ends without
    // "play 0".
    const struct {
        QString name;
        int rowsPerList;
        QStringList expected;
    } cases[] = {
        {"/m/a.mp3", 1, {"clear", "append /m/a.mp3", "play 0"}},
        {"/m/B.PLS", 2, {"clear", "pls /m/B.PLS", "play 0"}},
        {"/m/radio.m3u", 0, {"clear", "m3u /m/radio.m3u"}}, // only stations: nothing to play
        {"/m/Utf8.M3U8", 2, {"clear", "m3u /m/Utf8.M3U8", "play 0"}},
        {"/m/list.Asx", 1, {"clear", "asx /m/list.Asx", "play 0"}},
        {"/m/list.xspf", 0, {"clear", "xspf /m/list.xspf"}},
        {"/dvd/VIDEO_TS/VIDEO_TS.IFO", 1, {"clear", "dvd /dvd/VIDEO_TS"}},
        {"/m/noextension", 1, {"clear", "append /m/noextension", "play 0"}},
        {"/m/Live.cue", 1, {"clear", "cue /m/Live.cue", "play 0"}},
    };
    // A fresh target and clock for each case keeps earlier cases out of its log.
    for (const auto& c : cases) {
        TRecordingBatchTarget target;
        target.rowsPerList = c.rowsPerList;
        THandoverBatchClock clock;
        TBatchOpener(target, clock).OpenNewBatch(c.name, false);
        // Streaming the name into the failure message shows which case failed.
        EXPECT_EQ(target.log, c.expected) << c.name.toStdString();
    }
}

// In the current batch nothing is cleared or played: each added name is followed by "refresh", and
// a DVD name logs nothing at all, not even a refresh.
TEST(BatchOpener, CurrentBatchAppendsIgnoresDvdsAndRefreshesPreviousNext)
{
    TRecordingBatchTarget target;
    THandoverBatchClock clock;
    TBatchOpener opener(target, clock);
    for (const char* name : {"/m/b.flac", "/dvd/VIDEO_TS/video_ts.ifo", "/m/more.m3u", "/m/live.CUE"})
        opener.OpenInCurrentBatch(QString::fromUtf8(name));
    EXPECT_EQ(target.log, (QStringList{"append /m/b.flac", "refresh", "m3u /m/more.m3u", "refresh", "cue /m/live.CUE", "refresh"}));
}

TEST(BatchOpener, AFolderOpensItsMediaSortedAsADroppedFolderDoes)
{
    QTemporaryDir dir;
    // The .txt file is expected to be skipped, and the file in "sub" to come after the top-level
    // files.
    for (const char* name : {"b.mp3", "A.ogg", "sub/c.flac", "notes.txt"}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile(path).open(QIODevice::WriteOnly);
    }
    const QString r = dir.path();
    TRecordingBatchTarget target;
    THandoverBatchClock clock;
    TBatchOpener opener(target, clock);
    opener.OpenNewBatch(r, false);
    // All of the folder's appends come first, then a single refresh and "play 0".
    EXPECT_EQ(target.log, (QStringList{"clear", "append " + r + "/A.ogg", "append " + r + "/b.mp3", "append " + r + "/sub/c.flac",
                                       "refresh", "play 0"}));
    target.log.clear();
    opener.OpenInCurrentBatch(r + "/sub");
    // Opening the sub-folder in the current batch appends its one file, and the expected log holds
    // two refreshes after it.
    EXPECT_EQ(target.log, (QStringList{"append " + r + "/sub/c.flac", "refresh", "refresh"}));
}

TEST(BatchOpener, StartupNameOpensTheBatchThatHandedOverNamesJoin)
{
    TRecordingBatchTarget target;
    THandoverBatchClock clock;
    TBatchOpener opener(target, clock);
    opener.OpenStartupName(QStringLiteral("/m/1.mp3"));
    opener.NameHandedOver(QStringLiteral("/m/2.mp3"));
    // A handed-over name joins the batch opened at startup (append and refresh, no clear), and an
    // empty name logs nothing.
    opener.NameHandedOver(QString()); // an empty name is ignored
    EXPECT_EQ(target.log, (QStringList{"clear", "append /m/1.mp3", "play 0", "append /m/2.mp3", "refresh"}));
}

TEST(BatchOpener, StartupDvdDoesNotStampTheClock)
{
    TRecordingBatchTarget target;
    THandoverBatchClock clock;
    TBatchOpener opener(target, clock);
    // Skipped while the system tick count is below 3000 ms.
    if (THandoverBatchClock::TickCount() < 3000) GTEST_SKIP() << "the system started less than 3 s ago";
    opener.OpenStartupName(QStringLiteral("/dvd/VIDEO_TS/VIDEO_TS.IFO"));
    opener.NameHandedOver(QStringLiteral("/m/2.mp3"));
    // After a startup DVD the handed-over name starts a new batch of its own (clear, append, play
    // 0) rather than joining.
    EXPECT_EQ(target.log, (QStringList{"clear", "dvd /dvd/VIDEO_TS", "clear", "append /m/2.mp3", "play 0"}));
}

// A station given as a name plays as a stream; the playlist is neither emptied nor added to.
TEST(BatchOpener, AStationAddressPlaysAsAStreamAndLeavesThePlaylist)
{
    // The upper-case "MMS" scheme shows the scheme is matched regardless of case; each call logs
    // only a "stream" line, never "clear" or "append".
    for (const QString& address : {QStringLiteral("http://127.0.0.1:8000/live"), QStringLiteral("MMS://radio.example/x")}) {
        TRecordingBatchTarget target;
        THandoverBatchClock clock;
        TBatchOpener opener(target, clock);
        opener.OpenStartupName(address);
        opener.NameHandedOver(address);
        EXPECT_EQ(target.log, (QStringList{QStringLiteral("stream ") + address, QStringLiteral("stream ") + address}));
    }
}
