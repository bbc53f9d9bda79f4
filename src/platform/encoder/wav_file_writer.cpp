/*
 * Writes PCM into a chain of WAV files. StartFile creates each file with a placeholder header,
 * Write appends samples and counts them, and RewriteHeader overwrites the 44 bytes at offset 0
 * with the current sizes. When a file holds fMaxDataBytes, it is sealed and a numbered
 * continuation takes over, so fFiles grows one name at a time. fEnded marks the writer done after
 * Finish or a failure; after that Write fails and Finish returns Ok.
 */
#include "platform/encoder/wav_file_writer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>
#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcWav, "ondarix.recording")

void Put16(QByteArray& b, int at, std::uint16_t v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, std::uint32_t v) { qToLittleEndian(v, b.data() + at); }
} // namespace

// The limit is cut to kMaxDataBytes, rounded down to whole frames and kept at one frame or more.
// With 4-byte frames, 1001 gives 1000 and 2 gives 4; a block size of 0 counts as 1.
TWavFileWriter::TWavFileWriter(const QString& path, TPcmFormat format, std::uint64_t maxDataBytes)
    : fPath(path), fFormat(format),
      fMaxDataBytes(std::max<std::uint64_t>(std::min(maxDataBytes, kMaxDataBytes) / std::max<std::uint16_t>(format.BlockAlign(), 1) *
                                                std::max<std::uint16_t>(format.BlockAlign(), 1),
                                            std::max<std::uint16_t>(format.BlockAlign(), 1)))
{
}

QByteArray TWavFileWriter::Header(TPcmFormat format, std::uint32_t dataBytes)
{
    // This follows the standard PCM WAV layout: the RIFF size at 4, a 16-byte fmt chunk with
    // format tag 1 and 16 bits a sample, then the data size at 40.
    QByteArray h(int(kHeaderBytes), '\0');
    std::copy_n("RIFF", 4, h.data());
    // The RIFF size counts everything after its own field, which is the 36 header bytes past it
    // plus the sound.
    Put32(h, 4, dataBytes + 36);
    std::copy_n("WAVEfmt ", 8, h.data() + 8);
    Put32(h, 16, 16);
    Put16(h, 20, 1);
    Put16(h, 22, format.channels);
    Put32(h, 24, format.rate);
    Put32(h, 28, format.BytesPerSecond());
    Put16(h, 32, format.BlockAlign());
    Put16(h, 34, 16);
    std::copy_n("data", 4, h.data() + 36);
    Put32(h, 40, dataBytes);
    return h;
}

QString TWavFileWriter::ContinuationName(const QString& path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // Example: ("rec.wav", 2) gives "rec_2.wav", and ("rec", 3) gives "rec_3".
    return path.left(path.size() - suffix.size()) + QStringLiteral("_%1").arg(number) + suffix;
}

bool TWavFileWriter::Open() { return fFormat.Valid() && StartFile(); }

bool TWavFileWriter::StartFile()
{
    // The first file keeps the given name; when one file already exists, the next one is number 2.
    const QString path = fFiles.isEmpty() ? fPath : ContinuationName(fPath, int(fFiles.size()) + 1);
    if (!fOutput.Create(path)) return false;
    fDataBytes = 0;
    fSinceHeader = 0;
    // Both sizes 0 until the first second is in: the file says it is being written.
    QByteArray header = Header(fFormat, 0);
    // Header put 0 + 36 at the RIFF size, and this clears it to 0 as well.
    Put32(header, 4, 0);
    if (fOutput.Append(header.constData(), std::size_t(header.size())) != TWriteResult::Ok) {
        // A file without even its header is of no use to anyone.
        fOutput.Close();
        QFile::remove(path);
        return false;
    }
    fFiles << path;
    if (fFiles.size() > 1) qCInfo(lcWav).noquote() << "the recording goes on in" << path;
    return true;
}

TWriteResult TWavFileWriter::RewriteHeader()
{
    // fDataBytes never passes fMaxDataBytes, which is at most kMaxDataBytes, so the 32-bit cast
    // loses nothing.
    const QByteArray header = Header(fFormat, std::uint32_t(fDataBytes));
    return fOutput.WriteAt(0, header.constData(), std::size_t(header.size()));
}

TWriteResult TWavFileWriter::EndAfter(TWriteResult failure)
{
    // What made it to the disk keeps sizes that tell its length.
    RewriteHeader();
    fOutput.Close();
    fEnded = true;
    return failure;
}

TWriteResult TWavFileWriter::Write(const void* pcm, std::size_t bytes)
{
    if (fEnded || !fOutput.IsOpen()) return TWriteResult::Failed;
    const auto* at = static_cast<const char*>(pcm);
    while (bytes > 0) {
        // A full file is sealed with its final sizes and closed before the next one starts; a
        // continuation that cannot be started is reported as a full disk.
        if (fDataBytes == fMaxDataBytes) {
            const TWriteResult ended = RewriteHeader();
            fOutput.Close();
            if (ended != TWriteResult::Ok) {
                fEnded = true;
                return ended;
            }
            if (!StartFile()) {
                fEnded = true;
                return TWriteResult::DiskFull;
            }
        }
        // Example: with a limit of 1000, 900 bytes already in the file and 300 to write, 100 go
        // here, the file is sealed on the next pass and 200 go into the continuation.
        const std::size_t chunk = std::size_t(std::min<std::uint64_t>(bytes, fMaxDataBytes - fDataBytes));
        if (const TWriteResult written = fOutput.Append(at, chunk); written != TWriteResult::Ok) return EndAfter(written);
        fDataBytes += chunk;
        fSinceHeader += chunk;
        at += chunk;
        bytes -= chunk;
        // The counter restarts at 0 and drops any bytes past the second, so the sizes are
        // refreshed about once a second of sound.
        if (fSinceHeader >= fFormat.BytesPerSecond()) {
            fSinceHeader = 0;
            // The sound first, then the sizes that count it: a power loss in between leaves
            // sizes that are short, never sizes that promise what is not there.
            if (!fOutput.Sync()) qCWarning(lcWav).noquote() << "syncing" << fOutput.Path() << "failed";
            if (const TWriteResult header = RewriteHeader(); header != TWriteResult::Ok) return EndAfter(header);
        }
    }
    return TWriteResult::Ok;
}

TWriteResult TWavFileWriter::Finish()
{
    if (fEnded) return TWriteResult::Ok;
    fEnded = true;
    if (!fOutput.IsOpen()) return TWriteResult::Failed;
    const TWriteResult header = RewriteHeader();
    const bool closed = fOutput.Close();
    // A header failure takes precedence over a close failure, and a failed close on its own gives
    // Failed.
    return header != TWriteResult::Ok ? header : closed ? TWriteResult::Ok : TWriteResult::Failed;
}
