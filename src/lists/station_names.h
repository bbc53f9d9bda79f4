#pragma once

#include <QString>

// The name Add URL proposes for an address: the schemes removed (any case), "." and ":" made
// "-", a final "/" dropped, only the text after the last "/" kept, upper-cased and trimmed
// (".../live/radio.mp3" gives "RADIO-MP3").
QString DerivedStationName(const QString& address);

// A typed name without the characters a name may not hold (" * / : < > ? \ |), trimmed.
QString CleanStationName(const QString& name);
