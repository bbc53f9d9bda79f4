/*
 * Turns a result code into the text shown for a failure. A fixed table gives English descriptions
 * keyed by code, and the code is appended in hex. When the table has no entry, the result is the
 * bare hex code.
 */
#include "platform/graph/error_description.h"

namespace {

// The cast to quint32 prints a negative code as its unsigned bit pattern, in uppercase without
// padding, rather than with a minus sign.
QString Hex(HResult code) { return QStringLiteral("0x") + QString::number(quint32(code), 16).toUpper(); }

// Returns null for any code without a description, and ErrorDescription relies on that null to
// choose its form.
const char* Describe(HResult code)
{
    switch (code) {
    case hr::E_NOTIMPL: return "Not implemented.";
    case hr::E_NOINTERFACE: return "No such interface supported.";
    case hr::E_POINTER: return "Invalid pointer.";
    case hr::E_FAIL: return "Unspecified error.";
    case hr::E_UNEXPECTED: return "Catastrophic failure.";
    case hr::E_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation.";
    case hr::E_INVALIDARG: return "The parameter is incorrect.";
    case hr::E_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case hr::VFW_E_INVALIDMEDIATYPE: return "The specified media type is invalid.";
    case hr::VFW_E_ALREADY_CONNECTED: return "The pin is already connected.";
    case hr::VFW_E_NOT_CONNECTED: return "The operation cannot be performed because the pins are not connected.";
    case hr::VFW_E_NOT_FOUND: return "An object or name was not found.";
    case hr::VFW_E_CANNOT_CONNECT: return "No combination of intermediate filters could be found to make the connection.";
    case hr::VFW_E_CANNOT_RENDER: return "No combination of filters could be found to render the stream.";
    case hr::VFW_E_TIMEOUT: return "The operation timed out.";
    case hr::VFW_E_DVD_INVALID_DISC: return "The specified path does not point to a valid DVD disc.";
    case hr::VFW_E_DVD_OPERATION_INHIBITED: return "This user operation is inhibited by DVD content at this point in time.";
    case hr::VFW_E_UNSUPPORTED_STREAM: return "Cannot play back the file: the format is not supported.";
    case hr::VFW_E_UNKNOWN_FILE_TYPE: return "The media type of this file is not recognized.";
    case hr::VFW_E_WRONG_STATE: return "The operation could not be performed because the filter is in the wrong state.";
    case hr::VFW_E_NO_AUDIO_HARDWARE: return "Cannot play back the audio stream: no audio hardware is available, or the hardware is not responding.";
    default: return nullptr;
    }
}

} // namespace

QString ErrorDescription(HResult code)
{
    // For example, VFW_E_TIMEOUT yields "The operation timed out." followed by " (0x", the hex
    // digits of its value and ")".
    if (const char* text = Describe(code)) return QString::fromLatin1(text) + QStringLiteral(" (") + Hex(code) + u')';
    // A missing decoder reads as an unsupported format, with its own code.
    if (code == hr::VFW_E_CODEC_NOT_FOUND)
        return QString::fromLatin1(Describe(hr::VFW_E_UNSUPPORTED_STREAM)) + QStringLiteral(" (") + Hex(code) + u')';
    // Any other code, success codes included, gives only "0x" and the hex digits.
    return Hex(code);
}
