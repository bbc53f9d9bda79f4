#pragma once

#include <cstddef>

// How a write to a recording went. A full disk is told apart from other failures, because the
// recording keeps what it has and says so.
enum class TWriteResult { Ok, DiskFull, Failed };

// A file a recording writes as sound arrives: WAV or MP3. Write takes interleaved 16-bit PCM
// in whole frames; Finish completes the file (sizes, last frames) and closes it. After a
// failed write the file is already complete up to the last write that succeeded, and closed.
// One thread uses it.
class IRecordingFile {
public:
    virtual ~IRecordingFile() = default;
    virtual TWriteResult Write(const void* pcm, std::size_t bytes) = 0;
    virtual TWriteResult Finish() = 0;
};
