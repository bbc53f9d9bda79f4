/*
 * Records PCM into an MP3 file by passing each chunk through TMp3Encoder and appending the
 * resulting bytes straight to the TFileOutput, reusing one buffer. Open or OpenNew must succeed
 * before WriteHead or Write. Any encode or append failure closes the file and ends the writer.
 * Finish flushes the encoder and closes the file, and any later call to Finish returns Ok.
 */
#include "platform/encoder/mp3_file_writer.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcMp3, "ondarix.recording")
}

TMp3FileWriter::TMp3FileWriter(const QString& path, TPcmFormat format, int bitRateKbps)
    : fPath(path), fFormat(format), fEncoder(int(format.rate), format.channels, bitRateKbps)
{
}

bool TMp3FileWriter::Open()
{
    if (!fEncoder.Valid()) return false;
    fBuffer.reserve(1 << 16);
    return fOutput.Create(fPath);
}

bool TMp3FileWriter::OpenNew(bool* taken)
{
    if (taken) *taken = false;
    if (!fEncoder.Valid()) return false;
    fBuffer.reserve(1 << 16);
    return fOutput.CreateNew(fPath, taken);
}

TWriteResult TMp3FileWriter::WriteHead(const void* data, std::size_t bytes)
{
    // The head is taken only while the file is still empty, so it lands at its very start.
    if (fEnded || !fOutput.IsOpen() || fOutput.Size() != 0) return TWriteResult::Failed;
    return fOutput.Append(data, bytes);
}

TWriteResult TMp3FileWriter::Write(const void* pcm, std::size_t bytes)
{
    if (fEnded || !fOutput.IsOpen()) return TWriteResult::Failed;
    fBuffer.clear();
    // Bytes become frames through the block size: 4096 bytes of 16-bit stereo (4 bytes a frame)
    // make 1024 frames, and a trailing partial frame is dropped.
    if (!fEncoder.Encode(static_cast<const std::int16_t*>(pcm), bytes / fFormat.BlockAlign(), fBuffer)) {
        fOutput.Close();
        fEnded = true;
        return TWriteResult::Failed;
    }
    const TWriteResult written = fOutput.Append(fBuffer.data(), fBuffer.size());
    if (written != TWriteResult::Ok) {
        fOutput.Close();
        fEnded = true;
    }
    return written;
}

TWriteResult TMp3FileWriter::Finish()
{
    // A second call, or one after a failed write, reports Ok without touching the file.
    if (fEnded) return TWriteResult::Ok;
    fEnded = true;
    if (!fOutput.IsOpen()) return TWriteResult::Failed;
    fBuffer.clear();
    TWriteResult result = fEncoder.Flush(fBuffer) ? fOutput.Append(fBuffer.data(), fBuffer.size()) : TWriteResult::Failed;
    if (result == TWriteResult::Failed) qCWarning(lcMp3).noquote() << "ending" << fPath << "failed";
    // A failed close only turns an Ok into Failed, so a DiskFull result is kept.
    if (!fOutput.Close() && result == TWriteResult::Ok) result = TWriteResult::Failed;
    return result;
}
