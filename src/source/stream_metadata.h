#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Turns a channel's tag lists (zero-terminated texts ended by an empty one) into the texts the
// source filter shows: a radio stream's title, the title, album and date lines of Ogg comments,
// the station's name and genre, and a short file-type name.
namespace stream_metadata {

// The texts of a tag list, as bytes; empty for null.
QList<QByteArray> SplitTagList(const char* list);

// The title from ICY metadata ("StreamTitle='…';"); empty without a StreamTitle.
QString TitleFromStreamTitle(const char* meta);

struct TOggLines {
    QString title; // "artist - title", or the one that is there
    QString album; // "album - genre"
    QString date;
};
TOggLines OggLines(const char* comments);

struct TStationTags {
    QString name;
    QString genre;
    QString wmaTitle;
    QString wmaCodec;
    QString fullTag; // the header lines joined with CR LF
};
// From the ICY headers, the HTTP headers, the WMA tags and the WMA codec texts (each may be null).
TStationTags StationTags(const char* icy, const char* http, const char* wma, const char* wmaCodec);

// "mp3", "ogg", … for a channel type; "zzz" when the type is not one of the named ones.
QString ExtensionName(std::uint32_t channelType);

} // namespace stream_metadata
