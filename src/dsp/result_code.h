#pragma once

#include <cstdint>

// Result codes of the filters' control interfaces: both are success, S_FALSE means nothing was done.
using TQxResult = std::int32_t;
inline constexpr TQxResult S_OK = 0;
inline constexpr TQxResult S_FALSE = 1;

// Booleans of the control interfaces are 32-bit: 0 or -1.
using TQxBool = std::int32_t;
inline constexpr TQxBool QxBool(bool b) { return b ? -1 : 0; }
