#pragma once

#include <cstdint>

// Result codes of the filters' control interfaces: both are success, S_FALSE means nothing was done.
using TQxResult = std::int32_t;
inline constexpr TQxResult S_OK = 0;
inline constexpr TQxResult S_FALSE = 1;

// Booleans of the control interfaces are 32-bit: 0 or -1.
using TQxBool = std::int32_t;
inline constexpr TQxBool QxBool(bool b) { return b ? -1 : 0; }

// Failures the audio processing filter answers with (negative values).
inline constexpr TQxResult E_NOTIMPL = TQxResult(0x80004001u);
inline constexpr TQxResult E_POINTER = TQxResult(0x80004003u);
inline constexpr TQxResult VFW_E_INVALIDMEDIATYPE = TQxResult(0x80040200u);
inline constexpr TQxResult VFW_E_INVALIDSUBTYPE = TQxResult(0x80040201u);
inline constexpr TQxResult VFW_E_TYPE_NOT_ACCEPTED = TQxResult(0x8004022Au);
