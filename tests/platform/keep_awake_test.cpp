/*
 * Runs TKeepAwake against a fake screen saver on a private D-Bus bus. While it lives it must
 * inhibit once with its name and reason, and when destroyed it must uninhibit with the same
 * cookie; with no screen saver registered it must hold nothing.
 */
#include "platform/desktop/keep_awake.h"

#include "support/private_bus.h"
#include "support/wait_until.h"

#include <QDBusConnection>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The desktop's screen saver as the program sees it on the bus: it hands out cookies and takes
// them back.
class TFakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
public slots:
    quint32 Inhibit(const QString& application, const QString& reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        // The cookie is fixed so that the later UnInhibit can be matched to it.
        return 41;
    }
    void UnInhibit(quint32 cookie) { calls << QStringLiteral("UnInhibit %1").arg(cookie); }
};

} // namespace

TEST(KeepAwake, HoldsTheScreenSaverOffWhileItLivesAndLetsGoAfter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    // The fake is served on its own connection, separate from the one TKeepAwake gets.
    QDBusConnection service = bus.Connect(QStringLiteral("screensaver"));
    TFakeScreenSaver saver;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots));
    {
        TKeepAwake awake(bus.Connect(QStringLiteral("player")));
        // The cookie arrives asynchronously, so the test waits for it.
        ASSERT_TRUE(WaitUntil([&] { return awake.Cookie().has_value(); }, 5000));
        EXPECT_EQ(*awake.Cookie(), 41u);
        EXPECT_EQ(saver.calls, QStringList{QStringLiteral("Inhibit Ondarix: Playing media")});
    }
    // Leaving the scope destroys TKeepAwake, and its release shows up as the second call.
    ASSERT_TRUE(WaitUntil([&] { return saver.calls.size() == 2; }, 5000));
    EXPECT_EQ(saver.calls.last(), QStringLiteral("UnInhibit 41"));
}

TEST(KeepAwake, WithoutAScreenSaverNothingIsHeld)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    TKeepAwake awake(bus.Connect(QStringLiteral("alone")));
    // Gives a failed call time to settle before checking that no cookie was stored.
    QTest::qWait(300);
    EXPECT_FALSE(awake.Cookie().has_value());
}

#include "keep_awake_test.moc"
