#pragma once

#include "platform/encoder/recording_file.h"

#include <QString>
#include <cstdint>

// A file written straight through the system calls, so that every failure is seen where it
// happens: a write that does not fit is cut off again, leaving the file as it was before it.
class TFileOutput {
public:
    TFileOutput() = default;
    ~TFileOutput();
    TFileOutput(const TFileOutput&) = delete;
    TFileOutput& operator=(const TFileOutput&) = delete;

    // Creates the file, replacing one of that name.
    bool Create(const QString& path);
    // Creates the file only when no file of that name exists; `taken` tells that one did.
    bool CreateNew(const QString& path, bool* taken);
    bool IsOpen() const { return fFd >= 0; }
    const QString& Path() const { return fPath; }
    std::uint64_t Size() const { return fSize; }

    // Appends all of `bytes` or nothing.
    TWriteResult Append(const void* data, std::size_t bytes);
    // Overwrites bytes already in the file.
    TWriteResult WriteAt(std::uint64_t offset, const void* data, std::size_t bytes);
    // Makes what was written so far survive a power loss.
    bool Sync();
    bool Close();

private:
    static TWriteResult ResultOf(int error);

    int fFd = -1;
    QString fPath;
    std::uint64_t fSize = 0;
};
