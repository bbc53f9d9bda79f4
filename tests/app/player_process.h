#pragma once

#include "support/temp_env.h"
#include "support/virtual_display.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

// The real program under a virtual display of its own, with a private runtime and data folder:
// started, found and driven from outside with xdotool, and seen with import.

struct TGeometry {
    QString window;
    QRect rect;
};

class PlayerProcess : public testing::Test {
protected:
    // `screen`: the virtual display's size ("WxH").
    explicit PlayerProcess(const QString& screen = QStringLiteral("1280x800"))
        : fRuntime("XDG_RUNTIME_DIR", fRuntimeDir.path().toLocal8Bit()), fDisplay(screen)
    {
    }

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "import"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        if (!fDisplay.Valid()) GTEST_SKIP() << "no virtual display";
    }

    void TearDown() override
    {
        if (fPlayer) {
            fPlayer->terminate();
            EXPECT_TRUE(fPlayer->waitForFinished(10000));
        }
        if (fWindowManager) {
            fWindowManager->terminate();
            fWindowManager->waitForFinished(5000);
        }
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), fDisplay.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    QByteArray Run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, arguments);
        process.waitForFinished(15000);
        return process.readAllStandardOutput();
    }

    // The log is forwarded to the test's, or kept for StopPlayer() with SeparateChannels.
    void StartPlayer(const QStringList& arguments, QProcess::ProcessChannelMode log = QProcess::ForwardedErrorChannel)
    {
        fPlayer = std::make_unique<QProcess>();
        fPlayer->setProcessEnvironment(Environment());
        fPlayer->setProcessChannelMode(log);
        fPlayer->start(QStringLiteral(ONDARIX_EXE), arguments);
        ASSERT_TRUE(fPlayer->waitForStarted());
    }

    // Starts the player with one argument of raw bytes: QProcess would pass QStrings through
    // UTF-8 and lose what is not. The shell turns the octal escapes back into the bytes.
    static QStringList RawArgument(const QByteArray& bytes)
    {
        QString escaped;
        for (const char c : bytes) escaped += (uchar(c) < 0x80 && c != '\\') ? QString(QLatin1Char(c)) : QStringLiteral("\\0%1").arg(uchar(c), 3, 8, QLatin1Char('0'));
        return {"-c", "exec \"$0\" \"$(printf %b \"$1\")\"", QStringLiteral(ONDARIX_EXE), escaped};
    }
    void StartPlayerWithRawName(const QByteArray& name)
    {
        fPlayer = std::make_unique<QProcess>();
        fPlayer->setProcessEnvironment(Environment());
        fPlayer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fPlayer->start(QStringLiteral("/bin/sh"), RawArgument(name));
        ASSERT_TRUE(fPlayer->waitForStarted());
    }

    // Asks the player to end as the session does (SIGTERM); true when it ended within 10 s. One
    // that does not is killed. Returns its log when it was kept.
    bool StopPlayer(QByteArray* log = nullptr)
    {
        fPlayer->terminate();
        const bool ended = fPlayer->waitForFinished(10000);
        if (!ended) {
            fPlayer->kill();
            fPlayer->waitForFinished(5000);
        }
        if (log) *log = fPlayer->readAllStandardError();
        fPlayer.reset();
        return ended;
    }

    // The parts of an OpenGL driver the running player has mapped (Mesa's, with libLLVM, are some
    // 50 MiB); none when it never made a context.
    QByteArrayList MappedGlDrivers() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(fPlayer->processId()));
        QByteArrayList mapped;
        if (!maps.open(QIODevice::ReadOnly)) return {"(no map of the process)"};
        const QByteArray all = maps.readAll();
        for (const char* driver : {"_dri.so", "libLLVM", "libGLX_mesa", "libEGL_mesa"})
            if (all.contains(driver)) mapped << driver;
        return mapped;
    }

    TGeometry Window() const
    {
        const QString id = QString::fromLatin1(Run("xdotool", {"search", "--sync", "--onlyvisible", "--class", "ondarix"})).section(u'\n', 0, 0);
        // xwininfo, not xdotool: under a window manager xdotool adds the frame to the position.
        const QString info = QString::fromLatin1(Run("xwininfo", {"-id", id}));
        const auto field = [&](const char* name) {
            return QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)")).match(info).captured(1).toInt();
        };
        return {id, QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))};
    }

    // The window once `holds` is true of its client rectangle (asked every 100 ms, at most `ms`),
    // or as it was last seen.
    template <class THolds>
    TGeometry WindowWhen(THolds holds, int ms) const
    {
        TGeometry window;
        WaitUntil([&] { return holds((window = Window()).rect); }, ms, 100);
        return window;
    }

    // The window once it has kept its place and size for 300 ms (at most 10 s).
    TGeometry SettledWindow(TGeometry window) const
    {
        QElapsedTimer waited;
        waited.start();
        for (QRect previous; previous != window.rect && waited.elapsed() < 10000;) {
            previous = window.rect;
            QTest::qWait(300);
            window = Window();
        }
        return window;
    }

    // The window manager's frame around a client window: its _NET_FRAME_EXTENTS, or none.
    QMargins FrameExtents(const QString& window) const
    {
        const QString text = QString::fromLatin1(Run("xprop", {"-id", window, "_NET_FRAME_EXTENTS"}));
        const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(text);
        if (!match.hasMatch()) return {};
        return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt()};
    }

    // Openbox on the display; true once it manages windows.
    bool StartWindowManager()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) return false;
        fWindowManager = std::make_unique<QProcess>();
        fWindowManager->setProcessEnvironment(Environment());
        fWindowManager->start(QStringLiteral("openbox"), {"--sm-disable"});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Drags what the drag source is given (file names or URLs; "--text" and a text) from the
    // top left of the screen onto the middle of the window; the action the window chose.
    QByteArray Drag(const QStringList& dragged, const TGeometry& window) const
    {
        QProcess source;
        source.setProcessEnvironment(Environment());
        source.start(QStringLiteral(DRAG_SOURCE), dragged);
        if (!source.waitForStarted()) return {};
        if (Run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "drag source"}).isEmpty()) return {};
        const QPoint target = window.rect.center();
        const QString x = QString::number(target.x()), y = QString::number(target.y());
        Run("xdotool", {"mousemove", "50", "50", "mousedown", "1", "sleep", "0.3", "mousemove", "70", "70", "sleep", "0.3",
                        "mousemove", QString::number(target.x() - 20), QString::number(target.y() - 20), "sleep", "0.3",
                        "mousemove", x, y, "sleep", "0.5", "mouseup", "1"});
        if (!source.waitForFinished(10000)) return {};
        return source.readAllStandardOutput().trimmed();
    }

    QImage Screen() const { return QImage::fromData(Run("import", {"-display", fDisplay.Name(), "-window", "root", "png:-"})); }

    void Key(const TGeometry& window, const char* key) const
    {
        // Without a window manager a window takes the keyboard when it is clicked.
        Run("xdotool", {"mousemove", "--window", window.window, "40", "40", "click", "1"});
        QTest::qWait(200);
        Run("xdotool", {"key", "--window", window.window, QString::fromLatin1(key)});
    }

    // The message over the main window (the smallest other window named "Ondarix"), waited for
    // up to 3 s; empty when none shows.
    QString MessageWindow(const TGeometry& main) const
    {
        for (int attempt = 0; attempt < 30; ++attempt) {
            QString box;
            int smallest = INT_MAX;
            for (const QString& id : QString::fromLatin1(Run("xdotool", {"search", "--onlyvisible", "--name", "^Ondarix$"})).split(u'\n', Qt::SkipEmptyParts)) {
                if (id == main.window) continue;
                const QString info = QString::fromLatin1(Run("xwininfo", {"-id", id}));
                const auto field = [&](const char* name) {
                    return QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(\\d+)")).match(info).captured(1).toInt();
                };
                const int area = field("Width") * field("Height");
                if (area > 0 && area < smallest) {
                    smallest = area;
                    box = id;
                }
            }
            if (!box.isEmpty()) return box;
            QTest::qWait(100);
        }
        return {};
    }

    QTemporaryDir fRuntimeDir;
    TScopedEnv fRuntime;
    TTempDataHome fHome;
    TVirtualDisplay fDisplay;
    std::unique_ptr<QProcess> fPlayer;
    std::unique_ptr<QProcess> fWindowManager;
};
