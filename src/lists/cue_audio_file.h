#pragma once

#include <QString>

// The audio file a CUE sheet plays: its first FILE, a relative name taken from the sheet's
// folder. Empty when the sheet cannot be read or names no file.
QString CueSheetAudioFile(const QString& sheetPath);
