/*
 * Keeps one raw file descriptor, opened by Create or CreateNew and closed by Close or the
 * destructor. Append moves fSize forward only after a complete write and cuts the file back to
 * fSize after a failed one. Failures are sorted into a full disk or any other failure.
 */
#include "platform/encoder/file_output.h"

#include <QFile>
#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcOutput, "ondarix.recording")
}

TFileOutput::~TFileOutput() { Close(); }

bool TFileOutput::Create(const QString& path)
{
    Close();
    fPath = path;
    fSize = 0;
    // O_TRUNC empties an existing file; O_CLOEXEC keeps the descriptor from programs started
    // later.
    fFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fFd < 0) qCWarning(lcOutput).noquote() << "cannot create" << path << ":" << std::strerror(errno);
    return fFd >= 0;
}

bool TFileOutput::CreateNew(const QString& path, bool* taken)
{
    Close();
    fPath = path;
    fSize = 0;
    fFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // errno is saved before logging can change it. O_EXCL makes the check and the creation one
    // step, and an existing file is reported through `taken` rather than logged.
    const int error = errno;
    if (taken) *taken = fFd < 0 && error == EEXIST;
    if (fFd < 0 && error != EEXIST) qCWarning(lcOutput).noquote() << "cannot create" << path << ":" << std::strerror(error);
    return fFd >= 0;
}

TWriteResult TFileOutput::ResultOf(int error)
{
    // Quota and file-size limits count as a full disk too.
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? TWriteResult::DiskFull : TWriteResult::Failed;
}

TWriteResult TFileOutput::Append(const void* data, std::size_t bytes)
{
    if (fFd < 0) return TWriteResult::Failed;
    const auto* at = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < bytes) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fFd, at + done, bytes - done);
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        // A write that makes no progress without an error is a full disk as well.
        const int error = written < 0 ? errno : ENOSPC;
        // Example: with fSize 1000, a 4096-byte append that stops after 1500 bytes leaves the file
        // cut back to 1000 bytes and positioned there.
        qCWarning(lcOutput).noquote() << "writing" << fPath << "failed:" << std::strerror(error);
        // The part that fitted goes again, so the file ends where the last whole write ended.
        if (::ftruncate(fFd, off_t(fSize)) != 0 || ::lseek(fFd, off_t(fSize), SEEK_SET) < 0)
            qCWarning(lcOutput).noquote() << "cutting" << fPath << "back failed:" << std::strerror(errno);
        return ResultOf(error);
    }
    fSize += bytes;
    return TWriteResult::Ok;
}

TWriteResult TFileOutput::WriteAt(std::uint64_t offset, const void* data, std::size_t bytes)
{
    if (fFd < 0) return TWriteResult::Failed;
    const auto* at = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < bytes) {
        // pwrite leaves the file position alone, so later Appends still go to the end; fSize is
        // not changed.
        const ssize_t written = ::pwrite(fFd, at + done, bytes - done, off_t(offset + done));
        if (written > 0) {
            done += std::size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        const int error = written < 0 ? errno : ENOSPC;
        qCWarning(lcOutput).noquote() << "rewriting" << fPath << "failed:" << std::strerror(error);
        return ResultOf(error);
    }
    return TWriteResult::Ok;
}

// fdatasync flushes the data and the metadata needed to read it back.
bool TFileOutput::Sync() { return fFd >= 0 && ::fdatasync(fFd) == 0; }

bool TFileOutput::Close()
{
    if (fFd < 0) return true;
    const bool closed = ::close(fFd) == 0;
    if (!closed) qCWarning(lcOutput).noquote() << "closing" << fPath << "failed:" << std::strerror(errno);
    // The descriptor is given up even when close fails, so it is never closed twice.
    fFd = -1;
    return closed;
}
