/*
 * Builds the version and desktop id from the macros the build defines.
 */
#include "platform/desktop/program_version.h"

QString TProgramVersion::Text() const { return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build); }

TProgramVersion ProgramVersion()
{
    return {ONDARIX_VERSION_MAJOR, ONDARIX_VERSION_MINOR, ONDARIX_VERSION_RELEASE, ONDARIX_VERSION_BUILD};
}

QString DesktopId() { return QStringLiteral(ONDARIX_DESKTOP_ID); }
