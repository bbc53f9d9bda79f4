#include "app/open_disc_menu.h"
#include "platform/desktop/mount_table.h"
#include "platform/store/settings_store.h"
#include "support/temp_env.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray MountLine(int id, const QString& mountPoint, const char* type = "udf", const char* source = "/dev/sr0")
{
    QByteArray escaped = mountPoint.toUtf8();
    escaped.replace(" ", "\\040");
    return QByteArray::number(id) + " 1 11:0 / " + escaped + " ro,relatime shared:7 - " + type + ' ' + source + " ro\n";
}

void WriteTable(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

bool Await(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000) QTest::qWait(50);
    return done();
}

} // namespace

TEST(MountTable, LinesGiveMountPointTypeAndSourceWithEscapesUndone)
{
    const QByteArray text = "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                            "40 22 11:0 / /media/user/My\\040Disc ro shared:1 master:2 - udf /dev/sr0 ro,utf8\n"
                            "broken line\n";
    const QList<TMountedVolume> volumes = ParseMountInfo(text);
    ASSERT_EQ(volumes.size(), 2);
    EXPECT_EQ(volumes[1].mountPoint, QStringLiteral("/media/user/My Disc"));
    EXPECT_EQ(volumes[1].type, QStringLiteral("udf"));
    EXPECT_EQ(volumes[1].source, QStringLiteral("/dev/sr0"));
}

TEST(OpenDiscMenu, AMountedDvdVideoVolumeAppearsPlaysAndDisappearsWithTheMountTable)
{
    TTempDataHome home;
    QTemporaryDir root;
    const QString disc = root.filePath(QStringLiteral("DVD Disc"));
    const QString data = root.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(disc + QStringLiteral("/video_ts")));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/VIDEO_TS")));
    QFile(disc + QStringLiteral("/video_ts/Video_Ts.ifo")).open(QIODevice::WriteOnly);
    const QString table = root.filePath(QStringLiteral("mountinfo"));
    WriteTable(table, MountLine(30, data, "ext4", "/dev/sda1"));

    QMenu menu;
    QStringList played;
    TOpenDiscMenu discs(menu, [&](const QString& folder) { played << folder; }, table);
    EXPECT_TRUE(menu.actions().isEmpty()) << "a VIDEO_TS folder without its IFO file is no disc";
    EXPECT_FALSE(menu.isEnabled());

    WriteTable(table, MountLine(30, data, "ext4", "/dev/sda1") + MountLine(41, disc));
    ASSERT_TRUE(Await([&] { return menu.actions().size() == 1; })) << "a mounted disc appears";
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_TRUE(menu.actions()[0]->text().startsWith(disc)) << menu.actions()[0]->text().toStdString();
    menu.actions()[0]->trigger();
    EXPECT_EQ(played, QStringList{disc});

    WriteTable(table, MountLine(30, data, "ext4", "/dev/sda1"));
    ASSERT_TRUE(Await([&] { return menu.actions().isEmpty(); })) << "an unmounted disc disappears";
    EXPECT_FALSE(menu.isEnabled());

    WriteSetting("Global", "OpenDisc", "1");
    WriteTable(table, MountLine(41, disc));
    QTest::qWait(300);
    discs.Rebuild();
    EXPECT_TRUE(menu.actions().isEmpty()) << "OpenDisc \"1\" keeps the menu empty";
}
