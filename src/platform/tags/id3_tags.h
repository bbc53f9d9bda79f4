#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The ID3v1 tag's fields as text.
struct TID3v1Fields {
    QString track, title, artist, album, year, genre, comment;
    bool operator==(const TID3v1Fields&) const = default;
};

// The ID3v2 frames the tag editor shows. An empty field has no frame.
struct TID3v2Fields {
    QString track;         // TRCK
    QString disc;          // TPOS
    QString title;         // TIT2
    QString artist;        // TPE1
    QString album;         // TALB
    QString year;          // TYER in version 3, TDRC in version 4
    QString genre;         // TCON
    QString comment;       // COMM, language "eng", empty description
    QString albumArtist;   // TPE2
    QString composer;      // TCOM
    QString publisher;     // TPUB
    QString origArtists;   // TOPE
    QString copyright;     // TCOP
    QString encoded;       // TENC
    QString url;           // WXXX, description "Description"
    QString bpm;           // TBPM
    QString trackGain;     // TXXX "replaygain_track_gain", never written
    QString albumGain;     // TXXX "replaygain_album_gain", never written
    QString lyrics;        // USLT, language "eng", empty description
    bool operator==(const TID3v2Fields&) const = default;
};

// An "APIC" frame: `frameIndex` is its place among all frames of the tag.
struct TID3Picture {
    int frameIndex = -1;
    int type = 0;
    QString description;
    QString mime;
    QByteArray data;
    bool operator==(const TID3Picture&) const = default;
};

struct TID3Tags {
    std::optional<TID3v1Fields> v1;
    std::optional<TID3v2Fields> v2;
    // The ID3v2 tag's major version: the file's, or the version a new tag is written in.
    int v2Version = 4;
    std::vector<TID3Picture> pictures;
    bool operator==(const TID3Tags&) const = default;
};

// The ID3v1 and ID3v2 tags of a file or of a file's bytes; a tag that cannot be read is absent.
TID3Tags ReadID3Tags(const QString& path);
TID3Tags ReadID3Tags(const QByteArray& bytes);

// The ID3v1 track number written for a text: the number, 0 when the text is not one.
int ID3v1TrackNumber(const QString& text);

// An ID3v2.4 tag of the fields alone, as the bytes that begin a new file.
QByteArray RenderID3v2Tag(const TID3v2Fields& fields);

// Every write below goes through RewriteTagsSafely (safe_tag_write.h): it either replaces the
// file whole with the checked result or leaves it byte-identical and returns false with `error`.

// Writes both tags; an absent one is removed from the file. ID3v2 keeps the file's version 3,
// any other file gets version 4. Pictures and frames the editor does not show are kept.
bool SaveID3Tags(const QString& path, const std::optional<TID3v1Fields>& v1, const std::optional<TID3v2Fields>& v2,
                 QString* error);
// Replaces the frame at `frameIndex` (none when -1) by a front cover of `data` with `mime` and an
// empty description, which becomes the tag's first "APIC" frame; sets TRCK to `track`.
bool ReplaceID3Cover(const QString& path, int frameIndex, const QByteArray& data, const QString& mime, const QString& track,
                     QString* error);
// Deletes the frame at `frameIndex`, which must be an "APIC" frame.
bool DeleteID3Cover(const QString& path, int frameIndex, QString* error);
