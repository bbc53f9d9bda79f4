#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUrl>

// Local file names are bytes on Linux. Most are UTF-8, but old disks and archives hold names in
// Latin-1 and other code pages, which Qt's own file functions turn into U+FFFD and then cannot
// reach. Such a name travels through the program as a QString in which every byte that is not
// part of valid UTF-8 is the lone surrogate U+DC80 + (byte - 0x80), so it goes back to the very
// bytes the file system gave. A name that is valid UTF-8 is the same QString Qt would give.
//
// Qt's file classes cannot open such a name: everything that touches the file system by name uses
// these functions or LocalNameBytes().

QString LocalNameFromBytes(QByteArrayView bytes);
QByteArray LocalNameBytes(QStringView name);
// True when the name carries bytes that are not UTF-8.
bool HasRawBytes(QStringView name);
// The name as a person reads it: every raw byte shows as U+FFFD.
QString ReadableName(QStringView name);

// A regular file, or a link to one.
bool IsLocalFile(const QString& name);
// A folder, or a link to one.
bool IsLocalFolder(const QString& name);

// file:// URLs of absolute names carry raw bytes as percent escapes.
QString LocalNameFromFileUrl(const QUrl& url);
QUrl FileUrlOfLocalName(const QString& name);

// In the program's text files (UTF-8 or UTF-16) an absolute name with raw bytes is written as its file://
// URL, which every reader of those files already takes; any other name is written as it is.
QString StorableLocalName(const QString& name);
// The name a stored line means: a file:// URL becomes its local name, anything else is unchanged.
QString LocalNameFromStored(const QString& text);
