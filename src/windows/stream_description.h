#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class IQxBassSource;

// What the source filter knows of a playing network stream.
struct TStreamFacts {
    QString url;                 // the name as the decoder opened it
    std::optional<QString> type; // the file-type name, when it can be read
    QString station;             // from the stream's headers
    QString genre;
    QString wmaTitle;
    QString wmaCodec;
    int sampleRate = 0;
    int channels = 0;
    int bitrate = 0;             // kbit/s
    QString title;               // "artist - title"
    QString album;               // "album - genre"
    QString date;
    QString headers;             // the full header text
};

TStreamFacts ReadStreamFacts(IQxBassSource& source);

struct TStreamDescription {
    QStringList lines;
    QString station; // the station name when one was shown: the name to save under
};

// The File Information text of a stream, labelled in Russian for language 1049 and in English
// otherwise.
TStreamDescription ComposeStreamDescription(const TStreamFacts& facts, int languageId);
