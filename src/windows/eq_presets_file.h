#pragma once

#include "windows/eq_preset.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The presets file "EQ.xml": an XML document declared "unicode" with the root "Equalizer"
// (Version "3.0") and one "Preset" element per preset, in list order, each with the attribute
// "name" and the children "eq0" ... "eq9" holding slider positions as decimal integers.
// We write it as UTF-16 little-endian with a byte-order mark, indented with tabs, CRLF line ends;
// any encoding with a mark (or UTF-8 without) reads back.

struct TEqPresetsDecoded {
    // The presets read whole, in file order.
    std::vector<TEqPreset> presets;
    // What is wrong with the file, for the user; empty when it is sound. A file that is not
    // well-formed keeps the presets before the fault. A value that is not a whole number counts
    // as 0; one outside -100..100 is clamped and is no fault.
    QString fault;
};

QByteArray EncodeEqPresets(const std::vector<TEqPreset>& presets);
TEqPresetsDecoded DecodeEqPresets(const QByteArray& bytes);

// "EQ.xml" in the data folder.
QString EqPresetsFilePath();

// Writes the file atomically, creating its folder when missing; `error` receives the reason of
// a failure.
bool WriteEqPresetsFile(const QString& path, const std::vector<TEqPreset>& presets, QString* error);

// Copies the file to the first free name "<file>.damaged", "<file>.damaged.2", ... beside it,
// so a damaged file the user agreed to replace is not lost. Returns the copy's path, or an empty
// string (with `error`) when no copy could be made.
QString KeepDamagedCopy(const QString& path, QString* error);
