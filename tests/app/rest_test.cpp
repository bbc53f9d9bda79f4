// What the player does at rest: nothing of the playing window repaints while the medium is
// paused, the pulls and motions stop while the window is minimised, and the level meters rest
// after silence and wake on the first sound. Counted by the widgets' paint events and the
// timers' states, never by time.
#include "app/control_panel.h"
#include "app/gauge_bar.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/level_meters.h"
#include "app/marquee.h"
#include "app/peak_meter_bar.h"
#include "app/visual_box.h"
#include "app/visualisation.h"
#include "platform/graph/media_graph.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

namespace {

using enum TCommandId;

// Counts the paint events of the widgets it watches.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets) {
            w->installEventFilter(this);
            fCounts[w] = 0;
        }
    }
    // Paints of each widget during `ms` of the event loop, by object name.
    std::map<std::string, int> During(int ms)
    {
        for (auto& c : fCounts) c.second = 0;
        QTest::qWait(ms);
        std::map<std::string, int> counts;
        for (const auto& c : fCounts) counts[static_cast<QWidget*>(c.first)->objectName().toStdString()] = c.second;
        return counts;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++fCounts[watched];
        return false;
    }

private:
    std::map<QObject*, int> fCounts;
};

struct TRestingPlayer {
    TTempDataHome home;
    TRunningPlayer running;
    TControlPanel& Panel() { return running.ondarix.MainForm().ControlPanel(); }
    TVisualisation& Visual() { return running.ondarix.MainForm().Playback().Visualisation(); }
    TLevelMeters& Meters() { return *running.ondarix.MainForm().findChild<TLevelMeters*>(); }
    QAction* Action(TCommandId id) { return running.ondarix.MainForm().Commands().Action(id); }
};

} // namespace

TEST(AtRest, PausedNothingOfThePlayingWindowRepaintsAndMinimisedThePullsAndMotionsStop)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TRestingPlayer app;
    // A tone that swells and fades twice a second: the spectrum keeps moving.
    const QString song = TMediaFixtures::Instance().Make(
        "rest_song.mp3", {"-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t)*(0.6+0.4*sin(2*PI*2*t)):s=44100:d=20", "-c:a", "libmp3lame"});
    app.Visual().SetMode(TVisualType::Spectrum);
    app.running.Open({song}, 0);
    ASSERT_TRUE(app.running.Player().MediaLoaded());
    TInfoPanel& info = *app.Panel().sPanel4;
    ASSERT_TRUE(WaitUntil([&] { return app.running.Player().PositionMs() > 500; }, 20000)) << "the song plays";

    TPaintCounter paints{info.pbVisual, info.lbTimeCurrLed, app.Panel().TrackBar, app.Panel().lbTime, info.mMarquee};
    EXPECT_TRUE(app.Visual().Running());
    EXPECT_GT(paints.During(1000)["pbVisual"], 3) << "playing, the spectrum moves";
    EXPECT_TRUE(app.running.Player().WatchingForJoint()) << "playing, the end is looked for";

    app.Action(miaPlayPause)->trigger();
    ASSERT_EQ(app.running.Player().Graph().State(), TGraphState::Paused);
    // The display shows where the pause happened, then stands.
    QTest::qWait(600);
    const qint64 pausedAt = app.running.Player().PositionMs();
    EXPECT_EQ(info.lbTimeCurrLed->Value(), int(pausedAt / 1000)) << "the LED shows the paused position";
    EXPECT_FALSE(app.Visual().Running());
    EXPECT_FALSE(info.mMarquee->IsScrolling()) << "the title holds still";
    EXPECT_FALSE(app.running.Player().WatchingForJoint()) << "paused, the end cannot come";
    for (const auto& [name, count] : paints.During(1500)) EXPECT_EQ(count, 0) << name << " repainted while paused";

    // A seek while paused shows at once, then the display stands again.
    app.running.Player().SeekTo(5000);
    EXPECT_TRUE(WaitUntil([&] { return info.lbTimeCurrLed->Value() == 5; }, 5000)) << info.lbTimeCurrLed->Value();
    QTest::qWait(600);
    EXPECT_EQ(paints.During(1000)["lbTimeCurrLed"], 0);

    app.Action(miaPlayPause)->trigger();
    EXPECT_TRUE(WaitUntil([&] { return info.lbTimeCurrLed->Value() >= 6; }, 10000)) << "the display moves again";
    EXPECT_TRUE(app.Visual().Running());
    EXPECT_GT(paints.During(1000)["pbVisual"], 3);
    EXPECT_TRUE(app.running.Player().WatchingForJoint());

    // Minimised, nothing pulls, scrolls or looks; restored, all run again.
    QWidget& window = app.running.ondarix.MainForm();
    ASSERT_TRUE(WaitUntil([&] { return info.mMarquee->IsScrolling(); }, 5000)) << "the title scrolls";
    window.showMinimized();
    QTest::qWait(100);
    EXPECT_FALSE(app.Visual().Running());
    EXPECT_FALSE(info.mMarquee->IsScrolling());
    EXPECT_FALSE(app.Meters().Running());
    window.showNormal();
    QTest::qWait(100);
    EXPECT_TRUE(app.Visual().Running());
    EXPECT_TRUE(info.mMarquee->IsScrolling());
    EXPECT_TRUE(app.Meters().Running()) << "the song plays into the default device";

    app.running.Player().Stop();
    EXPECT_FALSE(app.running.Player().WatchingForJoint()) << "stopped, the end cannot come";
}

TEST(AtRest, TheLevelMetersRestAfterSilenceAndWakeOnTheFirstSound)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* playback = new TPeakMeterBar(&window);
    playback->setObjectName(QStringLiteral("playback"));
    auto* recording = new TPeakMeterBar(&window);
    layout->addWidget(playback);
    layout->addWidget(recording);
    window.show();
    TLevelMeters meters(*playback, *recording);
    EXPECT_TRUE(meters.Running()) << "shown on a sound server";

    // Nothing plays into the test sink: the meters rest and paint nothing.
    ASSERT_TRUE(WaitUntil([&] { return meters.Resting(); }, 20000));
    EXPECT_FALSE(meters.Running());

    const QString tone = TMediaFixtures::Instance().Tone("rest_meter.wav", 440, 6.0);
    QProcess player;
    player.start(QStringLiteral("paplay"), {tone});
    ASSERT_TRUE(player.waitForStarted());
    EXPECT_TRUE(WaitUntil([&] { return playback->Position() > 5; }, 10000)) << "the first sound wakes the meters";
    EXPECT_TRUE(meters.Running());
    EXPECT_FALSE(meters.Resting());

    // Minimised, the meters stop; shown again they look again.
    window.showMinimized();
    QTest::qWait(100);
    EXPECT_FALSE(meters.Running());
    window.showNormal();
    QTest::qWait(100);
    EXPECT_TRUE(meters.Running());
    player.kill();
    player.waitForFinished(5000);
}
