/*
 * Builds the two time-stamped file names of a device recording and finds the folder they go in.
 */
#include "app/record_file_names.h"

#include "platform/store/options.h"

#include <QDir>
#include <QStandardPaths>

TRecordFileNames MakeRecordFileNames(const QString& folder, const QDateTime& start, int formatIndex)
{
    // Both names share one stamp, so the two files of one start can be matched by name. Any
    // nonzero format index gives ".mp3".
    const QString stamp = start.toString(QStringLiteral("yyyy.MM.dd_hh.mm.ss"));
    const QString extension = formatIndex == 0 ? QStringLiteral(".wav") : QStringLiteral(".mp3");
    return {folder + QStringLiteral("AudioOut_") + stamp + extension, folder + QStringLiteral("AudioIn_") + stamp + extension};
}

QString DeviceRecordingFolder()
{
    QString folder = ReadOption(option::RecPath);
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        QDir().mkpath(folder);
    }
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}
