#pragma once

#include <QString>

// The version of the libmp3lame loaded at run time ("3.100") and the one the program was built
// against; a mismatch means a broken installation.
QString LameRuntimeVersion();
QString LameBuildVersion();
