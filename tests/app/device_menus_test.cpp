// The peak meters' device menus on a sound server of the test's own with two null sinks.
#include "app/control_panel.h"
#include "app/device_menus.h"
#include "app/peak_meter_bar.h"
#include "running_player.h"
#include "support/media_fixtures.h"
#include "support/pactl.h"
#include "support/private_sound_server.h"
#include "support/sink_monitor.h"
#include "platform/store/settings_store.h"
#include "support/temp_env.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(DeviceMenus, ChoosingTheSecondSinkMakesItTheDefaultMovesThePlayingSoundAndTheMeterFollows)
{
    // Runs against a private PulseAudio server, where "test_sink" is expected to be the default
    // sink.
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) GTEST_SKIP() << "pulseaudio is not installed";
    TPrivateSoundServer server;
    ASSERT_TRUE(server.Start());
    // Adds a second null sink whose description, "Second", becomes the menu entry's text.
    ASSERT_FALSE(Pactl({"load-module", "module-null-sink", "sink_name=second_sink", "sink_properties=device.description=Second"}).isEmpty());
    const QString song = TMediaFixtures::Instance().Tone(QStringLiteral("devices_tone.ogg"), 440, 20, {"-c:a", "libvorbis"});
    ASSERT_FALSE(song.isEmpty());
    TTempDataHome home;
    // Full volume keeps the played tone loud enough to measure at the sink monitors.
    WriteSetting("Global", "VolumeLevel", "100");
    TRunningPlayer running;
    TOndarixMainForm& main = running.ondarix.MainForm();
    running.Open({song}, 0);
    ASSERT_TRUE(running.Player().MediaLoaded());

    // The playback-device menu: each action's data holds a sink name and its text the description;
    // the caller owns the menu.
    std::unique_ptr<QMenu> menu(main.DeviceMenus().BuildMenu(true));
    QStringList entries, checked;
    QAction* second = nullptr;
    for (QAction* entry : menu->actions()) {
        entries << entry->data().toString();
        if (entry->isChecked()) checked << entry->data().toString();
        if (entry->text() == u"Second") second = entry;
    }
    EXPECT_EQ(entries, (QStringList{"test_sink", "second_sink"}));
    EXPECT_EQ(checked, QStringList{"test_sink"}) << "the default is checked";
    ASSERT_NE(second, nullptr) << "entries show the device's description";
    // Recording devices are asked for with false; only monitors exist here and none is listed.
    EXPECT_TRUE(main.DeviceMenus().BuildMenu(false)->actions().isEmpty()) << "null sinks have no recording devices but monitors";

    second->trigger();
    EXPECT_EQ(Pactl({"get-default-sink"}), QStringLiteral("second_sink"));
    // One monitor listens at the second sink; the default-constructed one is expected to hear the
    // old sink.
    TSinkMonitor heard(QStringLiteral("second_sink.monitor"));
    TSinkMonitor old;
    heard.Start();
    old.Start();
    TPeakMeterBar& meter = *main.ControlPanel().pbPeakMeter;
    int highest = 0;
    QElapsedTimer waited;
    waited.start();
    // Polls the peak meter for 2 s and keeps its highest reading.
    while (waited.elapsed() < 2000) {
        QTest::qWait(100);
        highest = std::max(highest, meter.Position());
    }
    // Stop(0.5) yields the recorded measure: the 440 Hz tone must be heard on the new default and
    // silence on the old one.
    const auto second_sound = heard.Stop(0.5);
    EXPECT_GT(second_sound.rms, 0.03) << "the playing sound moved to the new default";
    EXPECT_NEAR(second_sound.frequency, 440.0, 40.0);
    EXPECT_LT(old.Stop(0.5).rms, 0.01) << "and left the old one";
    EXPECT_GT(highest, 3) << "the meter reads the new default";
    std::unique_ptr<QMenu> again(main.DeviceMenus().BuildMenu(true));
    // In a rebuilt menu only second_sink is checked.
    for (QAction* entry : again->actions()) EXPECT_EQ(entry->isChecked(), entry->data().toString() == u"second_sink");
}
