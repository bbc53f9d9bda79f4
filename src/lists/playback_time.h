#pragma once

#include <QString>
#include <functional>

class TMediaInfoLibrary;
class TPlaylistModel;

// The duration column for `path` as "hh:mm:ss", the missing-file marker when the library cannot
// open the file, or empty when the file tells no duration.
QString ReadPlaybackTime(const TMediaInfoLibrary& library, const QString& path);

// Fills in every empty duration column, in row order. `betweenRows` runs before each row (the
// window lets events run there); when rows shift or go away meanwhile, the work stops, as the
// indexes it holds no longer name the same files. Does nothing without the library.
void FillPlaybackTimes(TPlaylistModel& model, const std::function<void()>& betweenRows);
