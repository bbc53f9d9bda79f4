/*
 * Uses the self-pipe pattern over two socket pairs. The handler writes the signal number to both
 * pairs. A QSocketNotifier on the UI thread reads one pair and emits terminationRequested. A
 * watchdog thread blocked on the other pair starts a kDeadlineMs countdown at the first byte. The
 * destructor stops the watchdog through a mutex-guarded flag, the condition variable and a
 * shutdown of the write end, then closes all four descriptors. The pairs are globals because the
 * handler can reach nothing else.
 */
#include "app/termination_signals.h"

#include <QSocketNotifier>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The UI thread's end and the watchdog's end; the handler writes the number to both.
int gSignalPipe[2] = {-1, -1};
int gWatchdogPipe[2] = {-1, -1};

void OnSignal(int number)
{
    // Only async-signal-safe work here.
    const unsigned char byte = static_cast<unsigned char>(number);
    // Write results are ignored; the write ends are non-blocking, so a full buffer drops the byte
    // instead of stalling the handler. Only the low byte of the number is sent.
    [[maybe_unused]] ssize_t written = ::write(gSignalPipe[1], &byte, 1);
    written = ::write(gWatchdogPipe[1], &byte, 1);
}

void SetDispositions(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : kSignals) sigaction(number, &action, nullptr);
}

void ClosePair(int (&pair)[2])
{
    for (int& fd : pair) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent)
{
    // On failure fNotifier stays null, which turns the destructor and RestoreDefaults into no-ops
    // and leaves the signals with their default dispositions.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gWatchdogPipe) != 0) {
        ClosePair(gSignalPipe);
        return;
    }
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    ::fcntl(gWatchdogPipe[1], F_SETFL, O_NONBLOCK);
    fNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        if (::read(gSignalPipe[0], &byte, 1) == 1) emit terminationRequested(byte);
    });
    fWatchdog = std::thread(&TTerminationSignals::Watch, this);
    // Handlers are installed last, so a signal always finds both pairs open and the watchdog
    // running.
    SetDispositions(OnSignal);
}

TTerminationSignals::~TTerminationSignals()
{
    if (!fNotifier) return;
    // Dispositions go back to default before the descriptors close, so no handler writes into a
    // closed or reused descriptor.
    SetDispositions(SIG_DFL);
    {
        std::lock_guard lock(fMutex);
        fStop = true;
    }
    fStopped.notify_all();
    // Wakes the watchdog if it still waits for a first signal.
    ::shutdown(gWatchdogPipe[1], SHUT_WR);
    fWatchdog.join();
    ClosePair(gSignalPipe);
    ClosePair(gWatchdogPipe);
}

void TTerminationSignals::RestoreDefaults()
{
    if (!fNotifier) return;
    SetDispositions(SIG_DFL);
    unsigned char byte = 0;
    ::fcntl(gSignalPipe[0], F_SETFL, O_NONBLOCK);
    // Re-raising under the default disposition ends the process with the signal that was received.
    if (::read(gSignalPipe[0], &byte, 1) == 1) ::raise(byte);
}

void TTerminationSignals::Watch()
{
    unsigned char byte = 0;
    if (::read(gWatchdogPipe[0], &byte, 1) != 1) return; // stopped before any request
    std::unique_lock lock(fMutex);
    // The predicate form returns true as soon as fStop is set, even when it was set before the
    // wait began; it returns false only after the full kDeadlineMs (1800 ms) passes without it.
    if (fStopped.wait_for(lock, std::chrono::milliseconds(kDeadlineMs), [this] { return fStop; })) return;
    static constexpr char kMessage[] = "ondarix.main: the orderly close did not finish in time; ending now\n";
    // _exit ends the process without running destructors or atexit handlers, with status 0.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(0);
}
