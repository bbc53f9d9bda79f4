#pragma once

#include "platform/audio/pcm_format.h"
#include "platform/encoder/file_output.h"
#include "platform/encoder/mp3_encoder.h"
#include "platform/encoder/recording_file.h"

#include <QString>
#include <vector>

// A recording into an MP3 file at a constant bit rate. The frames are written as the encoder
// gives them; as each stands alone, a file cut by a crash or a full disk plays up to the cut.
class TMp3FileWriter : public IRecordingFile {
public:
    TMp3FileWriter(const QString& path, TPcmFormat format, int bitRateKbps);

    // Sets up the encoder and creates the file; false when either fails.
    bool Open();
    // As Open, but only when no file of that name exists; `taken` tells that one did.
    bool OpenNew(bool* taken);
    // Bytes that go before the first frame (a tag), written straight after opening.
    TWriteResult WriteHead(const void* data, std::size_t bytes);
    const QString& Path() const { return fPath; }
    TWriteResult Write(const void* pcm, std::size_t bytes) override;
    TWriteResult Finish() override;

private:
    QString fPath;
    TPcmFormat fFormat;
    TMp3Encoder fEncoder;
    TFileOutput fOutput;
    std::vector<unsigned char> fBuffer; // reused for every chunk
    bool fEnded = false;
};
