#pragma once

#include "windows/eq_preset.h"

#include <vector>

// The nineteen built-in presets, "(Default)" first, in the order the presets file lists them.
const std::vector<TEqPreset>& DefaultEqPresets();

// Whether `name` is one of the built-in names (exact, case-sensitive).
bool IsDefaultEqPresetName(const QString& name);
