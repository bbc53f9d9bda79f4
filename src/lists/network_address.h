#pragma once

#include <QString>

// True when the text, lower-cased, contains "http://", "ftp://", "mms://" or "rtsp://" anywhere.
bool IsNetworkAddress(const QString& text);

// True for a "file:" URL: a local file written as an address, never a station.
bool IsFileAddress(const QString& text);

// The local path of a playlist entry: a "file:" URL is percent-decoded into its path, any other
// entry is returned as written.
QString LocalPathOfEntry(const QString& entry);

// The name an imported address gets when the playlist gave it none: dots removed, colons made
// dashes, only the text after the last "/" kept, upper-cased and trimmed
// (".../live/radio.mp3" gives "RADIOMP3"; an address ending in "/" gives "").
QString StationNameFromAddress(const QString& address);
