#pragma once

#include "platform/graph/result_codes.h"

#include <QString>

// The text shown under a failure's title: our description of the code followed by " (0x%X)";
// a code without a description of its own shows "0x%X" alone.
QString ErrorDescription(HResult code);
