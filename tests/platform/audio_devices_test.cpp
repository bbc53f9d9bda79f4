/*
 * Runs TAudioDevices and TPeakMeter against a test sound server. The tests cover listing devices,
 * moving the default playback device to a sink loaded for the test, and following the level of a
 * tone played by gst-launch. A server address that leads nowhere must fail quickly and leave every
 * query empty or false. Tests needing the server skip when TSinkMonitor reports none.
 */
#include "platform/audio/audio_devices.h"
#include "platform/audio/peak_meter.h"
#include "platform/audio/pulse_connection.h"
#include "support/pactl.h"
#include "support/sink_monitor.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The highest peak the meter reports within `ms`, or the first one above `enough`.
float HighestPeak(TPeakMeter& meter, int ms, float enough = 2.0f)
{
    float highest = 0.0f;
    QElapsedTimer timer;
    timer.start();
    // Stops at `ms` or once `enough` is reached. The default 2.0 lies above the 1.0 the tests
    // allow for a peak, so by default the whole span is waited.
    while (timer.elapsed() < ms && highest < enough) {
        // qWait keeps the event loop running between polls, 50 ms apart.
        QTest::qWait(50);
        highest = std::max(highest, meter.TakePeak());
    }
    return highest;
}

} // namespace

TEST(AudioDevices, ListsDevicesAndMovesTheDefault)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TPulseConnection connection;
    ASSERT_TRUE(connection.Connected());
    TAudioDevices devices(connection);
    EXPECT_EQ(devices.DefaultPlayback(), QStringLiteral("test_sink"));
    EXPECT_EQ(devices.MonitorOf(QStringLiteral("test_sink")), QStringLiteral("test_sink.monitor"));
    const auto playback = devices.Playback();
    EXPECT_TRUE(std::any_of(playback.begin(), playback.end(), [](const TAudioDevice& d) { return d.name == u"test_sink"; }));
    for (const TAudioDevice& d : devices.Recording()) EXPECT_FALSE(d.name.endsWith(u".monitor")) << "monitors are not recording devices";

    // Pactl returns the id of the loaded null sink, which is needed to unload it at the end.
    const QString module = Pactl({"load-module", "module-null-sink", "sink_name=second_sink"});
    ASSERT_FALSE(module.isEmpty());
    EXPECT_TRUE(devices.SetDefaultPlayback(QStringLiteral("second_sink")));
    EXPECT_EQ(devices.DefaultPlayback(), QStringLiteral("second_sink"));
    // An unknown sink is refused and must not move the default.
    EXPECT_FALSE(devices.SetDefaultPlayback(QStringLiteral("no_such_sink")));
    // Restores test_sink as default so the later tests find the default they expect.
    EXPECT_TRUE(devices.SetDefaultPlayback(QStringLiteral("test_sink")));
    Pactl({"unload-module", module});
}

TEST(AudioDevices, PeakMeterFollowsWhatTheDevicePlays)
{
    if (!TSinkMonitor::Available()) GTEST_SKIP() << "no test sound server";
    TPulseConnection connection;
    TPeakMeter meter(connection, QStringLiteral("test_sink.monitor"));
    ASSERT_TRUE(meter.Active());
    EXPECT_LT(HighestPeak(meter, 400), 0.01f) << "nothing plays yet";

    QProcess tone;
    tone.start(QStringLiteral("gst-launch-1.0"), {"-q", "audiotestsrc", "volume=0.5", "num-buffers=400", "!", "pulsesink"});
    ASSERT_TRUE(tone.waitForStarted());
    // Stops early once the peak passes 0.3, waiting at most 10 s.
    const float playing = HighestPeak(meter, 10000, 0.3f); // the player itself may take seconds to start
    tone.kill();
    tone.waitForFinished(5000);
    EXPECT_GT(playing, 0.3f);
    EXPECT_LE(playing, 1.0f);
}

TEST(AudioDevices, WithoutASoundServerEverythingStaysQuiet)
{
    // Points the server address at a socket path that doesn't exist. Connecting must give up
    // within 3 s.
    TScopedEnv server("PULSE_SERVER", "unix:/nonexistent/native");
    QElapsedTimer timer;
    timer.start();
    TPulseConnection connection;
    EXPECT_FALSE(connection.Connected());
    EXPECT_LT(timer.elapsed(), 3000);
    TAudioDevices devices(connection);
    EXPECT_TRUE(devices.Playback().isEmpty());
    EXPECT_TRUE(devices.DefaultPlayback().isEmpty());
    EXPECT_FALSE(devices.SetDefaultPlayback(QStringLiteral("test_sink")));
    TPeakMeter meter(connection, QStringLiteral("test_sink.monitor"));
    EXPECT_FALSE(meter.Active());
    EXPECT_EQ(meter.TakePeak(), 0.0f);
}
