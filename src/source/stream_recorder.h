#pragma once

#include "platform/encoder/file_output.h"
#include "platform/graph/result_codes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TMp3FileWriter;

// What a recording's tag and file name are made of, read from the stream as each file begins.
struct TStreamRecordingInfo {
    QString address;   // the opened address
    QString station;   // the station's name (icy-name)
    QString genre;     // the station's genre (icy-genre)
    QString wmaTitle;  // the title tag of a WMA stream
    QString title;     // the running title line, "Artist - Title"
    QString albumLine; // "Album - Genre" from Ogg comments
    QString date;
};

// The decoded samples a re-encoded recording takes.
struct TStreamSampleFormat {
    int rate = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool isFloat = false;
};

// Records the running stream of one source filter: raw (the downloaded bytes as they came, for
// MP3 and AAC) and re-encoded (the decoded samples as constant-bit-rate MP3), each into a file
// of its own that begins with an ID3v2 tag of the station and the title. A file is named after
// the title (SafeFileName; "Track-yyyymmdd" without one), "[0001]" ... before the extension
// when the name is taken, and is only ever created new. With splitting on, a new title closes
// the file and goes on in one named after it, so each title's bytes are in their own file.
//
// Threads: start and stop on the UI thread; Downloaded and TitleChanged on the library's
// download or decode thread; Decoded on the pin's streaming thread. FWriteLock (re-entrant, as a
// split stops and starts from inside the title's callback) guards everything below it.
class TStreamRecorder {
public:
    using TInfoSource = std::function<TStreamRecordingInfo()>;

    explicit TStreamRecorder(TInfoSource info);
    ~TStreamRecorder();
    TStreamRecorder(const TStreamRecorder&) = delete;
    TStreamRecorder& operator=(const TStreamRecorder&) = delete;

    // E_FAIL when the folder does not exist or no file can be made; `extension` is the
    // stream's file type ("mp3", "aac").
    HResult StartWriting(const QString& APath, const QString& extension);
    HResult StopWriting();
    // E_FAIL also for 8-bit samples and for a quality the encoder cannot take.
    HResult StartDSPWriting(const QString& APath, const TStreamSampleFormat& format);
    // E_FAIL when no re-encoded recording runs or its last frames could not be written.
    HResult StopDSPWriting();
    // 0 ... 7: 32, 64, 96, 128, 160, 192, 256, 320 kbit/s.
    void SetQuality(int AQuality);

    bool IsWriting();
    bool IsDSPWriting();
    QString WritingFileName();

    // The stream's raw bytes and its decoded samples as they pass.
    void Downloaded(const void* data, std::size_t bytes);
    void Decoded(const void* data, std::size_t bytes);
    // The title changed: with `split` the running recording goes on in a new file.
    void TitleChanged(bool split);
    // How the last recording that ended by itself failed (a write, or a split's new file),
    // Ok when none did since the last call; taking it clears it.
    TWriteResult TakeWriteFailure();

    // kbit/s of a quality; 0 outside 0 ... 7.
    static int BitRateOfQuality(int quality);

private:
    QString Folder(const QString& APath) const;
    // Creates the first free name for the title through `create`, which answers whether the
    // file was made and, if not, whether the name was taken.
    bool CreateNamed(const QString& folder, const QString& extension, const TStreamRecordingInfo& info,
                     const std::function<bool(const QString& path, bool* taken)>& create) const;
    // A recording ends by itself: logged once and kept for TakeWriteFailure.
    void EndedBy(TWriteResult failure, const QString& path);

    TInfoSource FInfo;
    std::recursive_mutex FWriteLock;
    TFileOutput FFileStream;
    std::unique_ptr<TMp3FileWriter> FDSPFileStream;
    QString FWritingFileName;
    QString FCurrentWritePath;
    QString FRawExtension;
    TStreamSampleFormat FFormat;
    int FQuality = 3;
    TWriteResult FTagWrite = TWriteResult::Ok;    // how the last tag written went
    TWriteResult FWriteFailure = TWriteResult::Ok; // until taken
    std::vector<std::int16_t> FConverted; // float samples as 16-bit, for the encoder
};

// The ID3v2 tag a stream recording begins with; `reencoded` adds the album, date and the
// re-encoded genre and title rules.
QByteArray StreamRecordingTag(const TStreamRecordingInfo& info, bool reencoded);
