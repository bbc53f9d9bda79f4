/*
 * Fetches a stream over a non-blocking socket: Open parses the address, connects, sends a GET and
 * reads the answer's head, starting over at the Location target on a 3xx status, all under one
 * deadline. ReadHead splits the head into lines and keeps any body bytes that came with it, which
 * Receive hands out before reading the socket again. The connection owns its socket and closes it
 * when destroyed.
 */
#include "source/bass/http_connection.h"

#include "source/bass/bass_api.h"
#include "source/bass/http_address.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int MillisLeft(THttpConnection::TClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - THttpConnection::TClock::now()).count();
    // Never negative, so a passed deadline makes poll return at once, and capped so the count fits
    // an int.
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

std::string Trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A connected socket, or -1 with `error` set.
int Connect(const THttpAddress& address, THttpConnection::TClock::time_point deadline, int& error)
{
    // AF_UNSPEC lets the name resolve to IPv4 and IPv6 addresses, tried in the order returned.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found) != 0) {
        error = bass::kErrorNoNet;
        return -1;
    }
    // Stays no-connection unless some attempt's wait ran out, which marks the failure a time-out.
    error = bass::kErrorNoNet;
    int connected = -1;
    for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
        // Non-blocking so the connect can be bounded by the deadline; the socket stays
        // non-blocking, which is why each later send and recv polls first.
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            connected = fd;
            break;
        }
        if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = poll(&p, 1, MillisLeft(deadline));
            int status = 0;
            socklen_t size = sizeof status;
            if (ready == 0) {
                error = bass::kErrorTimeout;
            } else if (ready > 0 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &size) == 0 && status == 0) {
                connected = fd;
                break;
            }
        }
        close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

bool SendAll(int fd, const std::string& text, THttpConnection::TClock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, MillisLeft(deadline)) <= 0) return false;
        // MSG_NOSIGNAL turns a peer that closed into a failed send instead of a SIGPIPE.
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

} // namespace

THttpConnection::~THttpConnection() { close(fSocket); }

std::unique_ptr<THttpConnection> THttpConnection::Open(const std::string& text, const std::string& agent,
                                                       TClock::time_point deadline, int& error)
{
    std::optional<THttpAddress> address = THttpAddress::Parse(text);
    if (!address) {
        error = bass::kErrorIllegalParam;
        return nullptr;
    }
    for (int redirects = 0;; ++redirects) {
        const int fd = Connect(*address, deadline, error);
        if (fd < 0) return nullptr;
        // Owns fd from here, so each return below, and each redirect's next round, closes it.
        std::unique_ptr<THttpConnection> connection(new THttpConnection(fd, *address));
        const std::string host = address->host.find(':') != std::string::npos ? "[" + address->host + "]" : address->host;
        // HTTP/1.0 with Connection: close makes the server end the body by closing, with no
        // chunked coding; Icy-MetaData: 1 asks an ICY server to interleave metadata.
        const std::string request = "GET " + address->path + " HTTP/1.0\r\nHost: " + host + ":" + std::to_string(address->port) +
                                    "\r\nUser-Agent: " + agent + "\r\nAccept: */*\r\nIcy-MetaData: 1\r\nConnection: close\r\n\r\n";
        if (!SendAll(fd, request, deadline)) {
            error = MillisLeft(deadline) == 0 ? bass::kErrorTimeout : bass::kErrorNoNet;
            return nullptr;
        }
        error = connection->ReadHead(deadline);
        if (error != bass::kOk) return nullptr;
        // "HTTP/1.1 302 Found": the code is the second word.
        const std::size_t space = connection->fStatusLine.find(' ');
        // "ICY 200 OK" gives 200; a status line with nothing numeric gives 0 and fails below.
        const int status = space == std::string::npos ? 0 : std::atoi(connection->fStatusLine.c_str() + space + 1);
        if (status >= 300 && status < 400) {
            std::optional<THttpAddress> next = address->Resolve(connection->Header("location"));
            // With the limit of five, rounds 0 to 4 follow their redirect and a redirect in round
            // 5 fails; a missing Location header resolves to nothing and fails too.
            if (!next || redirects + 1 > kMaxRedirects) {
                error = bass::kErrorProtocol;
                return nullptr;
            }
            address = next;
            continue;
        }
        if (status != 200) {
            error = bass::kErrorFileOpen;
            return nullptr;
        }
        return connection;
    }
}

int THttpConnection::ReadHead(TClock::time_point deadline)
{
    std::string head;
    char buffer[2048];
    std::size_t end = std::string::npos;
    std::size_t separator = 0;
    while (end == std::string::npos) {
        // Checked before each read, so the head stops within one buffer past the limit.
        if (head.size() > kMaxHeadBytes) return bass::kErrorProtocol;
        pollfd p{fSocket, POLLIN, 0};
        const int ready = poll(&p, 1, MillisLeft(deadline));
        if (ready == 0) return bass::kErrorTimeout;
        if (ready < 0) return bass::kErrorNoNet;
        const ssize_t n = recv(fSocket, buffer, sizeof buffer, 0);
        if (n <= 0) return n == 0 ? bass::kErrorProtocol : bass::kErrorNoNet;
        head.append(buffer, std::size_t(n));
        // Servers ending lines with a bare LF are accepted; the earliest blank line found wins.
        for (const char* mark : {"\r\n\r\n", "\n\n"}) {
            const std::size_t at = head.find(mark);
            if (at != std::string::npos && at < end) {
                end = at;
                separator = std::strlen(mark);
            }
        }
    }
    // Bytes past the blank line are body, kept for Receive.
    fBodyStart = head.substr(end + separator);
    head.resize(end);
    std::size_t from = 0;
    // The <= makes even an empty head yield one line, so front() below always has a line to read.
    while (from <= head.size()) {
        std::size_t to = head.find('\n', from);
        if (to == std::string::npos) to = head.size();
        std::string line = head.substr(from, to - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        fHeadLines.push_back(line);
        from = to + 1;
    }
    fStatusLine = fHeadLines.front();
    const bool http = fStatusLine.rfind("HTTP/", 0) == 0 || fStatusLine.rfind("ICY ", 0) == 0;
    return http && fStatusLine.find(' ') != std::string::npos ? bass::kOk : bass::kErrorProtocol;
}

std::string THttpConnection::Header(const std::string& name) const
{
    std::string value;
    for (std::size_t i = 1; i < fHeadLines.size(); ++i) {
        const std::string& line = fHeadLines[i];
        const std::size_t colon = line.find(':');
        // The colon must sit right after a name of the same length, so "content" never matches
        // "Content-Type".
        if (colon != name.size()) continue;
        if (std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            value = Trim(line.substr(colon + 1));
    }
    return value;
}

int THttpConnection::Receive(char* buffer, int length, int waitMs)
{
    // Body bytes read with the head are served first, without polling, and such a call returns
    // only them even when more wait in the socket.
    if (!fBodyStart.empty()) {
        const int n = int(std::min<std::size_t>(std::size_t(length), fBodyStart.size()));
        std::memcpy(buffer, fBodyStart.data(), std::size_t(n));
        fBodyStart.erase(0, std::size_t(n));
        return n;
    }
    pollfd p{fSocket, POLLIN, 0};
    const int ready = poll(&p, 1, waitMs);
    if (ready == 0) return kNothingYet;
    // An interrupted wait is no failure; the caller just asks again.
    if (ready < 0) return errno == EINTR ? kNothingYet : kFailed;
    const ssize_t n = recv(fSocket, buffer, std::size_t(length), 0);
    if (n == 0) return kEnd;
    // EAGAIN can still follow a readiness report, so it too means try again.
    if (n < 0) return errno == EAGAIN || errno == EINTR ? kNothingYet : kFailed;
    return int(n);
}
