#pragma once

#include "engine/medium_menus.h"

#include <QString>

// The Tracks menu of a cue sheet carried in a tag: the text is saved as the data folder's
// "tmp.cue" (UTF-16 LE with a byte-order mark, written atomically), read as a sheet and deleted
// again, also when it cannot be read. Each track of the first file section gives
// "hh:mm:ss performer - title", the performer being the album's when it has one. Empty for an
// empty text, a sheet that cannot be read or one without tracks. Safe on any thread: the
// temporary file is used by one call at a time.
QList<TMenuEntry> EmbeddedCueTracks(const QString& cueText);
// The same captions from a sheet file the user opened.
QList<TMenuEntry> CueFileTracks(const QString& sheetPath);
