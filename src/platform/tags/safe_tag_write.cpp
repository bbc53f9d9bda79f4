/*
 * Rewrites a file's tags through an atomic copy-and-rename, with checks before and after the edit.
 * The file's identity is taken from stat before reading and is compared again after reading and
 * once the copy is checked, so a change by anyone else aborts the write. The edit must leave the
 * audio bytes as they were, and the copy must read back byte for byte, pass `check` and decode to
 * the original's frame count.
 */
#include "platform/tags/safe_tag_write.h"

#include "platform/store/atomic_file.h"
#include "platform/store/local_name.h"
#include "platform/tags/audio_span.h"
#include "platform/tags/decoded_length.h"
#include "platform/tags/local_file.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false so that a failure reads as one return statement; a null `error` is allowed.
bool Fail(QString* error, const QString& description)
{
    if (error) *error = description;
    return false;
}

struct TIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    // Any difference, including nanoseconds of the modification time, counts as a changed file.
    bool operator==(const TIdentity& o) const
    {
        return device == o.device && inode == o.inode && mode == o.mode && size == o.size && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<TIdentity> Identity(const QString& path)
{
    struct stat s {};
    // Anything but a regular file, or a failed stat, has no identity.
    if (::stat(LocalNameBytes(path).constData(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return TIdentity{s.st_dev, s.st_ino, s.st_mode, s.st_size, s.st_mtim};
}

std::optional<QByteArray> ReadWhole(const QString& path)
{
    QFile file;
    if (!OpenLocalFileForReading(file, path)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error gives nothing, so a partial read is never taken for the whole file.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

} // namespace

bool RewriteTagsSafely(const QString& path, const TTagEdit& edit, const TTagCheck& check, QString* error)
{
    const std::optional<TIdentity> before = Identity(path);
    if (!before) return Fail(error, QStringLiteral("the file is gone"));
    // Replacing a file goes through its folder, so the file's own permission is asked here: a
    // file made read-only stays as it is, also for the superuser, whom access() always lets write.
    if (::access(LocalNameBytes(path).constData(), W_OK) != 0 || !(before->mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return Fail(error, QStringLiteral("the file is read-only"));
    const std::optional<QByteArray> original = ReadWhole(path);
    // Comparing the identity again rejects a file that changed while it was being read.
    if (!original || Identity(path) != before) return Fail(error, QStringLiteral("the file cannot be read"));

    const std::optional<QByteArray> rewritten = edit(*original, error);
    // The edit has already set `error` itself.
    if (!rewritten) return false;
    const QByteArray audio = AudioBytes(*original);
    if (AudioBytes(*rewritten) != audio) return Fail(error, QStringLiteral("the new tags would change the audio"));
    // The original is decoded before anything is written; when it does not decode, the length
    // check on the copy is skipped.
    const std::optional<qint64> frames = DecodedAudioFrames(path);

    const auto checkCopy = [&](const QString& copyPath, QString* copyError) {
        if (ReadWhole(copyPath) != rewritten) return Fail(copyError, QStringLiteral("the copy does not read back as written"));
        if (!check(copyPath, copyError)) return false;
        if (frames && DecodedAudioFrames(copyPath) != frames)
            return Fail(copyError, QStringLiteral("the copy does not decode to the same length"));
        // Checked last, after the slow decode, so that a change made meanwhile is still caught.
        if (Identity(path) != before) return Fail(copyError, QStringLiteral("the file changed while its tags were written"));
        return true;
    };
    return WriteFileAtomically(path, *rewritten, error, checkCopy);
}
