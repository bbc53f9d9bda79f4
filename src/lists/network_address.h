#pragma once

#include <QString>

// True when the text, lower-cased, contains "http://", "ftp://", "mms://" or "rtsp://" anywhere.
bool IsNetworkAddress(const QString& text);

// The name an imported address gets when the playlist gave it none: dots removed, colons made
// dashes, only the text after the last "/" kept, upper-cased and trimmed
// (".../live/radio.mp3" gives "RADIOMP3"; an address ending in "/" gives "").
QString StationNameFromAddress(const QString& address);
