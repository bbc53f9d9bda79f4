#include "platform/desktop/taskbar_progress.h"

#include "support/fake_dock.h"
#include "support/private_bus.h"

#include <QDBusArgument>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QVariantMap>
#include <gtest/gtest.h>

TEST(TaskbarProgress, DocksHearTheShareDoneAndWhetherItShowsOnlyWhenThatChanges)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    // Without the once-a-second limit: every change is heard at once.
    TTaskbarProgress progress(bus.Connect(QStringLiteral("player")), QStringLiteral("ondarix.desktop"), std::chrono::milliseconds(0));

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

// A playing file moves the seek bar five times a second; docks hear of it once a second, the
// newest value last, while showing and hiding go out at once.
TEST(TaskbarProgress, WhileItMovesDocksHearItAtMostOnceASecond)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    TTaskbarProgress progress(bus.Connect(QStringLiteral("player")));
    progress.SetVisible(true);
    ASSERT_TRUE(dock.Heard(1)) << "showing is heard at once";
    for (int step = 1; step <= 25; ++step) {
        progress.SetProgress(step, 100);
        QTest::qWait(100);
    }
    // The newest value follows within a second.
    const auto lastProgress = [&] { return qdbus_cast<QVariantMap>(dock.updates.last()[1]).value(QStringLiteral("progress")).toDouble(); };
    QElapsedTimer waited;
    waited.start();
    while (lastProgress() != 0.25 && waited.elapsed() < 5000) QTest::qWait(20);
    const int moving = int(dock.updates.size());
    progress.SetVisible(false);
    ASSERT_TRUE(dock.Heard(moving + 1)) << "hiding is heard at once; heard " << dock.updates.size() << " after " << moving;

    // 2.5 s of movement: the first update, one a second while it lasts, and the newest at the end.
    EXPECT_GE(moving, 3);
    EXPECT_LE(moving, 5);
    for (int i = 1; i < moving; ++i) EXPECT_GE(dock.times[i] - dock.times[i - 1], 900) << i;
    EXPECT_DOUBLE_EQ(qdbus_cast<QVariantMap>(dock.updates[moving - 1][1]).value(QStringLiteral("progress")).toDouble(), 0.25);
    EXPECT_LE(dock.times[moving - 1] - dock.times[moving - 2], 1500) << "the newest value is not held back longer than needed";
}

// The count badge and the request for attention are heard at once, even while the progress is
// being held back, each update telling the dock everything it shows.
TEST(TaskbarProgress, TheCountAndTheRequestForAttentionAreHeardAtOnce)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TFakeDock dock(bus.Connect(QStringLiteral("dock")));
    TTaskbarProgress progress(bus.Connect(QStringLiteral("player")), QStringLiteral("ondarix.desktop"), std::chrono::seconds(30));
    progress.SetVisible(true);
    progress.SetProgress(1, 4);  // held back for 30 s
    progress.SetCount(3);
    progress.SetUrgent(true);
    progress.SetUrgent(true);    // nothing new
    progress.SetCount(-2);       // no badge
    progress.SetUrgent(false);
    ASSERT_TRUE(dock.Heard(5)) << dock.updates.size();

    const struct {
        double progress;
        qint64 count;
        bool countVisible;
        bool urgent;
    } expected[] = {{0.0, 0, false, false}, {0.25, 3, true, false}, {0.25, 3, true, true}, {0.25, 0, false, true}, {0.25, 0, false, false}};
    for (int i = 0; i < 5; ++i) {
        const QVariantMap properties = qdbus_cast<QVariantMap>(dock.updates[i].value(1));
        EXPECT_DOUBLE_EQ(properties.value(QStringLiteral("progress")).toDouble(), expected[i].progress) << i;
        EXPECT_TRUE(properties.value(QStringLiteral("progress-visible")).toBool()) << i;
        EXPECT_EQ(properties.value(QStringLiteral("count")).metaType(), QMetaType::fromType<qint64>()) << i;
        EXPECT_EQ(properties.value(QStringLiteral("count")).toLongLong(), expected[i].count) << i;
        EXPECT_EQ(properties.value(QStringLiteral("count-visible")).toBool(), expected[i].countVisible) << i;
        EXPECT_EQ(properties.value(QStringLiteral("urgent")).toBool(), expected[i].urgent) << i;
    }
    EXPECT_EQ(progress.SentCount(), 0);
    EXPECT_FALSE(progress.SentUrgent());
}

TEST(TaskbarProgress, WithoutASessionBusNothingIsSent)
{
    TTaskbarProgress progress(QDBusConnection(QStringLiteral("nowhere")));
    progress.SetVisible(true);
    progress.SetProgress(1, 2);
    EXPECT_EQ(progress.SentProgress(), -1.0);
    EXPECT_FALSE(progress.SentVisible());
}
