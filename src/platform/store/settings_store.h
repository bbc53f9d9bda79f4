#pragma once

#include <QString>
#include <functional>
#include <vector>

// The settings file "Options.ini" in the data folder. There is no settings object in memory:
// every call reads the file anew, because another window may have written it in between. Only
// the parse of the bytes read last is kept, and used again when the file holds exactly those
// bytes, so one parse serves a start's hundred reads even of a file of megabytes.
// Called from the UI thread only.

// Returns the value, or an empty string when the key is not set or the file cannot be read.
QString ReadSetting(const QString& section, const QString& key);

// Stores the value (empty resets the key to "not set") and rewrites the whole file atomically.
// Returns false when the data folder cannot be created (nothing is written, as the program then
// runs on defaults) or when the file cannot be written; the latter is logged and also passed to
// the write failure handler. The old file stays whole on every failure.
bool WriteSetting(const QString& section, const QString& key, const QString& value);

struct TSettingValue {
    QString section;
    QString key;
    QString value;
};
enum class TSettingWriteMode {
    Always,        // every value is stored
    OnlyIfNotSet,  // a value is stored only where its key has no value yet (defaults)
};
// Several values in one rewrite of the file, with WriteSetting's results. A file that would not
// change is not rewritten.
bool WriteSettings(const std::vector<TSettingValue>& values, TSettingWriteMode mode = TSettingWriteMode::Always);

// Receives every failed write of the settings file with a description.
using TSettingsWriteFailureHandler = std::function<void(const QString& description)>;
void SetSettingsWriteFailureHandler(TSettingsWriteFailureHandler handler);

QString SettingsFilePath();
