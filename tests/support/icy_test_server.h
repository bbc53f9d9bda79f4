#pragma once

#include <QByteArray>
#include <QFile>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A small HTTP/ICY server on 127.0.0.1 for the network tests. Each connection gets the answer of
// the current mode. Every loop is bounded: a connection lives at most 20 s (or as long as
// SetConnectionSeconds says, for the benchmarks).
class TIcyTestServer {
public:
    // OggHttp: an Icecast-style HTTP answer without ICY metadata, for an Ogg body. File: the body
    // as a file with its length, answering byte ranges; FileWithoutRanges ignores them;
    // FileOnce answers only the first connection. MetadataWithLength: an HTTP answer with a
    // length and ICY metadata. DelayedStream: the Stream answer after SetAnswerDelay's wait.
    // CloseMidStream ends the connection after the burst (or SetEndAfter's bytes);
    // ResetMidStream resets it there.
    enum class TMode {
        Stream, StallAfterBurst, NeverAnswer, Garbage, EndlessHeader, RedirectLoop, CloseMidStream, BadMetadata, OggHttp,
        File, FileWithoutRanges, FileOnce, MetadataWithLength, DelayedStream, ResetMidStream
    };

    explicit TIcyTestServer(QByteArray body) : fBody(std::move(body))
    {
        fListen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(fListen, reinterpret_cast<sockaddr*>(&address), &size);
        fPort = ntohs(address.sin_port);
        listen(fListen, 8);
        fAcceptor = std::thread([this] { Accept(); });
    }
    ~TIcyTestServer()
    {
        fStop = true;
        fAcceptor.join();
        for (std::thread& t : fConnections) t.join();
        close(fListen);
    }

    int Port() const { return fPort; }
    QString Url(const char* path = "/live") const { return QStringLiteral("http://127.0.0.1:%1%2").arg(fPort).arg(QLatin1String(path)); }
    void SetMode(TMode mode) { fMode = mode; }
    void SetAnswerDelay(int ms) { fAnswerDelayMs = ms; }
    void SetEndAfter(qsizetype bytes) { fEndAfter = bytes; }
    void SetConnectionSeconds(int seconds) { fConnectionSeconds = seconds; }
    void SetTitle(const QByteArray& title)
    {
        std::lock_guard lock(fMutex);
        fTitle = title;
        fTitleSent = false;
    }
    // Whether a metadata block with the title last set has gone out.
    bool TitleSent() const { return fTitleSent; }
    // The bytes of the body sent before the first metadata block with the title last set: the
    // new title's audio begins there.
    qsizetype TitleSentAt() const { return fTitleSentAt; }
    // The bytes of the body the last connection was sent.
    qsizetype BodySent() const { return fBodySent; }
    int Connections() const { return fConnectionCount; }
    // The head of the last request received.
    QByteArray LastRequest()
    {
        std::lock_guard lock(fMutex);
        return fLastRequest;
    }

    static constexpr int kMetaInt = 4096;

private:
    void Accept()
    {
        while (!fStop) {
            pollfd p{fListen, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const int fd = accept(fListen, nullptr, nullptr);
            if (fd < 0) continue;
            ++fConnectionCount;
            fConnections.emplace_back([this, fd] { Serve(fd); });
        }
    }

    bool Send(int fd, const QByteArray& bytes)
    {
        return send(fd, bytes.constData(), std::size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    QByteArray MetaBlock(qsizetype sent)
    {
        QByteArray text;
        {
            std::lock_guard lock(fMutex);
            text = "StreamTitle='" + fTitle + "';";
            if (!fTitleSent) fTitleSentAt = sent;
        }
        fTitleSent = true;
        const int blocks = int((text.size() + 15) / 16);
        text.resize(blocks * 16, '\0');
        return char(blocks) + text;
    }

    void Serve(int fd)
    {
        using namespace std::chrono;
        const auto until = steady_clock::now() + seconds(fConnectionSeconds);
        const QByteArray request = ReadRequest(fd, until);
        {
            std::lock_guard lock(fMutex);
            fLastRequest = request;
        }
        const TMode mode = fMode;
        switch (fConnectionCount > 1 && mode == TMode::FileOnce ? TMode::NeverAnswer : mode) {
        case TMode::FileOnce:
        case TMode::File:
        case TMode::FileWithoutRanges: ServeFile(fd, mode == TMode::File ? RangeStart(request) : -1, until); break;
        case TMode::NeverAnswer:
            while (!fStop && steady_clock::now() < until) std::this_thread::sleep_for(milliseconds(20));
            break;
        case TMode::Garbage: Send(fd, QByteArray("\x01\x02garbage\xff\r\n\r\n")); break;
        case TMode::EndlessHeader:
            Send(fd, "HTTP/1.0 200 OK\r\n");
            for (int i = 0; i < 2000 && !fStop && Send(fd, "X-Filler: " + QByteArray(100, 'x') + "\r\n"); ++i) {}
            break;
        case TMode::RedirectLoop: Send(fd, "HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n"); break;
        case TMode::DelayedStream: {
            const auto answer = steady_clock::now() + milliseconds(fAnswerDelayMs);
            while (!fStop && steady_clock::now() < answer) std::this_thread::sleep_for(milliseconds(10));
            ServeStream(fd, TMode::Stream, until);
            break;
        }
        default: ServeStream(fd, mode, until); break;
        }
        close(fd);
    }

    // The request's head, as far as it came before the deadline (at most 4 KiB).
    QByteArray ReadRequest(int fd, std::chrono::steady_clock::time_point until)
    {
        QByteArray request;
        char buffer[4096];
        while (!request.contains("\r\n\r\n") && request.size() < 4096 && !fStop && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, n);
        }
        return request;
    }

    // The first byte of a "Range: bytes=N-" request, or -1 for the whole file.
    static qsizetype RangeStart(const QByteArray& request)
    {
        for (const QByteArray& line : request.split('\n')) {
            if (!line.toLower().startsWith("range: bytes=")) continue;
            bool ok = false;
            const qsizetype start = line.mid(13).split('-').value(0).trimmed().toLongLong(&ok);
            return ok ? start : -1;
        }
        return -1;
    }

    void ServeFile(int fd, qsizetype start, std::chrono::steady_clock::time_point until)
    {
        const qsizetype size = fBody.size();
        QByteArray head;
        if (start < 0) {
            head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(size);
        } else if (start < size) {
            head = "HTTP/1.1 206 Partial Content\r\nContent-Length: " + QByteArray::number(size - start) + "\r\nContent-Range: bytes " +
                   QByteArray::number(start) + "-" + QByteArray::number(size - 1) + "/" + QByteArray::number(size);
        } else {
            Send(fd, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        if (fMode == TMode::File) head += "\r\nAccept-Ranges: bytes";
        if (!Send(fd, head + "\r\nConnection: close\r\n\r\n")) return;
        // Sends without blocking, so a reader that went quiet cannot hold the server past its bounds.
        for (qsizetype at = std::max<qsizetype>(start, 0); at < size && !fStop && std::chrono::steady_clock::now() < until;) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = send(fd, fBody.constData() + at, std::size_t(std::min<qsizetype>(size - at, 65536)), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return;
            at += n;
        }
    }

    void ServeStream(int fd, TMode mode, std::chrono::steady_clock::time_point until)
    {
        using namespace std::chrono;
        const bool icy = mode != TMode::OggHttp;
        if (mode == TMode::MetadataWithLength) {
            Send(fd, "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(fBody.size()) + "\r\nicy-metaint:" +
                         QByteArray::number(kMetaInt) + "\r\n\r\n");
        } else if (icy) {
            Send(fd, QByteArray("ICY 200 OK\r\nicy-name:Radio One\r\nicy-genre:Jazz\r\nicy-br:128\r\nicy-metaint:") +
                         QByteArray::number(kMetaInt) + "\r\n\r\n");
        } else {
            Send(fd, "HTTP/1.0 200 OK\r\nContent-Type: application/ogg\r\nicy-name:Radio Ogg\r\nicy-genre:Folk\r\n\r\n");
        }
        // A burst of two seconds, then the stream's own pace (16000 bytes a second).
        const qsizetype burst = 32000;
        qsizetype sent = 0;
        const auto started = steady_clock::now();
        for (int block = 0; !fStop && steady_clock::now() < until && sent < fBody.size(); ++block) {
            if (mode == TMode::CloseMidStream && sent >= fEndAfter) return;
            if (mode == TMode::ResetMidStream && sent >= fEndAfter) {
                const linger reset{1, 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                return;
            }
            if (mode == TMode::StallAfterBurst && sent >= burst) {
                std::this_thread::sleep_for(milliseconds(20));
                continue;
            }
            const auto due = started + milliseconds((sent - burst) * 1000 / 16000);
            if (sent >= burst && steady_clock::now() < due) {
                std::this_thread::sleep_for(milliseconds(5));
                continue;
            }
            QByteArray out = fBody.mid(sent, kMetaInt);
            sent += out.size();
            if (mode == TMode::BadMetadata) {
                out += block % 2 ? QByteArray("\xff", 1) + QByteArray("StreamTitle='\xc3\x28\xa0\xa1';").leftJustified(4080, '\0')
                                 : QByteArray("\x02StreamTitle='\xfe\xff';\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 33);
            } else if (icy) {
                out += MetaBlock(sent);
            }
            if (!Send(fd, out)) return;
            fBodySent = sent;
        }
    }

    QByteArray fBody;
    int fListen = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::atomic<TMode> fMode{TMode::Stream};
    std::atomic<int> fConnectionCount{0};
    std::atomic<int> fAnswerDelayMs{1500};
    std::atomic<bool> fTitleSent{false};
    std::atomic<qsizetype> fTitleSentAt{0};
    std::atomic<qsizetype> fBodySent{0};
    std::atomic<qsizetype> fEndAfter{32000};
    std::atomic<int> fConnectionSeconds{20};
    std::mutex fMutex;
    QByteArray fTitle = "Artist - First";
    QByteArray fLastRequest;
    std::thread fAcceptor;
    std::vector<std::thread> fConnections; // the acceptor thread only, until joined
};
