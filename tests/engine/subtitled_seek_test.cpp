// A movie with embedded subtitles plays on after every flushing seek. Its cues overlap, as karaoke
// and layered subtitles do: the subtitle filter holds each cue back until the picture has passed
// the one before, and a subtitle queue that counted as full then stopped the parser, and with it
// the video the filter waited for; the graph stood still a second or two after each seek.
#include "engine/player_rig.h"
#include "platform/graph/media_graph.h"
#include "support/file_bytes.h"
#include "support/media_fixtures.h"

#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// An SRT cue line "hh:mm:ss,mmm" for `ms`.
QString SrtTime(int ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// `count` cues of `text`, one every `everyMs`, each lasting `lengthMs`.
QByteArray Cues(int count, int everyMs, int lengthMs, const char* text)
{
    QByteArray srt;
    for (int cue = 0; cue < count; ++cue)
        srt += QStringLiteral("%1\n%2 --> %3\n%4\n\n").arg(cue + 1).arg(SrtTime(cue * everyMs), SrtTime(cue * everyMs + lengthMs), QLatin1String(text)).toUtf8();
    return srt;
}

// A minute of video and sound with two subtitle streams: the first's cues start every fifth of a
// second and run eight, each over the next forty; the second's follow each other every two seconds.
QString OverlappingCuesMovie()
{
    static QTemporaryDir dir;
    const QString overlapping = dir.filePath(QStringLiteral("overlapping.srt"));
    const QString plain = dir.filePath(QStringLiteral("plain.srt"));
    if (!WriteBytes(overlapping, Cues(300, 200, 8000, "WWWWWWWWWW")) || !WriteBytes(plain, Cues(30, 2000, 2000, "WW"))) return {};
    return TMediaFixtures::Instance().Make(
        QStringLiteral("overlapping_cues.mkv"),
        {"-f", "lavfi", "-i", "color=black:size=320x240:rate=25:duration=60", "-f", "lavfi", "-i", "sine=f=440:d=60:sample_rate=44100", "-i", overlapping,
         "-i", plain, "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-c:v", "mpeg4", "-c:a", "aac", "-c:s", "srt"});
}

// Ends the program when it is not dismissed in time: a seek that hangs the UI thread must fail
// the test, not hold the run until the suite's timeout.
class TWatchdog {
public:
    TWatchdog(std::chrono::seconds limit, const char* what)
        : fThread([this, limit, what] {
              std::unique_lock lock(fMutex);
              if (fDone.wait_for(lock, limit, [this] { return fDismissed; })) return;
              std::fprintf(stderr, "%s: still waiting after %lld s\n", what, static_cast<long long>(limit.count()));
              std::abort();
          })
    {
    }
    ~TWatchdog()
    {
        {
            std::lock_guard lock(fMutex);
            fDismissed = true;
        }
        fDone.notify_all();
        fThread.join();
    }

private:
    std::mutex fMutex;
    std::condition_variable fDone;
    bool fDismissed = false;
    std::thread fThread;
};

} // namespace

TEST(SubtitledSeek, AMovieWithOverlappingCuesPlaysOnFromTheRightPlaceAfterEachOfTwentyFlushingSeeks)
{
    const QString movie = OverlappingCuesMovie();
    ASSERT_FALSE(movie.isEmpty());
    TPlayerRig rig;
    rig.playlist.SetRows({movie});
    rig.playlist.PlayRow(0);
    ASSERT_TRUE(rig.player.MediaLoaded()) << rig.view.messages.join(u'|').toStdString();
    ASSERT_EQ(rig.view.menus.subtitles.size(), 2);
    const TWatchdog watchdog(std::chrono::seconds(240), "twenty seeks of a subtitled movie");
    // Played on for 2.5 s after the start and after each seek: the cues overlap from the first.
    constexpr qint64 kPlayedOnMs = 2500;
    EXPECT_TRUE(WaitUntil([&] { return rig.Graph().PositionMs() > kPlayedOnMs; }, 15000)) << "stood still at " << rig.Graph().PositionMs();
    for (int seek = 0; seek < 20; ++seek) {
        // Back and forth over the minute, into cues and between them; every fifth back to the start.
        const qint64 target = seek % 5 == 4 ? 0 : (seek * 17 % 50) * 1000 + seek % 3 * 400;
        rig.player.SeekTo(target);
        qint64 seen = -1;
        EXPECT_TRUE(WaitUntil([&] { return (seen = rig.Graph().PositionMs()) > target + kPlayedOnMs; }, 8000))
            << "seek " << seek << " to " << target << " ms stood still at " << seen << " ms";
        EXPECT_LT(seen, target + kPlayedOnMs + 3000) << "seek " << seek << " to " << target << " ms did not land there";
    }
}
