// The program as a distribution installs it: `make install` into a staging folder, the desktop's
// validators on what it put there, the Debian package CPack makes (installed by dpkg into a root
// of its own and removed again), and the two options that answer without starting a player.
#include "platform/desktop/program_version.h"
#include "platform/instance/handover_protocol.h"
#include "support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Result of an outside tool; the defaults (-1 and empty output) are what a timed-out run returns.
struct TRun {
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end with stdout and stderr merged into one text. A run that is still going
// after `timeoutMs` is killed and reported as exit code -1 with no output. A crash also gives -1,
// so a test cannot mistake it for a real exit code.
TRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
         int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The kill is followed by a wait so the process is reaped before the QProcess goes out of
    // scope.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

// True when the tool is found on PATH.
bool Installed(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

// What an installation under /usr holds, relative to the root.
QStringList ExpectedFiles()
{
    // Paths are relative to the root so the same list checks the staging folder, the package
    // listing and the dpkg root. The seven fixed paths below plus the eight PNG sizes make fifteen
    // files in all.
    QStringList files{"usr/bin/ondarix",
                      "usr/share/applications/" + DesktopId() + ".desktop",
                      "usr/share/metainfo/" + DesktopId() + ".metainfo.xml",
                      "usr/share/man/man1/ondarix.1",
                      "usr/share/ondarix/languages/ondarix_ru.qm",
                      "usr/share/icons/hicolor/scalable/apps/ondarix.svg",
                      "usr/share/doc/Ondarix/LICENSE"};
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) files << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/ondarix.png").arg(size);
    return files;
}

// A key of a desktop file's main group ([Desktop Entry] comes first).
QString EntryValue(const QString& desktopFile, const char* key)
{
    // An unreadable file gives an empty value, the same as a missing key.
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray prefix = QByteArray(key) + '=';
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Reading stops at the first action group, so a key that appears only under [Desktop
        // Action ...] is never returned. Other groups are not skipped.
        if (line.startsWith("[Desktop Action")) break;
        // Only the text after the first "key=" is returned. For "Exec=ondarix %F" that is "ondarix
        // %F".
        if (line.startsWith(prefix)) return QString::fromUtf8(line.mid(prefix.size()));
    }
    return {};
}

} // namespace

TEST(InstalledProgram, InstallPutsEveryFileWhereTheDesktopLooksForItAndTheValidatorsPass)
{
    QTemporaryDir root;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // DESTDIR makes the install land under the temporary root, while the paths stay those of a
    // /usr prefix.
    env.insert(QStringLiteral("DESTDIR"), root.path());
    const TRun install = RunTool(QStringLiteral("cmake"), {"--install", ONDARIX_BUILD_DIR, "--prefix", "/usr"}, env);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    // The streamed file name says which of the fifteen paths is missing.
    for (const QString& file : ExpectedFiles()) EXPECT_TRUE(QFile::exists(root.filePath(file))) << file.toStdString();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Each size must be a square image of exactly that many pixels, with an alpha channel.
        const QImage icon(root.filePath(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/ondarix.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }

    const QString desktopFile = root.filePath("usr/share/applications/" + DesktopId() + ".desktop");
    EXPECT_EQ(EntryValue(desktopFile, "Exec"), QStringLiteral("ondarix %F"));
    EXPECT_EQ(EntryValue(desktopFile, "Icon"), QStringLiteral("ondarix"));
    EXPECT_EQ(EntryValue(desktopFile, "Actions"), QStringLiteral("Enqueue;"));
    // MimeType is a ';'-terminated list; SkipEmptyParts drops the empty piece after the last ';'.
    const QStringList types = EntryValue(desktopFile, "MimeType").split(u';', Qt::SkipEmptyParts);
    for (const char* type : {"audio/mpeg", "audio/flac", "video/mp4", "video/x-matroska", "audio/x-mpegurl", "audio/x-scpls", "application/xspf+xml"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;

    if (Installed("desktop-file-validate")) {
        const TRun check = RunTool(QStringLiteral("desktop-file-validate"), {desktopFile});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        // An exit code of 0 still allows warnings, so the output must be empty as well.
        EXPECT_TRUE(check.output.isEmpty()) << "no warnings either: " << check.output.toStdString();
    } else {
        // A missing validator fails the test instead of skipping it.
        ADD_FAILURE() << "desktop-file-validate is not installed (scripts/bootstrap test)";
    }
    if (Installed("appstreamcli")) {
        // --no-net keeps the metainfo check offline.
        const TRun check = RunTool(QStringLiteral("appstreamcli"), {"validate", "--no-net", root.filePath("usr/share/metainfo/" + DesktopId() + ".metainfo.xml")});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    } else {
        ADD_FAILURE() << "appstreamcli is not installed (scripts/bootstrap test)";
    }

    // The installed program runs from where it was put.
    const TRun version = RunTool(root.filePath(QStringLiteral("usr/bin/ondarix")), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The output must be exactly the name, the version text and one newline.
    EXPECT_EQ(version.output, QStringLiteral("Ondarix ") + ProgramVersion().Text() + u'\n');
}

// A running player listens on its socket; --help and --version never reach it.
TEST(InstalledProgram, HelpAndVersionPrintAndEndWithoutTouchingARunningPlayer)
{
    QTemporaryDir runtime;
    // The private runtime folder gives the test its own socket path, so a real player on the
    // machine is not involved.
    const TScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QDir().mkpath(QFileInfo(handover::SocketPath()).path());
    QLocalServer running;
    // The fake running player accepts connections but never reads them; any contact shows up as a
    // pending connection.
    ASSERT_TRUE(running.listen(handover::SocketPath())) << running.errorString().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With DISPLAY removed and xcb forced, the options have to answer without a display.
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const struct {
        const char* option;
        QString starts;
    } cases[] = {{"--version", QStringLiteral("Ondarix ") + ProgramVersion().Text()}, {"--help", QStringLiteral("Usage: ondarix")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // A 10 s limit per option.
        const TRun run = RunTool(QStringLiteral(ONDARIX_EXE), {QString::fromLatin1(c.option)}, env, 10000);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.startsWith(c.starts)) << run.output.toStdString();
        // The pause gives a connection attempt, if one was made, time to reach the server before
        // it is checked.
        QTest::qWait(200);
        EXPECT_FALSE(running.hasPendingConnections()) << "the running player was contacted";
    }
}

TEST(InstalledProgram, ThePackageDeclaresWhatThePlayerNeedsAndHoldsTheInstalledFiles)
{
    // The whole test is skipped if any one of the three packaging tools is missing.
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    QTemporaryDir out;
    // Packaging gets ten minutes, since it runs the whole install and dependency scan.
    const TRun pack = RunTool(QStringLiteral("cpack"), {"-G", "DEB", "--config", ONDARIX_BUILD_DIR "/CPackConfig.cmake", "-B", out.path()},
                          QProcessEnvironment::systemEnvironment(), 600000);
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    // Exactly one package must come out; its name starts with "ondarix_" and ends in ".deb".
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("ondarix_*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();
    const QString deb = out.filePath(debs.first());

    // The Depends field holds the libraries found by the scan plus the packages loaded only at run
    // time.
    const QString depends = RunTool(QStringLiteral("dpkg-deb"), {"-f", deb, "Depends"}).output;
    // What the program links (found by dpkg-shlibdeps) and what it loads at run time.
    for (const char* package : {"libqt6widgets6", "libqt6dbus6", "libgstreamer1.0-0", "libpulse0", "libtag1v5", "libmp3lame0", "gstreamer1.0-plugins-good",
                                "gstreamer1.0-plugins-bad", "gstreamer1.0-libav", "libmediainfo0v5", "fluid-soundfont-gm"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(package))) << package << " missing from: " << depends.toStdString();
    // dpkg-deb ends the field value with a newline, hence the trim.
    EXPECT_EQ(RunTool(QStringLiteral("dpkg-deb"), {"-f", deb, "Package"}).output.trimmed(), QStringLiteral("ondarix"));

    const QString contents = RunTool(QStringLiteral("dpkg-deb"), {"-c", deb}).output;
    // dpkg-deb -c lists each entry with a leading "./" after the columns, so "usr/bin/ondarix" is
    // matched as " ./usr/bin/ondarix".
    for (const QString& file : ExpectedFiles()) EXPECT_TRUE(contents.contains(QStringLiteral(" ./") + file)) << file.toStdString();

    // dpkg installs the package into a root of its own, with a database of its own (the
    // dependencies are this machine's, resolved below): the program runs from there, dpkg knows
    // every file, and removing the package leaves none of them.
    if (Installed("dpkg")) {
        // An empty dpkg database in a folder of its own: the info and updates folders plus empty
        // status and available files.
        QTemporaryDir target;
        const QString admin = target.filePath(QStringLiteral("var/lib/dpkg"));
        ASSERT_TRUE(QDir().mkpath(admin + QStringLiteral("/info")) && QDir().mkpath(admin + QStringLiteral("/updates")));
        for (const char* name : {"status", "available"}) {
            QFile file(admin + u'/' + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Every dpkg call below gets the same root and log, so it works on this database only.
        const QStringList inTarget{QStringLiteral("--root=") + target.path(), QStringLiteral("--log=") + target.filePath(QStringLiteral("dpkg.log"))};
        // --force-depends lets the install through even though the dependencies are not recorded
        // in the empty database.
        const TRun unpacked = RunTool(QStringLiteral("dpkg"), inTarget + QStringList{"--force-depends", "-i", deb}, QProcessEnvironment::systemEnvironment(), 120000);
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output.toStdString();
        EXPECT_TRUE(RunTool(QStringLiteral("dpkg"), inTarget + QStringList{"-s", "ondarix"}).output.contains(QStringLiteral("Status: install ok installed")));
        const QString listed = RunTool(QStringLiteral("dpkg"), inTarget + QStringList{"-L", "ondarix"}).output;
        for (const QString& file : ExpectedFiles()) {
            // dpkg -L prints absolute paths, one per line, so each expected file must appear as
            // "/" + path + newline.
            EXPECT_TRUE(listed.contains(u'/' + file + u'\n')) << file.toStdString();
            EXPECT_TRUE(QFileInfo::exists(target.filePath(file))) << file.toStdString();
        }
        const TRun version = RunTool(target.filePath(QStringLiteral("usr/bin/ondarix")), {"--version"});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.output, QStringLiteral("Ondarix ") + ProgramVersion().Text() + u'\n');
        const TRun removed = RunTool(QStringLiteral("dpkg"), inTarget + QStringList{"-r", "ondarix"}, QProcessEnvironment::systemEnvironment(), 120000);
        EXPECT_EQ(removed.exitCode, 0) << removed.output.toStdString();
        // After removal, none of the fifteen files may remain.
        for (const QString& file : ExpectedFiles()) EXPECT_FALSE(QFileInfo::exists(target.filePath(file))) << file.toStdString();
        // The program's own share folder must be gone too, not merely emptied.
        EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("usr/share/ondarix")))) << "the program's folder goes with it";
    }

    // Every dependency resolves against the Debian archive this machine knows (no download).
    if (Installed("apt-get") && !QDir(QStringLiteral("/var/lib/apt/lists")).entryList({QStringLiteral("*_Packages")}, QDir::Files).isEmpty()) {
        // -s only simulates. A "Conf ondarix" line means apt would get as far as configuring the
        // package with every dependency resolved.
        const TRun simulate = RunTool(QStringLiteral("apt-get"), {"-s", "-q", "install", deb});
        EXPECT_EQ(simulate.exitCode, 0) << simulate.output.toStdString();
        EXPECT_TRUE(simulate.output.contains(QStringLiteral("Conf ondarix"))) << simulate.output.toStdString();
    }
}
