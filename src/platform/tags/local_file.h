#pragma once

#include <QFile>
#include <QString>

// Opens a local name (which may carry raw bytes, see local_name.h) for reading through QFile.
bool OpenLocalFileForReading(QFile& file, const QString& name);
