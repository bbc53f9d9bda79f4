#pragma once

#include <QString>
#include <QStringList>

// What desktop controls show of a file: its title, artists and album from whatever tags it
// carries; empty fields when it has none or cannot be read.
struct TTrackTags {
    QString title;
    QStringList artists;
    QString album;
};

TTrackTags ReadTrackTags(const QString& path);
