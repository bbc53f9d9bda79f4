#pragma once

#include <QString>

// A local file as playlists carry it: the full path and the duration column, which is empty
// when unknown and otherwise "hh:mm:ss".
struct TMediaEntry {
    QString FileName;
    QString Duration;

    bool operator==(const TMediaEntry&) const = default;
};
