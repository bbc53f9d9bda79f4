/*
 * Replaces a file through an exclusively created temporary in the same folder and a rename, and
 * recognises those temporaries by name. TTemporary owns the temporary's descriptor and name: its
 * destructor closes and deletes whatever it still holds, so every early return in
 * WriteFileAtomically removes the temporary, while a successful RenameTo clears the name and
 * leaves the file in place. Describe turns the errno of the failing step into the text handed back
 * through `error`.
 */
#include "platform/store/atomic_file.h"
#include "platform/store/local_name.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSuffixLength = 6;
constexpr char kSuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString Suffix()
{
    QString suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(kSuffixCharacters[QRandomGenerator::global()->bounded(int(sizeof(kSuffixCharacters) - 1))]);
    return suffix;
}

QString Describe(const char* step, int number) { return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(number))); }

// Writes everything, resuming after interruptions and short writes.
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        // An interrupted write wrote nothing, so the same write is simply tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes would loop forever; it counts as a failure, with EIO set so
            // Describe has an error to report.
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

class TTemporary {
public:
    ~TTemporary()
    {
        if (fFd >= 0) ::close(fFd);
        // The name is empty after a successful rename or when Create never succeeded, so the real
        // file is never unlinked here.
        if (!fName.isEmpty()) ::unlink(fName.constData());
    }

    // Creates "<path>.XXXXXX" exclusively.
    bool Create(const QString& path)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = LocalNameBytes(path + u'.' + Suffix());
            // O_EXCL fails on an existing name, so two writers never share a temporary; EEXIST
            // just draws a new suffix, up to 100 times. The 0666 mode is reduced by the umask.
            fFd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fFd >= 0) {
                fName = name;
                return true;
            }
            // Any other error, such as a missing folder or no permission, ends at once with errno
            // left for fail().
            if (errno != EEXIST) return false;
        }
        return false;
    }

    int Fd() const { return fFd; }
    QString Path() const { return LocalNameFromBytes(fName); }

    // Closes the file, reporting a failure of the close itself (a delayed write error).
    bool Close()
    {
        const int fd = fFd;
        // The descriptor is forgotten before closing, so the destructor never closes it a second
        // time, even when this close fails.
        fFd = -1;
        return ::close(fd) == 0;
    }

    // Renames over `path`; from then on the temporary is the file.
    bool RenameTo(const QByteArray& path)
    {
        if (::rename(fName.constData(), path.constData()) != 0) return false;
        fName.clear();
        return true;
    }

private:
    int fFd = -1;
    QByteArray fName;
};

void SyncFolder(const QByteArray& path)
{
    // The rename is durable only once the folder is on disk; the new file is in place whether
    // or not this succeeds, so its failure changes nothing the caller could act on.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, const TTemporaryCheck& check)
{
    const QByteArray target = LocalNameBytes(path);
    const auto fail = [&](const char* step) {
        if (error) *error = Describe(step, errno);
        return false;
    };
    TTemporary temporary;
    if (!temporary.Create(path)) return fail("cannot create a temporary file");
    struct stat old {};
    // Only the permission bits of an existing regular file are copied; a new file keeps the mode
    // it was created with.
    if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(temporary.Fd(), old.st_mode & 07777);
    if (!WriteAll(temporary.Fd(), bytes)) return fail("cannot write");
    // The data reaches the disk before the rename, so after a crash the name never points at a
    // file whose contents were lost.
    if (::fsync(temporary.Fd()) != 0) return fail("cannot flush to disk");
    if (!temporary.Close()) return fail("cannot close");
    // The check sees the closed file; on a false answer it has filled `error` itself, and the
    // destructor deletes the temporary.
    if (check && !check(temporary.Path(), error)) return false;
    if (!temporary.RenameTo(target)) return fail("cannot replace the file");
    // absolutePath gives the folder of the target, also for a relative `path`.
    SyncFolder(LocalNameBytes(QFileInfo(path).absolutePath()));
    return true;
}

bool IsAtomicTemporaryOf(const QString& fileName, const QString& targetName)
{
    // Example: for "playlist" (8 characters) only a 15-character name such as "playlist.Ab3xQ9"
    // can match.
    if (fileName.size() != targetName.size() + 1 + kSuffixLength || !fileName.startsWith(targetName) || fileName[targetName.size()] != u'.')
        return false;
    for (qsizetype i = targetName.size() + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName[i].unicode();
        // Characters above 0x7F are refused before the cast to char, and a zero is refused because
        // strchr would find the string's terminating null.
        if (c == 0 || c > 0x7F || !std::strchr(kSuffixCharacters, char(c))) return false;
    }
    return true;
}
