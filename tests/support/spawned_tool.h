#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

// Command-line tools the tests run (ffmpeg, encoders, recorders), started with posix_spawn rather
// than QProcess: Qt starts its children in a way the thread sanitizer cannot follow, and after it
// the sanitizer no longer sees the test thread's locks and reports races on correctly locked data.
class TSpawnedTool {
public:
    TSpawnedTool() = default;
    TSpawnedTool(const TSpawnedTool&) = delete;
    TSpawnedTool& operator=(const TSpawnedTool&) = delete;
    ~TSpawnedTool() { Stop(SIGKILL, 5000); }

    // Starts the program found on PATH; its standard error goes to a file read by Errors().
    bool Start(const QString& program, const QStringList& arguments)
    {
        if (fPid > 0 || !fErrors.open()) return false;
        std::vector<QByteArray> texts{program.toLocal8Bit()};
        for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        const QByteArray errors = fErrors.fileName().toLocal8Bit();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.constData(), O_WRONLY | O_TRUNC, 0);
        const int failed = posix_spawnp(&fPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) fPid = -1;
        return !failed;
    }

    // Waits at most `ms` for the program to end; true when it ended with exit code 0. A program
    // still running afterwards is killed.
    bool Finish(int ms)
    {
        if (fPid <= 0) return false;
        using namespace std::chrono;
        const auto until = steady_clock::now() + milliseconds(ms);
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(fPid, &status, WNOHANG)) == 0 && steady_clock::now() < until)
            std::this_thread::sleep_for(milliseconds(10));
        fTimedOut = done == 0;
        if (fTimedOut) {
            kill(fPid, SIGKILL);
            waitpid(fPid, &status, 0);
        }
        fPid = -1;
        return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Asks a running program to end with `signal` and waits for it (at most `ms`); true when it
    // ended with exit code 0.
    bool Stop(int signal, int ms)
    {
        if (fPid <= 0) return false;
        kill(fPid, signal);
        return Finish(ms);
    }

    // Whether the last Finish or Stop had to kill the program because it did not end in time.
    bool TimedOut() const { return fTimedOut; }

    QByteArray Errors()
    {
        QFile file(fErrors.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs a program to its end; true when it succeeded within `ms`.
    static bool Run(const QString& program, const QStringList& arguments, int ms, QByteArray* errors = nullptr)
    {
        TSpawnedTool tool;
        const bool succeeded = tool.Start(program, arguments) && tool.Finish(ms);
        if (errors) *errors = tool.Errors();
        return succeeded;
    }

private:
    pid_t fPid = -1;
    bool fTimedOut = false;
    QTemporaryFile fErrors;
};
