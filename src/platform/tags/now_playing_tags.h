#pragma once

#include <QImage>
#include <QString>

// What the main window shows for a playing audio file, read from its tags by the group its
// extension belongs to (ID3, Vorbis comment, FLAC, WMA, MP4):
// - the title: artist and title each trimmed; "artist - title" when either is not empty (so a
//   lone title reads " - title"), otherwise the playlist row's name;
// - the first picture of the group's tag (ID3v2, then APEv2, for the ID3 group), null for none;
// - the cue sheet a tag carries: the APEv2 "CUESHEET" item of an ID3-group file other than
//   ".mp3", the "CUESHEET" comment of a FLAC file; empty for none.
// A tag that does not load counts as absent. Reads files only; safe on any thread.
struct TNowPlayingTags {
    QString title;
    QImage cover;
    QString cueSheet;
};
TNowPlayingTags ReadNowPlayingTags(const QString& path, const QString& rowName);

// "artist - title" by the rule above, or `rowName` when both are empty.
QString TitleText(const QString& artist, const QString& title, const QString& rowName);
