/*
 * Parses the update server's INI description into version fields and installer facts, and compares
 * the latest version with the program's own.
 */
#include "windows/update_description.h"

#include "platform/store/ini_file.h"

bool TUpdateDescription::InstallerUsable(qint64 limit) const
{
    // A 32-byte checksum exists only when parsing accepted the hex text, so this also requires a
    // well-formed SHA-256.
    return !setup.isEmpty() && setupSize > 0 && setupSize <= limit && setupSha256.size() == 32;
}

std::optional<TUpdateDescription> ParseUpdateDescription(const QByteArray& bytes)
{
    const TIniFile ini = TIniFile::FromBytes(bytes);
    const QString version = QStringLiteral("Version"), application = QStringLiteral("Application");
    TUpdateDescription d;
    d.major = ini.ReadString(version, QStringLiteral("Major")).trimmed();
    d.minor = ini.ReadString(version, QStringLiteral("Minor")).trimmed();
    d.release = ini.ReadString(version, QStringLiteral("Release")).trimmed();
    d.build = ini.ReadString(version, QStringLiteral("Build")).trimmed();
    bool majorOk = false, minorOk = false;
    d.majorNumber = d.major.toInt(&majorOk);
    d.minorNumber = d.minor.toInt(&minorOk);
    // Release and build are kept as text only; a non-numeric Major or Minor rejects the whole
    // description.
    if (!majorOk || !minorOk) return std::nullopt;
    d.setup = ini.ReadString(application, QStringLiteral("AppSetup")).trimmed();
    bool sizeOk = false;
    const qint64 size = ini.ReadString(application, QStringLiteral("AppSetupSize")).trimmed().toLongLong(&sizeOk);
    d.setupSize = sizeOk ? size : -1;
    const QByteArray hex = ini.ReadString(application, QStringLiteral("AppSetupSHA256")).trimmed().toLatin1();
    const QByteArray digest = QByteArray::fromHex(hex);
    // QByteArray::fromHex skips invalid characters, so comparing the re-encoded digest rejects any
    // text that is not exactly 64 hex digits, in either case.
    if (hex.size() == 64 && digest.size() == 32 && digest.toHex() == hex.toLower()) d.setupSha256 = digest;
    return d;
}

bool UpToDate(const TProgramVersion& own, const TUpdateDescription& latest)
{
    // Example: own 2.5 against latest 2.4 is up to date; own 1.9 against latest 2.0 is not.
    return own.major > latest.majorNumber || (own.major == latest.majorNumber && own.minor >= latest.minorNumber);
}
