/*
 * Keeps the filters' registry values as an INI file with one section per key path. Each public
 * call loads the whole file with Load and works on the parsed TIniFile. A call that changes
 * something writes it back through Save, which creates the data folder and replaces the file
 * atomically. A missing or unreadable file loads as empty, so reads then find nothing.
 */
#include "platform/store/registry_store.h"

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/ini_file.h"

#include <QFile>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRegistry, "ondarix.registry")

TIniFile Load()
{
    QFile file(RegistryFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return TIniFile::FromBytes(file.readAll());
}

bool Save(const TIniFile& ini)
{
    if (!EnsureDataFolder()) return false;
    QString error;
    if (WriteFileAtomically(RegistryFilePath(), ini.ToBytes(), &error)) return true;
    qCWarning(lcRegistry) << "cannot write" << RegistryFilePath() << error;
    return false;
}

// A key and every key below it: the same path, or the path followed by "\".
bool WithinKey(const QString& section, const QString& keyPath)
{
    // Example: keyPath "Software\LAV" matches "software\lav" and "Software\LAV\Video", but not
    // "Software\LAVFilters", because the next character must be a backslash.
    return section.compare(keyPath, Qt::CaseInsensitive) == 0 ||
           (section.size() > keyPath.size() && section.startsWith(keyPath, Qt::CaseInsensitive) && section[keyPath.size()] == u'\\');
}

} // namespace

QString RegistryFilePath() { return DataFilePath(QStringLiteral("Registry.ini")); }

std::optional<quint32> ReadRegistryValue(const QString& keyPath, const QString& name)
{
    const TIniFile ini = Load();
    if (!ini.KeyExists(keyPath, name)) return std::nullopt;
    bool ok = false;
    // A stored value that is not an unsigned number, or does not fit in 32 bits, reads as absent
    // rather than as zero.
    const quint32 value = ini.ReadString(keyPath, name).toUInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QStringList RegistryValueNames(const QString& keyPath) { return Load().Keys(keyPath); }

bool WriteRegistryValue(const QString& keyPath, const QString& name, quint32 value)
{
    TIniFile ini = Load();
    ini.WriteString(keyPath, name, QString::number(value));
    return Save(ini);
}

bool DeleteRegistryKey(const QString& keyPath)
{
    const TIniFile old = Load();
    // The sections that remain are copied into a new file in their order. The file is rewritten
    // only when some section matched, so deleting a key that does not exist succeeds without
    // touching it.
    TIniFile kept;
    bool removed = false;
    for (const QString& section : old.Sections()) {
        if (WithinKey(section, keyPath)) {
            removed = true;
            continue;
        }
        for (const QString& key : old.Keys(section)) kept.WriteString(section, key, old.ReadString(section, key));
    }
    return !removed || Save(kept);
}
