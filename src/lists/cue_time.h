#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// CUE sheet times "mm:ss:ff" with ff in frames of 1/75 second, to and from milliseconds.

// Minutes are all the digits before the first ":" (sheets of files longer than 99 minutes
// write three), then two digits of seconds and two of frames; text after the frames is
// ignored. Nothing when a part is not a number.
std::optional<qint64> CUETimeToMilliseconds(QStringView text);

// Rounded to the nearest frame; a value that rounds up to frame 75 carries into the seconds,
// as frame 75 does not exist. Negative values count as 0.
QString MillisecondsToCUETime(qint64 milliseconds);
