#pragma once

#include <QString>
#include <optional>

// The descriptive fields of a SoundFont 2 file, from the "INFO" list of its RIFF "sfbk" form:
// "INAM" (name), "ICOP" (copyright), "ICMT" (comment). Absent fields are empty.
struct TSoundFontInfo {
    QString name;
    QString copyright;
    QString comment;
};

// Nothing when the file cannot be read or is not a SoundFont (no "sfbk" form, no INFO list
// with a version "ifil", a chunk running past its parent). Texts are zero-terminated 8-bit
// strings; they are read as UTF-8 when valid, as Latin-1 otherwise.
std::optional<TSoundFontInfo> ReadSoundFontInfo(const QString& fileName);
std::optional<TSoundFontInfo> ParseSoundFontInfo(const QByteArray& head, qint64 fileSize);
