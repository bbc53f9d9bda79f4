#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs of its own (mounting needs root; Valid() is false where it is not permitted),
// which Fill() fills to the last byte so that any further write fails with "no space left".
class TFullTmpfs {
public:
    explicit TFullTmpfs(const char* size = "4m")
    {
        if (!fDir.isValid()) return;
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        fMounted = ::mount("tmpfs", QFile::encodeName(fDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TFullTmpfs()
    {
        if (fMounted) ::umount2(QFile::encodeName(fDir.path()).constData(), MNT_DETACH);
    }
    TFullTmpfs(const TFullTmpfs&) = delete;
    TFullTmpfs& operator=(const TFullTmpfs&) = delete;

    bool Valid() const { return fMounted; }
    QString Path() const { return fDir.path(); }

    // Writes a filler file until the file system refuses even one more byte; true when it did.
    bool Fill() const
    {
        const QByteArray name = QFile::encodeName(fDir.filePath(QStringLiteral(".filler")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool full = false;
        for (const size_t chunk : {size_t(1) << 16, size_t(4096), size_t(1)}) {
            const QByteArray block(qsizetype(chunk), 'f');
            ssize_t written = 0;
            while ((written = ::write(fd, block.constData(), chunk)) > 0) {}
            full = written < 0 && errno == ENOSPC;
            if (!full) break;
        }
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir fDir;
    bool fMounted = false;
};
