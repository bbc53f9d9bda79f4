/*
 * Opens local names by their raw byte form with POSIX open, for QFile reading and for TagLib's
 * read-only file stream.
 */
#include "platform/tags/local_file.h"

#include "platform/store/local_name.h"

#include <fcntl.h>
#include <unistd.h>

bool OpenLocalFileForReading(QFile& file, const QString& name)
{
    const int fd = ::open(LocalNameBytes(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // QFile takes over the descriptor and closes it; when QFile refuses it, it is closed here
    // instead.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

TTagReadStream::TTagReadStream(const QString& name) : stream(LocalNameBytes(name).constData(), true) {}
