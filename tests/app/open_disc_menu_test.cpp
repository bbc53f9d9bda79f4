/*
 * Tests the Open Disc menu, which lists DVD-Video volumes found in a mount table file in the
 * kernel's mountinfo format and, when given a TUDisksDiscs, the optical discs that service
 * reports. The tests write the table to a temporary file and rewrite it to mount or unmount a
 * volume, then wait for the menu to follow. A private D-Bus bus with a fake udisks service plays
 * the disk service. Choosing an entry passes the folder to play to the callback given to
 * TOpenDiscMenu; a refused mount is reported in a message box.
 */
#include "app/open_disc_menu.h"
#include "platform/desktop/mount_table.h"
#include "platform/desktop/udisks_discs.h"
#include "platform/store/settings_store.h"
#include "support/dialog_answer.h"
#include "support/fake_udisks.h"
#include "support/private_bus.h"
#include "support/temp_env.h"
#include "support/wait_until.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds one mountinfo line: id, parent 1, device 11:0, root "/", the mount point, options and
// optional fields, the "-" separator, the type, the source and the super options. Only spaces are
// escaped, as \040, the way the kernel writes them. MountLine(41, "/t/DVD Disc") gives "41 1 11:0
// / /t/DVD\040Disc ro,relatime shared:7 - udf /dev/sr0 ro".
QByteArray MountLine(int id, const QString& mountPoint, const char* type = "udf", const char* source = "/dev/sr0")
{
    QByteArray escaped = mountPoint.toUtf8();
    escaped.replace(" ", "\\040");
    return QByteArray::number(id) + " 1 11:0 / " + escaped + " ro,relatime shared:7 - " + type + ' ' + source + " ro\n";
}

// Truncates the file so the whole table is replaced at each write, and the menu sees only the
// volumes listed in this call.
void WriteTable(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}


} // namespace

TEST(MountTable, LinesGiveMountPointTypeAndSourceWithEscapesUndone)
{
    // The second line has two optional fields before "-" and an escaped space. The third line is
    // not in mountinfo form.
    const QByteArray text = "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                            "40 22 11:0 / /media/user/My\\040Disc ro shared:1 master:2 - udf /dev/sr0 ro,utf8\n"
                            "broken line\n";
    // The malformed line is dropped, leaving two volumes, and the fields after "-" give the type
    // and source.
    const QList<TMountedVolume> volumes = ParseMountInfo(text);
    ASSERT_EQ(volumes.size(), 2);
    EXPECT_EQ(volumes[1].mountPoint, QStringLiteral("/media/user/My Disc"));
    EXPECT_EQ(volumes[1].type, QStringLiteral("udf"));
    EXPECT_EQ(volumes[1].source, QStringLiteral("/dev/sr0"));
}

// Drives the menu from the mount table file alone, with no disk service.
TEST(OpenDiscMenu, AMountedDvdVideoVolumeAppearsPlaysAndDisappearsWithTheMountTable)
{
    TTempDataHome home;
    QTemporaryDir root;
    const QString disc = root.filePath(QStringLiteral("DVD Disc"));
    const QString data = root.filePath(QStringLiteral("data"));
    // The disc folder uses lower-case video_ts and a mixed-case Video_Ts.ifo, so detection has to
    // ignore case. The data volume has a VIDEO_TS folder but no IFO file.
    ASSERT_TRUE(QDir().mkpath(disc + QStringLiteral("/video_ts")));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/VIDEO_TS")));
    QFile(disc + QStringLiteral("/video_ts/Video_Ts.ifo")).open(QIODevice::WriteOnly);
    const QString table = root.filePath(QStringLiteral("mountinfo"));
    WriteTable(table, MountLine(30, data, "ext4", "/dev/sda1"));

    QMenu menu;
    QStringList played;
    // The constructor reads the table right away, so the menu state can be checked without
    // waiting.
    TOpenDiscMenu discs(menu, [&](const QString& folder) { played << folder; }, table);
    EXPECT_TRUE(menu.actions().isEmpty()) << "a VIDEO_TS folder without its IFO file is no disc";
    EXPECT_FALSE(menu.isEnabled());

    // Adding the disc's line makes one entry appear, whose text starts with its mount point;
    // triggering it passes that mount point to the callback.
    WriteTable(table, MountLine(30, data, "ext4", "/dev/sda1") + MountLine(41, disc));
    ASSERT_TRUE(WaitUntil([&] { return menu.actions().size() == 1; }, 5000)) << "a mounted disc appears";
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_TRUE(menu.actions()[0]->text().startsWith(disc)) << menu.actions()[0]->text().toStdString();
    menu.actions()[0]->trigger();
    EXPECT_EQ(played, QStringList{disc});

    WriteTable(table, MountLine(30, data, "ext4", "/dev/sda1"));
    ASSERT_TRUE(WaitUntil([&] { return menu.actions().isEmpty(); }, 5000)) << "an unmounted disc disappears";
    EXPECT_FALSE(menu.isEnabled());

    // With OpenDisc stored as "1", the disc mounted again must not be listed. The 300 ms wait lets
    // the menu react to the table change before the explicit Rebuild.
    WriteSetting("Global", "OpenDisc", "1");
    WriteTable(table, MountLine(41, disc));
    QTest::qWait(300);
    discs.Rebuild();
    EXPECT_TRUE(menu.actions().isEmpty()) << "OpenDisc \"1\" keeps the menu empty";
}

// The disk service lists a disc put into an optical drive before anything mounted it: choosing it
// mounts it and plays the folder it was mounted at; taking it out removes it. A mount the service
// refuses is told with its reason, and nothing plays.
TEST(OpenDiscMenu, ADiscInAnOpticalDriveIsListedByTheDiskServiceMountedWhenChosenAndGoneWhenEjected)
{
    // Needs dbus-daemon to start the private bus; otherwise the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TTempDataHome home;
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    // The fake service and the menu's TUDisksDiscs use separate connections to the same private
    // bus, so calls between them really go over D-Bus.
    TFakeUDisks service(bus.Connect(QStringLiteral("udisks")));
    ASSERT_TRUE(service.Registered());
    QTemporaryDir root;
    const QString table = root.filePath(QStringLiteral("mountinfo"));
    // The table starts empty, so every entry before the mount comes from the disk service.
    WriteTable(table, {});
    const QString mounted = root.filePath(QStringLiteral("media/MY_DVD"));
    ASSERT_TRUE(QDir().mkpath(mounted));

    TUDisksDiscs udisks(bus.Connect(QStringLiteral("player")));
    QMenu menu;
    QStringList played;
    TOpenDiscMenu discs(menu, [&](const QString& folder) { played << folder; }, table, &udisks);
    // Gives the asynchronous listing time to answer before checking that an empty drive lists
    // nothing.
    QTest::qWait(300);
    EXPECT_TRUE(menu.actions().isEmpty()) << "an empty drive lists nothing";
    EXPECT_FALSE(menu.isEnabled());

    service.InsertDisc(QStringLiteral("MY & DVD"));
    ASSERT_TRUE(WaitUntil([&] { return menu.actions().size() == 1; }, 5000)) << "the disc appears";
    // A service entry reads as device, space, label, with the label's & doubled so Qt does not
    // turn it into a mnemonic.
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("/dev/sr0 MY && DVD"));
    EXPECT_TRUE(menu.isEnabled());

    // Refused: the reason is told and nothing plays.
    service.MountAnswer({}, QStringLiteral("Not authorized to perform operation"));
    // Watch records the title and text of the next message box, so the refusal can be checked
    // without a user answering it.
    TDialogAnswer answer;
    answer.Watch();
    menu.actions()[0]->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !answer.title.isEmpty(); }, 5000)) << "no message for a refused mount";
    EXPECT_EQ(answer.title, QStringLiteral("Cannot mount the disc"));
    // The message holds the device, a line break, then the reason the service gave.
    EXPECT_EQ(answer.text, QStringLiteral("/dev/sr0\nNot authorized to perform operation"));
    EXPECT_TRUE(played.isEmpty());

    // With a mount point to answer, choosing the entry mounts the disc and plays the folder it was
    // mounted at. mounts counts both requests, the refused one included.
    service.MountAnswer(mounted);
    menu.actions()[0]->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !played.isEmpty(); }, 5000));
    EXPECT_EQ(played, QStringList{mounted});
    EXPECT_EQ(service.mounts, 2);
    // Mounted, the disc is the mount table's: the kernel lists it there.
    ASSERT_TRUE(QDir().mkpath(mounted + QStringLiteral("/VIDEO_TS")));
    QFile(mounted + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")).open(QIODevice::WriteOnly);
    WriteTable(table, MountLine(41, mounted));
    ASSERT_TRUE(WaitUntil([&] { return menu.actions().size() == 1 && menu.actions()[0]->text().startsWith(mounted); }, 5000))
        << "one entry, from the mount table";

    // The table is emptied before the eject, so the disc cannot come back from either source.
    WriteTable(table, {});
    service.EjectDisc();
    ASSERT_TRUE(WaitUntil([&] { return menu.actions().isEmpty(); }, 5000)) << "the ejected disc disappears";
    EXPECT_FALSE(menu.isEnabled());
}

// Without the disk service (no system bus, or udisks2 not running) the menu lists what the mount
// table holds and nothing else.
TEST(OpenDiscMenu, WithoutTheDiskServiceTheMountTableAloneFillsTheMenu)
{
    // Covers two cases in one test: a private bus where nothing registered the service, and a
    // connection that was never opened.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    TTempDataHome home;
    TPrivateBus bus;
    ASSERT_TRUE(bus.Valid());
    QTemporaryDir root;
    const QString disc = root.filePath(QStringLiteral("disc"));
    ASSERT_TRUE(QDir().mkpath(disc + QStringLiteral("/VIDEO_TS")));
    QFile(disc + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")).open(QIODevice::WriteOnly);
    const QString table = root.filePath(QStringLiteral("mountinfo"));
    WriteTable(table, MountLine(41, disc));

    for (const QDBusConnection& connection : {bus.Connect(QStringLiteral("player")), QDBusConnection(QStringLiteral("no bus"))}) {
        TUDisksDiscs udisks(connection);
        QString error;
        bool answered = false;
        // The listing still answers, with no discs and a non-empty reason, instead of never
        // calling back.
        udisks.List(&udisks, [&](const QList<TOpticalDisc>& discs, const QString& why) {
            answered = true;
            EXPECT_TRUE(discs.isEmpty());
            error = why;
        });
        ASSERT_TRUE(WaitUntil([&] { return answered; }, 5000));
        EXPECT_FALSE(error.isEmpty()) << "the listing says why there is nothing";

        QMenu menu;
        // The disc written into the table at the start must still appear even though the service
        // failed; the 300 ms wait covers the failed listing.
        TOpenDiscMenu discs(menu, [](const QString&) {}, table, &udisks);
        QTest::qWait(300);
        ASSERT_EQ(menu.actions().size(), 1);
        EXPECT_TRUE(menu.actions()[0]->text().startsWith(disc));
    }
}
