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

TIniFile LoadSettings()
{
    QFile file(SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return TIniFile::FromBytes(file.readAll());
}

} // namespace

QString SettingsFilePath() { return DataFilePath(QStringLiteral("Options.ini")); }

QString ReadSetting(const QString& section, const QString& key)
{
    if (!EnsureDataFolder()) return {};
    return LoadSettings().ReadString(section, key);
}

bool WriteSetting(const QString& section, const QString& key, const QString& value)
{
    if (!EnsureDataFolder()) return false;
    TIniFile ini = LoadSettings();
    ini.WriteString(section, key, value);
    QString error;
    if (WriteFileAtomically(SettingsFilePath(), ini.ToBytes(), &error)) return true;
    const QString description = SettingsFilePath() + QStringLiteral(": ") + error;
    qCWarning(lcSettings).noquote() << "cannot write" << description;
    if (FailureHandler()) FailureHandler()(description);
    return false;
}

void SetSettingsWriteFailureHandler(TSettingsWriteFailureHandler handler) { FailureHandler() = std::move(handler); }
