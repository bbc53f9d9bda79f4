#pragma once

#include "support/media_fixtures.h"
#include "support/spawned_tool.h"

#include <QString>
#include <QThread>

// Keeps a null sink of the test server rendering in small blocks while the object lives, by
// playing silence to it at a low latency. Left alone, a null sink renders two seconds ahead at
// a time, so a recording of its monitor that starts just after such a block misses up to two
// seconds of what is then played. The sink takes up to two seconds to catch up with the clock.
class TLowLatencySink {
public:
    explicit TLowLatencySink(const QString& sink = QStringLiteral("test_sink"))
    {
        const QString silence =
            TMediaFixtures::Instance().Make(QStringLiteral("silence60.wav"), {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-t", "60"});
        fValid = !silence.isEmpty() && fPlayer.Start(QStringLiteral("paplay"), {"--latency-msec=20", "--device=" + sink, silence});
        if (fValid) QThread::msleep(2500);
    }
    bool Valid() const { return fValid; }

private:
    TSpawnedTool fPlayer;
    bool fValid = false;
};
