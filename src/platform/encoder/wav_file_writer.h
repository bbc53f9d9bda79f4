#pragma once

#include "platform/audio/pcm_format.h"
#include "platform/encoder/file_output.h"
#include "platform/encoder/recording_file.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// A recording into WAV: the 44-byte header of integer PCM, then the samples as they come. The
// header's sizes are brought up to date after every second of sound (the sound first made
// durable), so a file cut by a crash or a power loss is valid up to its last second. The format
// counts in 32 bits: a recording that would pass that limit goes on in "<name>_2.wav",
// "<name>_3.wav", ... each of them a complete file.
class TWavFileWriter : public IRecordingFile {
public:
    // The most sound one file can hold: its RIFF size (36 + data) must fit 32 bits.
    static constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;
    static constexpr std::size_t kHeaderBytes = 44;

    TWavFileWriter(const QString& path, TPcmFormat format, std::uint64_t maxDataBytes = kMaxDataBytes);

    // Creates the first file and writes its header with both sizes 0 (they are set after the
    // first second).
    bool Open();
    TWriteResult Write(const void* pcm, std::size_t bytes) override;
    TWriteResult Finish() override;

    // Every file of the recording, first to last.
    const QStringList& Files() const { return fFiles; }
    // The name of the `number`th file of a recording (2 and up).
    static QString ContinuationName(const QString& path, int number);
    // The header of a file holding `dataBytes` bytes of sound.
    static QByteArray Header(TPcmFormat format, std::uint32_t dataBytes);

private:
    bool StartFile();
    TWriteResult RewriteHeader();
    TWriteResult EndAfter(TWriteResult failure);

    QString fPath;
    TPcmFormat fFormat;
    std::uint64_t fMaxDataBytes;
    TFileOutput fOutput;
    QStringList fFiles;
    std::uint64_t fDataBytes = 0;   // in the current file
    std::uint64_t fSinceHeader = 0; // written since the sizes were last brought up to date
    bool fEnded = false;
};
