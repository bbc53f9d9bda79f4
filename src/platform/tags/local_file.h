#pragma once

#include <QFile>
#include <QString>
#include <taglib/tfilestream.h>

// Opens a local name (which may carry raw bytes, see local_name.h) for reading through QFile.
bool OpenLocalFileForReading(QFile& file, const QString& name);

// A local name opened read-only as TagLib reads files.
struct TTagReadStream {
    explicit TTagReadStream(const QString& name);
    TagLib::FileStream stream;
};
