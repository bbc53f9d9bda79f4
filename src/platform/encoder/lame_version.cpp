/*
 * Reports the run-time libmp3lame version and the one recorded at build.
 */
#include "platform/encoder/lame_version.h"

#include <lame/lame.h>

QString LameRuntimeVersion() { return QString::fromLatin1(get_lame_short_version()); }

QString LameBuildVersion() { return QStringLiteral(ONDARIX_LAME_BUILD_VERSION); }
