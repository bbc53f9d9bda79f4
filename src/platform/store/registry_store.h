#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The outside filters' own settings: a small hierarchy of keys ("Software\LAV\Video\Formats")
// holding named 32-bit integer values, kept in "Registry.ini" in the data folder (one section
// per key). The decoder wrappers read it; the options window resets a filter's key to the
// program's defaults. Every call reads the file anew and a change rewrites it atomically.
// Key paths compare without regard to letter case. Called from the UI thread only.

std::optional<quint32> ReadRegistryValue(const QString& keyPath, const QString& name);
// The names of a key's values, in stored order.
QStringList RegistryValueNames(const QString& keyPath);
// False (and the file unchanged) when the data folder or the file cannot be written.
bool WriteRegistryValue(const QString& keyPath, const QString& name, quint32 value);
// Deletes the key with all its values and every key below it.
bool DeleteRegistryKey(const QString& keyPath);

QString RegistryFilePath();
