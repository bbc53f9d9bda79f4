#include "platform/desktop/taskbar_progress.h"

#include "support/fake_dock.h"
#include "support/private_bus.h"

#include <QDBusArgument>
#include <QStandardPaths>
#include <QVariantMap>
#include <gtest/gtest.h>

TEST(TaskbarProgress, DocksHearTheShareDoneAndWhetherItShowsOnlyWhenThatChanges)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    TTaskbarProgress progress(bus.Connect(QStringLiteral("player")));

    progress.SetVisible(true);
    progress.SetProgress(50, 200);
    progress.SetProgress(50, 200);   // nothing new
    progress.SetProgress(100, 400);  // the same share of a wider bar
    progress.SetProgress(-5, 200);   // clamped to the start
    progress.SetProgress(10, 0);     // no range yet: nothing done
    progress.SetVisible(false);
    ASSERT_TRUE(dock.Heard(4)) << dock.updates.size();

    const struct {
        double progress;
        bool visible;
    } expected[] = {{0.0, true}, {0.25, true}, {0.0, true}, {0.0, false}};
    for (int i = 0; i < 4; ++i) {
        const QVariantList& update = dock.updates[i];
        ASSERT_EQ(update.size(), 2);
        EXPECT_EQ(update[0].toString(), QStringLiteral("application://ondarix.desktop"));
        const QVariantMap properties = qdbus_cast<QVariantMap>(update[1]);
        EXPECT_DOUBLE_EQ(properties.value(QStringLiteral("progress")).toDouble(), expected[i].progress) << i;
        EXPECT_EQ(properties.value(QStringLiteral("progress-visible")).toBool(), expected[i].visible) << i;
    }
}

TEST(TaskbarProgress, WithoutASessionBusNothingIsSent)
{
    TTaskbarProgress progress(QDBusConnection(QStringLiteral("nowhere")));
    progress.SetVisible(true);
    progress.SetProgress(1, 2);
    EXPECT_EQ(progress.SentProgress(), -1.0);
    EXPECT_FALSE(progress.SentVisible());
}
