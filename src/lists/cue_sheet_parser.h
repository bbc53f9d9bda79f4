#pragma once

#include "lists/cue_model.h"

#include <QStringList>

// Reads the lines of a CUE sheet into `content` (which should start empty). Keywords stand at
// fixed columns: album keywords at column 1, FILE at 1, TRACK at 3, track keywords at 5.
// Returns false at the first value that cannot be read (a time or track number that is not a
// number); what was read before stays in `content`.
bool ParseCUESheet(const QStringList& lines, TCUEContent& content);
