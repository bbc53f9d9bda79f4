#pragma once

#include <QDateTime>
#include <QString>

// The files of one device recording: "AudioOut_" for what is heard and "AudioIn_" for the
// recording device, both with the start's date "yyyy.mm.dd" and time "hh.nn.ss", in `folder`
// (which ends with a delimiter), ".wav" for format 0 and ".mp3" for formats 1 to 8.
struct TRecordFileNames {
    QString out;
    QString in;
};

TRecordFileNames MakeRecordFileNames(const QString& folder, const QDateTime& start, int formatIndex);

// The folder device recordings go to: the stored one while it exists, otherwise the user's
// music folder (made if missing), with a trailing delimiter.
QString DeviceRecordingFolder();
