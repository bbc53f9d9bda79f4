/*
 * Builds and parses the hand-over frames and works out the per-user folder, socket and lock paths.
 * EncodeFrame puts a five-byte header (kind, big-endian length) before the name's bytes; TakeFrame
 * reads that header back off a receive buffer and takes a frame away only once all of its bytes
 * are there. The three path functions share InstanceFolder, which creates the folder on every
 * call.
 */
#include "platform/instance/handover_protocol.h"

#include "platform/store/local_name.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace handover {

QByteArray EncodeFrame(char kind, const QString& text)
{
    const QByteArray bytes = LocalNameBytes(text);
    QByteArray frame(5, Qt::Uninitialized);
    frame[0] = kind;
    // The length counts the bytes LocalNameBytes produced, not the characters of `text`.
    qToBigEndian<quint32>(quint32(bytes.size()), frame.data() + 1);
    return frame + bytes;
}

std::optional<TFrame> TakeFrame(QByteArray& buffer, bool& broken)
{
    broken = false;
    // Fewer than five bytes cannot hold the header yet; the buffer is left as it is until more
    // arrives.
    if (buffer.size() < 5) return std::nullopt;
    const char kind = buffer[0];
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + 1);
    // The header is judged before the payload is there, so an unknown kind or an oversized length
    // is refused at once instead of the buffer waiting for it.
    if ((kind != kActivate && kind != kName && kind != kEnqueue) || length > kMaxPayload) {
        broken = true;
        return std::nullopt;
    }
    // Example: eight bytes buffered with a length of 10 leaves 3 < 10, so nothing is taken and the
    // buffer stays whole.
    if (quint32(buffer.size() - 5) < length) return std::nullopt;
    TFrame frame{kind, LocalNameFromBytes(QByteArrayView(buffer.constData() + 5, qsizetype(length)))};
    // Only this frame is removed, so the start of a following frame stays for the next call.
    buffer.remove(0, 5 + qsizetype(length));
    return frame;
}

static QString InstanceFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty()
        ? QFile::decodeName(runtime) + QStringLiteral("/ondarix")
        : QDir::tempPath() + QStringLiteral("/ondarix-") + QString::number(getuid());
    // Access is limited to the owner (0700), and only when the folder exists.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString PreferredSocketPath() { return InstanceFolder() + QStringLiteral("/instance"); }

QString SocketPath()
{
    const QString preferred = PreferredSocketPath();
    constexpr int kAlternatives = 16;
    for (int n = 0; n <= kAlternatives; ++n) {
        const QString path = n == 0 ? preferred : preferred + u'.' + QString::number(n);
        struct stat status {};
        // A free name (lstat fails) or an existing socket is taken; anything else moves on to the
        // next suffix, and when all 16 are held the preferred path is returned.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISSOCK(status.st_mode)) return path;
    }
    return preferred;
}
QString LockPath() { return InstanceFolder() + QStringLiteral("/instance.lock"); }

} // namespace handover
