#pragma once

#include "dsp/result_code.h"

// 32-bit result codes of the media graph and the filters' control interfaces, the same type the
// DSP interfaces answer with. S_OK and S_FALSE are both success; S_FALSE means nothing was done
// or given. Negative values are failures.
using HResult = TQxResult;

namespace hr {

using ::S_FALSE;
using ::S_OK;
inline constexpr HResult VFW_S_STATE_INTERMEDIATE = 0x00040237;
inline constexpr HResult E_NOTIMPL = HResult(0x80004001u);
inline constexpr HResult E_NOINTERFACE = HResult(0x80004002u);
inline constexpr HResult E_POINTER = HResult(0x80004003u);
inline constexpr HResult E_FAIL = HResult(0x80004005u);
inline constexpr HResult E_UNEXPECTED = HResult(0x8000FFFFu);
inline constexpr HResult E_OUTOFMEMORY = HResult(0x8007000Eu);
inline constexpr HResult E_INVALIDARG = HResult(0x80070057u);
inline constexpr HResult E_FILE_NOT_FOUND = HResult(0x80070002u);
inline constexpr HResult VFW_E_INVALIDMEDIATYPE = HResult(0x80040200u);
inline constexpr HResult VFW_E_ALREADY_CONNECTED = HResult(0x80040204u);
inline constexpr HResult VFW_E_NOT_CONNECTED = HResult(0x80040209u);
inline constexpr HResult VFW_E_NOT_FOUND = HResult(0x80040216u);
inline constexpr HResult VFW_E_CANNOT_CONNECT = HResult(0x80040217u);
inline constexpr HResult VFW_E_CANNOT_RENDER = HResult(0x80040218u);
inline constexpr HResult VFW_E_TIMEOUT = HResult(0x8004022Eu);
inline constexpr HResult VFW_E_UNSUPPORTED_STREAM = HResult(0x80040265u);
inline constexpr HResult VFW_E_UNKNOWN_FILE_TYPE = HResult(0x80040240u);
inline constexpr HResult VFW_E_WRONG_STATE = HResult(0x80040227u);
inline constexpr HResult VFW_E_NO_AUDIO_HARDWARE = HResult(0x800402D5u);
inline constexpr HResult VFW_E_DVD_INVALID_DISC = HResult(0x80040291u);
inline constexpr HResult VFW_E_DVD_OPERATION_INHIBITED = HResult(0x80040276u);
inline constexpr HResult VFW_E_CODEC_NOT_FOUND = HResult(0x8000402Eu);

constexpr bool Failed(HResult code) { return code < 0; }
constexpr bool Succeeded(HResult code) { return code >= 0; }

} // namespace hr
