#include "platform/store/settings_store.h"

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/ini_file.h"

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "ondarix.settings")

TSettingsWriteFailureHandler& FailureHandler()
{
    static TSettingsWriteFailureHandler handler;
    return handler;
}

QByteArray LoadSettingsBytes()
{
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parse of the bytes read last. Every call reads the file anew; only when it holds exactly
// the bytes parsed before is that parse used again, so no change by another writer is missed,
// while a start that reads a large file a hundred times parses it once.
struct TLastParse {
    bool valid = false;
    QByteArray bytes;
    TIniFile ini;
};

TLastParse& LastParse()
{
    static TLastParse last;
    return last;
}

const TIniFile& Parse(const QByteArray& bytes)
{
    TLastParse& last = LastParse();
    if (!last.valid || last.bytes != bytes) {
        last.ini = TIniFile::FromBytes(bytes);
        last.bytes = bytes;
        last.valid = true;
    }
    return last.ini;
}

bool Changes(const TIniFile& ini, const TSettingValue& v, TSettingWriteMode mode)
{
    if (mode == TSettingWriteMode::OnlyIfNotSet) return ini.ReadString(v.section, v.key).isEmpty() && !v.value.isEmpty();
    // An empty value is still written as an empty key (the recent-files menu keeps its 20 keys).
    return !ini.KeyExists(v.section, v.key) || ini.ReadString(v.section, v.key) != v.value;
}

} // namespace

QString SettingsFilePath() { return DataFilePath(QStringLiteral("Options.ini")); }

QString ReadSetting(const QString& section, const QString& key)
{
    if (!EnsureDataFolder()) return {};
    return Parse(LoadSettingsBytes()).ReadString(section, key);
}

bool WriteSetting(const QString& section, const QString& key, const QString& value) { return WriteSettings({{section, key, value}}); }

bool WriteSettings(const std::vector<TSettingValue>& values, TSettingWriteMode mode)
{
    if (!EnsureDataFolder()) return false;
    const TIniFile& current = Parse(LoadSettingsBytes());
    // Storing what the file holds already would cost a rewrite of a possibly large file for nothing.
    if (std::none_of(values.begin(), values.end(), [&](const TSettingValue& v) { return Changes(current, v, mode); })) return true;
    TIniFile ini = current;
    for (const TSettingValue& v : values)
        if (Changes(ini, v, mode)) ini.WriteString(v.section, v.key, v.value);
    QByteArray bytes = ini.ToBytes();
    QString error;
    if (WriteFileAtomically(SettingsFilePath(), bytes, &error)) {
        LastParse() = {true, std::move(bytes), std::move(ini)};
        return true;
    }
    const QString description = SettingsFilePath() + QStringLiteral(": ") + error;
    qCWarning(lcSettings).noquote() << "cannot write" << description;
    if (FailureHandler()) FailureHandler()(description);
    return false;
}

void SetSettingsWriteFailureHandler(TSettingsWriteFailureHandler handler) { FailureHandler() = std::move(handler); }
