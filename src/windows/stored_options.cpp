/*
 * Keeps the options window's stored settings valid: a bad time-out falls back, a folder setting
 * that is empty or fails IsLocalFolder becomes the user's music or pictures folder, and SoundFont
 * entries are cleared when its file fails IsLocalFile.
 */
#include "windows/stored_options.h"

#include "platform/store/local_name.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"

#include <QStandardPaths>
#include <vector>

namespace {

// The time-out list's ten values, written as the list shows them.
bool IsTimeOutValue(const QString& text)
{
    bool ok = false;
    const int ms = text.toInt(&ok);
    // The round-trip through QString::number rejects forms such as "03000" or "+3000"; "2500"
    // fails the multiple test.
    return ok && ms >= 1000 && ms <= 10000 && ms % 1000 == 0 && QString::number(ms) == text;
}

} // namespace

const TOption& FolderOption(TOptionFolder which)
{
    switch (which) {
    case TOptionFolder::Recording: return option::RecPath;
    case TOptionFolder::Snapshots: return option::SaveImagePath;
    case TOptionFolder::StreamRecording: return option::RecInetPath;
    }
    // Reached only for a value outside the enum.
    return option::RecPath;
}

// Example: "/home/u/Music" becomes "/home/u/Music/", while a path already ending in "/" is kept.
QString WithDelimiter(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString DefaultFolder(TOptionFolder which)
{
    return WithDelimiter(
        QStandardPaths::writableLocation(which == TOptionFolder::Snapshots ? QStandardPaths::PicturesLocation : QStandardPaths::MusicLocation));
}

void CheckStoredFoldersAndSoundFont()
{
    std::vector<TSettingValue> changes;
    for (const TOptionFolder which : {TOptionFolder::Recording, TOptionFolder::Snapshots, TOptionFolder::StreamRecording}) {
        const TOption& option = FolderOption(which);
        const QString stored = ReadSetting(QLatin1String(option.section), QLatin1String(option.key));
        // Corrections are collected so that all of them are written in one WriteSettings call.
        if (stored.isEmpty() || !IsLocalFolder(stored)) changes.push_back({QLatin1String(option.section), QLatin1String(option.key), DefaultFolder(which)});
    }
    const QString font = ReadOption(option::SoundFontPath);
    if (font.isEmpty() || !IsLocalFile(font)) {
        // Only keys that still hold a value are cleared, so an already clean set produces no
        // write.
        for (const TOption* key : {&option::SoundFontPath, &option::SoundFontName, &option::SoundFontCopyright, &option::SoundFontComment})
            if (!ReadOption(*key).isEmpty()) changes.push_back({QLatin1String(key->section), QLatin1String(key->key), QString()});
    }
    if (!changes.empty()) WriteSettings(changes);
}

void CheckStoredOptions()
{
    const QString timeOut = ReadSetting(QLatin1String(option::TimeOut.section), QLatin1String(option::TimeOut.key));
    // An empty time-out is left alone; only a present but invalid one is replaced by the option's
    // fallback.
    if (!timeOut.isEmpty() && !IsTimeOutValue(timeOut)) WriteOption(option::TimeOut, QString::fromLatin1(option::TimeOut.fallback));
    CheckStoredFoldersAndSoundFont();
    WriteMissingDefaults(TDefaultWritten::OptionsWindowCreation);
}
