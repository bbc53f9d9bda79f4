#pragma once

#include "support/spawned_tool.h"
#include "support/temp_env.h"

#include <QTemporaryDir>
#include <QThread>

// A PulseAudio daemon of the test's own, with the null sink "test_sink", that the test stops and
// starts again while the player uses it. PULSE_SERVER points at it while the object lives, also
// while it is stopped (then nothing answers there).
class TPrivateSoundServer {
public:
    TPrivateSoundServer() : fServer("PULSE_SERVER", "unix:" + fDir.path().toLocal8Bit() + "/pulse/native") {}
    ~TPrivateSoundServer() { Stop(); }
    TPrivateSoundServer(const TPrivateSoundServer&) = delete;
    TPrivateSoundServer& operator=(const TPrivateSoundServer&) = delete;

    // The sink is there before the server answers.
    bool Start()
    {
        const TScopedEnv runtime("XDG_RUNTIME_DIR", fDir.path().toLocal8Bit());
        TSpawnedTool::Run(QStringLiteral("pulseaudio"), {"--daemonize=yes", "--exit-idle-time=-1", "-n", "--load=module-null-sink sink_name=test_sink",
                                                         "--load=module-native-protocol-unix", "--log-target=stderr"}, 10000);
        return WaitUntilAnswering(true);
    }

    bool Stop()
    {
        const TScopedEnv runtime("XDG_RUNTIME_DIR", fDir.path().toLocal8Bit());
        TSpawnedTool::Run(QStringLiteral("pulseaudio"), {"--kill"}, 5000);
        return WaitUntilAnswering(false);
    }

private:
    static bool WaitUntilAnswering(bool answering)
    {
        for (int i = 0; i < 100; ++i) {
            if (TSpawnedTool::Run(QStringLiteral("pactl"), {"info"}, 5000) == answering) return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir fDir;
    TScopedEnv fServer;
};
