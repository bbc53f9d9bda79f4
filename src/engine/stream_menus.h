#pragma once

#include "engine/medium_menus.h"

#include <QList>
#include <QString>

class TSplitterFilter;

// The menus built from the splitter's streams and chapter markers, and the readings of their
// captions. The splitter numbers its streams video first, then audio, subtitles and editions, so
// an item's stream number is its position plus the counts of the menus before it.

// Fills Video, Audio, Subtitles and Editions (Subtitles only with `embeddedSubtitles`).
void BuildStreamMenus(const TSplitterFilter& splitter, bool embeddedSubtitles, TMediumMenus& menus);
// The chapters of the chosen edition as "[hh:mm:ss] name", a new column every 25 items, the
// current one checked.
QList<TMenuEntry> BuildChapterMenu(const TSplitterFilter& splitter);
// The splitter's stream number of an item.
int StreamNumber(const TMediumMenus& menus, TMenuKind kind, int position);

// A stream or chapter name made fit for a caption: carriage returns go, other control
// characters become spaces.
QString CaptionText(const QString& name);
QString ChapterCaption(double seconds, const QString& name);
// Where an item's time starts, in milliseconds: the caption's first word as hh:mm:ss or mm:ss
// ("[" and "]" removed for chapters); -1 when it is no time.
qint64 CaptionStartMs(const QString& caption, bool chapter);
// The text after the caption's first space (a track's performer and title).
QString CaptionTitle(const QString& caption);
// The item holding the position: the last whose start is at or before it; -1 for none.
int EntryAtPosition(const QList<TMenuEntry>& entries, qint64 positionMs, bool chapters);

// The Audio item of a file our source filter plays: "[EXT, ]rate Hz, channels, kb/s kb/s", the
// channels "mono", "stereo" or "<n> channels", the bit rate from the file's size and duration
// (0 for a file shorter than a second).
QString SourceAudioCaption(const QString& extension, int sampleRate, int channels, qint64 durationMs, qint64 fileBytes);
