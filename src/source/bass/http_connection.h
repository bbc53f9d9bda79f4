#pragma once

#include "source/bass/http_address.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// One HTTP GET of a stream, answered by an HTTP or an ICY (Shoutcast) server, with redirects
// followed. Hostile servers are bounded: the answer's head may be 16 KiB at most, five redirects
// are followed, and everything up to the first body byte happens before the deadline.
class THttpConnection {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxHeadBytes = 16384;
    static constexpr int kMaxRedirects = 5;
    enum : int { kEnd = 0, kFailed = -1, kNothingYet = -2 };

    // Null with `error` (an error number of the library) when no stream could be had.
    static std::unique_ptr<THttpConnection> Open(const std::string& address, const std::string& agent,
                                                 TClock::time_point deadline, int& error);
    ~THttpConnection();
    THttpConnection(const THttpConnection&) = delete;
    THttpConnection& operator=(const THttpConnection&) = delete;

    // Body bytes, kEnd when the server closed, kFailed, or kNothingYet after `waitMs`.
    int Receive(char* buffer, int length, int waitMs);

    bool IsIcy() const { return fStatusLine.rfind("ICY", 0) == 0; }
    // The status line first, then each header line as sent.
    const std::vector<std::string>& HeadLines() const { return fHeadLines; }
    // The value of the last header of that name (any letter case), trimmed; empty when absent.
    std::string Header(const std::string& name) const;
    // Where the answer came from, after the redirects.
    const THttpAddress& Address() const { return fAddress; }

private:
    THttpConnection(int socket, THttpAddress address) : fSocket(socket), fAddress(std::move(address)) {}
    // An error number of the library, or 0 with the head read.
    int ReadHead(TClock::time_point deadline);

    int fSocket;
    THttpAddress fAddress;
    std::string fStatusLine;
    std::vector<std::string> fHeadLines;
    std::string fBodyStart; // body bytes that came with the head
};
