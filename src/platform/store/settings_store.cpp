#include "platform/store/settings_store.h"

#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/ini_file.h"

#include <QFile>
#include <QLoggingCategory>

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

} // namespace

QString SettingsFilePath() { return DataFilePath(QStringLiteral("Options.ini")); }

QString ReadSetting(const QString& section, const QString& key)
{
    if (!EnsureDataFolder()) return {};
    return TIniFile::FromBytes(LoadSettingsBytes()).ReadString(section, key);
}

bool WriteSetting(const QString& section, const QString& key, const QString& value) { return WriteSettings({{section, key, value}}); }

bool WriteSettings(const std::vector<TSettingValue>& values, TSettingWriteMode mode)
{
    if (!EnsureDataFolder()) return false;
    const QByteArray old = LoadSettingsBytes();
    TIniFile ini = TIniFile::FromBytes(old);
    for (const TSettingValue& v : values)
        if (mode == TSettingWriteMode::Always || ini.ReadString(v.section, v.key).isEmpty()) ini.WriteString(v.section, v.key, v.value);
    const QByteArray bytes = ini.ToBytes();
    // Storing what the file holds already costs a rewrite of a possibly large file for nothing.
    if (bytes == old) return true;
    QString error;
    if (WriteFileAtomically(SettingsFilePath(), bytes, &error)) return true;
    const QString description = SettingsFilePath() + QStringLiteral(": ") + error;
    qCWarning(lcSettings).noquote() << "cannot write" << description;
    if (FailureHandler()) FailureHandler()(description);
    return false;
}

void SetSettingsWriteFailureHandler(TSettingsWriteFailureHandler handler) { FailureHandler() = std::move(handler); }
