#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The hand-over between a second start of the program and the running instance runs over a
// per-user local socket. Frames: one kind byte, a 32-bit big-endian length, that many bytes of
// the name as the file system spells it (UTF-8, or raw bytes where it is not). Every frame is answered with one acknowledgement byte once the receiver has handled
// it, which keeps names in order across processes.
namespace handover {

inline constexpr char kActivate = 'A';
inline constexpr char kName = 'N';
// A name that joins the playlist without starting anything.
inline constexpr char kEnqueue = 'Q';
inline constexpr char kAck = 'K';
// A longer frame is refused: it cannot be a path, and the reader must not grow without bound.
inline constexpr std::uint32_t kMaxPayload = 1u << 20;

struct TFrame {
    char kind = 0;
    QString text;
};

QByteArray EncodeFrame(char kind, const QString& text);

// Takes one complete frame off the front of `buffer`; nothing while the frame is incomplete.
// Sets `broken` on a frame that can never be valid (unknown kind, oversized).
std::optional<TFrame> TakeFrame(QByteArray& buffer, bool& broken);

// The socket of the running instance and the lock that orders starts and hand-overs.
// Under $XDG_RUNTIME_DIR/ondarix when that is set, else a private folder in the temp folder.
// The socket is "instance" there unless that name is held by something other than a socket
// (a file or folder nobody may delete): then the first free or socket name of "instance.1",
// "instance.2", ..., the same for every start.
QString PreferredSocketPath();
QString SocketPath();
QString LockPath();

} // namespace handover
