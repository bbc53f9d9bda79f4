/*
 * Records one stream to disk in two independent ways under one recursive lock. The raw way appends
 * the downloaded bytes to a TFileOutput; the re-encoded way feeds decoded samples to a
 * TMp3FileWriter. Each start asks FInfo for the stream's current info, creates a fresh file
 * through CreateNamed and writes StreamRecordingTag's ID3v2 tag before any audio; a file whose tag
 * fails is removed again. A write that fails while data passes stops that recording, and EndedBy
 * stores the failure until TakeWriteFailure reads it. A split stops the running recording and
 * starts it again in the same folder, where FInfo now yields the new title and with it a new file
 * name.
 */
#include "source/stream_recorder.h"

#include "platform/encoder/mp3_file_writer.h"
#include "platform/store/safe_file_name.h"
#include "platform/tags/id3_tags.h"
#include "platform/texts/text_helpers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcStreamRecord, "ondarix.recording.stream")

constexpr int kBitRates[] = {32, 64, 96, 128, 160, 192, 256, 320};
// Numbers a taken name may get, "[0001]" to "[9999]".
constexpr int kLastNumber = 9999;
const QString kNumberSample = QStringLiteral("[0000]");
} // namespace

QByteArray StreamRecordingTag(const TStreamRecordingInfo& info, bool reencoded)
{
    TID3v2Fields fields;
    fields.encoded = QStringLiteral("Ondarix");
    fields.url = info.address;
    // The comment holds only the address, or the address and the station on two lines when a
    // station name is known.
    fields.comment = info.station.isEmpty() ? info.address : info.address + QStringLiteral("\r\n") + info.station;
    if (!reencoded) {
        fields.genre = info.genre;
    } else if (!info.albumLine.isEmpty()) {
        fields.genre = TextAfter(info.albumLine, QStringLiteral("- "));
        fields.album = TextBefore(info.albumLine, QStringLiteral(" -"));
    }
    if (!info.title.isEmpty()) {
        fields.title = TextAfter(info.title, QStringLiteral("- "));
        fields.artist = TextBefore(info.title, QStringLiteral(" -"));
    } else {
        // Without a title line, a raw recording is titled with the station, even an empty one. A
        // re-encoded one uses the station when there is one and otherwise the WMA title.
        fields.title = !info.station.isEmpty() || !reencoded ? info.station : info.wmaTitle;
    }
    if (reencoded) fields.year = info.date;
    return RenderID3v2Tag(fields);
}

TStreamRecorder::TStreamRecorder(TInfoSource info) : FInfo(std::move(info)) {}

TStreamRecorder::~TStreamRecorder()
{
    StopWriting();
    StopDSPWriting();
}

// Quality 3, the default, gives 128; −1 or 8 give 0, which StartDSPWriting passes on to the
// encoder.
int TStreamRecorder::BitRateOfQuality(int quality) { return quality >= 0 && quality <= 7 ? kBitRates[quality] : 0; }

void TStreamRecorder::SetQuality(int AQuality)
{
    std::lock_guard lock(FWriteLock);
    FQuality = AQuality;
}

// Adds a trailing slash so that names can be appended: "/music/rec" becomes "/music/rec/".
QString TStreamRecorder::Folder(const QString& APath) const { return APath.endsWith(u'/') ? APath : APath + u'/'; }

bool TStreamRecorder::CreateNamed(const QString& folder, const QString& extension, const TStreamRecordingInfo& info,
                                  const std::function<bool(const QString& path, bool* taken)>& create) const
{
    // Reserves room for "[0000]", the dot and the extension, so that every numbered name stays
    // within the folder's limit: "mp3" reserves 10 bytes.
    const int room = MaxNameBytes(folder) - int(kNumberSample.size() + 1 + extension.toUtf8().size());
    QString base = SafeFileName(info.title, room);
    if (base.isEmpty()) base = QStringLiteral("Track-") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Tries the bare name first, then "[0001]" upwards. A taken name moves on to the next number,
    // and any other failure ends the search: with "Song.mp3" present, the file becomes
    // "Song[0001].mp3".
    for (int number = 0; number <= kLastNumber; ++number) {
        const QString numbered = number == 0 ? QString() : QStringLiteral("[%1]").arg(number, 4, 10, QLatin1Char('0'));
        bool taken = false;
        if (create(folder + base + numbered + u'.' + extension, &taken)) return true;
        if (!taken) return false;
    }
    qCWarning(lcStreamRecord).noquote() << "every numbered name of" << base << "is taken in" << folder;
    return false;
}

HResult TStreamRecorder::StartWriting(const QString& APath, const QString& extension)
{
    if (APath.isNull()) return hr::E_POINTER;
    std::lock_guard lock(FWriteLock);
    // A new raw recording replaces a running one; the recursive lock lets StopWriting lock again.
    StopWriting();
    const QString folder = Folder(APath);
    // The folder is kept even when the check below fails, so that a split can start again in it.
    FCurrentWritePath = folder;
    if (!QDir(folder).exists()) return hr::E_FAIL;
    const TStreamRecordingInfo info = FInfo();
    const QString type = extension.isEmpty() || extension == u"zzz" ? QStringLiteral("mp3") : extension;
    if (!CreateNamed(folder, type, info, [this](const QString& path, bool* taken) { return FFileStream.CreateNew(path, taken); }))
        return hr::E_FAIL;
    const QByteArray tag = StreamRecordingTag(info, false);
    FTagWrite = FFileStream.Append(tag.constData(), std::size_t(tag.size()));
    if (FTagWrite != TWriteResult::Ok) {
        FFileStream.Close();
        // A file whose tag could not be written is deleted, so a failed start leaves no empty
        // file.
        QFile::remove(FFileStream.Path());
        return hr::E_FAIL;
    }
    FRawExtension = type;
    FWritingFileName = FFileStream.Path();
    qCInfo(lcStreamRecord).noquote() << "recording" << info.address << "into" << FWritingFileName;
    return hr::S_OK;
}

HResult TStreamRecorder::StopWriting()
{
    std::lock_guard lock(FWriteLock);
    if (FFileStream.IsOpen()) {
        // A failed close is only logged; the call still answers S_OK.
        if (!FFileStream.Close()) qCWarning(lcStreamRecord).noquote() << "closing" << FFileStream.Path() << "failed";
        FWritingFileName.clear();
    }
    return hr::S_OK;
}

HResult TStreamRecorder::StartDSPWriting(const QString& APath, const TStreamSampleFormat& format)
{
    if (APath.isNull()) return hr::E_POINTER;
    std::lock_guard lock(FWriteLock);
    if (FDSPFileStream) StopDSPWriting();
    // Only 16-bit samples or 32-bit float samples are taken; any other size fails before a file is
    // made.
    if (format.bytesPerSample != 2 && !(format.isFloat && format.bytesPerSample == 4)) return hr::E_FAIL;
    const QString folder = Folder(APath);
    FCurrentWritePath = folder;
    if (!QDir(folder).exists()) return hr::E_FAIL;
    const TPcmFormat pcm{std::uint32_t(std::max(format.rate, 0)), std::uint16_t(std::clamp(format.channels, 0, 2))};
    const int bitRate = BitRateOfQuality(FQuality);
    const TStreamRecordingInfo info = FInfo();
    std::unique_ptr<TMp3FileWriter> writer;
    const bool created = CreateNamed(folder, QStringLiteral("mp3"), info, [&](const QString& path, bool* taken) {
        // Each candidate name gets a fresh writer that replaces the previous one, so on success
        // `writer` is the one whose file was opened.
        writer = std::make_unique<TMp3FileWriter>(path, pcm, bitRate);
        return writer->OpenNew(taken);
    });
    // The encoder refuses the stream's format or the quality, or the folder takes no file.
    if (!created) return hr::E_FAIL;
    const QByteArray tag = StreamRecordingTag(info, true);
    FTagWrite = writer->WriteHead(tag.constData(), std::size_t(tag.size()));
    if (FTagWrite != TWriteResult::Ok) {
        // Nothing of it was written: the empty file goes again.
        const QString path = writer->Path();
        writer.reset();
        QFile::remove(path);
        return hr::E_FAIL;
    }
    FFormat = format;
    FWritingFileName = writer->Path();
    FDSPFileStream = std::move(writer);
    qCInfo(lcStreamRecord).noquote() << "recording" << info.address << "at" << bitRate << "kbit/s into" << FWritingFileName;
    return hr::S_OK;
}

HResult TStreamRecorder::StopDSPWriting()
{
    std::lock_guard lock(FWriteLock);
    // Answers E_FAIL when nothing runs; otherwise the writer is destroyed and the name cleared
    // even when Finish failed.
    if (!FDSPFileStream) return hr::E_FAIL;
    const TWriteResult ended = FDSPFileStream->Finish();
    FDSPFileStream.reset();
    FWritingFileName.clear();
    return ended == TWriteResult::Ok ? hr::S_OK : hr::E_FAIL;
}

bool TStreamRecorder::IsWriting()
{
    std::lock_guard lock(FWriteLock);
    return FFileStream.IsOpen();
}

bool TStreamRecorder::IsDSPWriting()
{
    std::lock_guard lock(FWriteLock);
    return FDSPFileStream != nullptr;
}

QString TStreamRecorder::WritingFileName()
{
    std::lock_guard lock(FWriteLock);
    return FWritingFileName;
}

void TStreamRecorder::Downloaded(const void* data, std::size_t bytes)
{
    std::lock_guard lock(FWriteLock);
    if (!FFileStream.IsOpen() || bytes == 0) return;
    // What is written stays; the recording ends at the first write that does not fit.
    if (const TWriteResult written = FFileStream.Append(data, bytes); written != TWriteResult::Ok) {
        const QString path = FFileStream.Path();
        StopWriting();
        EndedBy(written, path);
    }
}

void TStreamRecorder::Decoded(const void* data, std::size_t bytes)
{
    std::lock_guard lock(FWriteLock);
    if (!FDSPFileStream || bytes == 0) return;
    const void* pcm = data;
    std::size_t pcmBytes = bytes;
    if (FFormat.isFloat) {
        // The encoder takes 16-bit samples; an MP3 or AAC stream decodes to float.
        const auto* samples = static_cast<const float*>(data);
        // Each whole float becomes one 16-bit sample, and a trailing partial float is dropped. The
        // buffer is kept between calls and only resized.
        FConverted.resize(bytes / sizeof(float));
        for (std::size_t i = 0; i < FConverted.size(); ++i)
            FConverted[i] = std::int16_t(std::lrint(std::clamp(samples[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
        pcm = FConverted.data();
        pcmBytes = FConverted.size() * sizeof(std::int16_t);
    }
    if (const TWriteResult written = FDSPFileStream->Write(pcm, pcmBytes); written != TWriteResult::Ok) {
        const QString path = FDSPFileStream->Path();
        StopDSPWriting();
        EndedBy(written, path);
    }
}

void TStreamRecorder::TitleChanged(bool split)
{
    if (!split) return;
    std::lock_guard lock(FWriteLock);
    // Only one recording moves to a new file: the raw one when it runs, and the re-encoded one
    // only when no raw recording runs.
    if (FFileStream.IsOpen()) {
        StopWriting();
        // A restart that fails leaves no recording running and reports the failure through
        // EndedBy.
        if (hr::Failed(StartWriting(FCurrentWritePath, FRawExtension))) EndedBy(FTagWrite, FCurrentWritePath);
    } else if (FDSPFileStream) {
        StopDSPWriting();
        if (hr::Failed(StartDSPWriting(FCurrentWritePath, FFormat))) EndedBy(FTagWrite, FCurrentWritePath);
    }
}

void TStreamRecorder::EndedBy(TWriteResult failure, const QString& path)
{
    // A start that failed before its tag names no write: the folder or the file could not be made.
    if (failure == TWriteResult::Ok) failure = TWriteResult::Failed;
    qCWarning(lcStreamRecord).noquote() << "the recording in" << path << "ends:" << (failure == TWriteResult::DiskFull ? "the disk is full" : "it cannot be written");
    FWriteFailure = failure;
}

TWriteResult TStreamRecorder::TakeWriteFailure()
{
    std::lock_guard lock(FWriteLock);
    // Reads and resets the failure in one step under the lock, so each failure is reported once.
    return std::exchange(FWriteFailure, TWriteResult::Ok);
}
