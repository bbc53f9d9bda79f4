#pragma once

#include "platform/tags/id3_tags.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Pictures in tags. A picture is decoded as its MIME type (compared in lower case) says, and only
// for the types a kind of tag allows; one that does not decode gives a null image.

// An ID3v2 picture as the tag editor shows it: JPEG ("image/jpeg", "image/jpg"), bitmap, PNG, GIF.
QImage DecodeID3Picture(const TID3Picture& picture);
// The picture's hint: "<type name>, <mime>, <size> KB".
QString ID3PictureHint(const TID3Picture& picture);
// The ID3v2 picture type names, by type number (0 to 20).
QString ID3PictureTypeName(int type);

// The MIME type given to a picture file by its extension (".jpg", ".jpeg", ".png", ".bmp",
// ".gif", in any case); empty for any other.
QString PictureMimeType(const QString& fileName);
// The save dialog's filter and default suffix for a picture of a MIME type; empty for a type
// that cannot be saved.
struct TPictureSaveFormat {
    QString filter;
    QString suffix;
};
TPictureSaveFormat PictureSaveFormat(const QString& mime);

// The main window's cover loaders: each gives the first picture of its tag in a file.
QImage LoadAPIC(const QString& path);        // first "APIC" frame with data; jpeg/jpg, bmp, png, gif
QImage LoadAPECover(const QString& path);    // first APEv2 item holding a JPEG, PNG or bitmap
QImage LoadOggCover(const QString& path);    // first METADATA_BLOCK_PICTURE; jpeg/jpg, png, bmp
QImage LoadFlacCover(const QString& path);   // first picture block; jpeg/jpg, png, bmp
QImage LoadWMACover(const QString& path);    // first "WM/Picture"; jpeg/jpg, png
QImage LoadMP4Cover(const QString& path);    // first "covr"; by its first bytes: FF D8 JPEG, 89 50 PNG
