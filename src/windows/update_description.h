#pragma once

#include "platform/desktop/program_version.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The update server's version description "updatefile.inf": an INI text with the latest
// version ([Version] Major, Minor, Release, Build) and its installer ([Application] AppSetup,
// a name relative to the product folder), with the installer's size in bytes (AppSetupSize)
// and SHA-256 in hex (AppSetupSHA256), without which no installer is taken.
struct TUpdateDescription {
    QString major, minor, release, build; // as written
    int majorNumber = 0;
    int minorNumber = 0;
    QString setup;
    qint64 setupSize = -1;  // -1: not given or not a number
    QByteArray setupSha256; // 32 bytes, or empty when not given or malformed

    QString VersionText() const { return major + u'.' + minor + u'.' + release + u'.' + build; }
    // Whether an installer may be downloaded: named, sized within `limit` and with its checksum.
    bool InstallerUsable(qint64 limit) const;
};

// Nothing when Major or Minor is not a number.
std::optional<TUpdateDescription> ParseUpdateDescription(const QByteArray& bytes);

// Up to date: the own major number is greater than the latest, or equal with the own minor
// number at least the latest. Release and build are not compared.
bool UpToDate(const TProgramVersion& own, const TUpdateDescription& latest);
