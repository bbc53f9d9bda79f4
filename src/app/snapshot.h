#pragma once

#include <QDateTime>
#include <QString>

class QImage;

// A snapshot's file: the folder (ending in a separator), the window caption and "_image_" or,
// without a caption, "Image_", the date "yyyy.mm.dd", "_", the time "hh.nn.ss" and the
// extension of `imageType` ("0" BMP, "1" JPG, "2" PNG; anything else BMP).
QString SnapshotFileName(const QString& folder, const QString& caption, const QDateTime& when, const QString& imageType);

// Saves the frame under that name in the stored folder and format; a frame that cannot be
// saved is dropped without a word to the user (the log says why). Returns the name written,
// or empty.
QString SaveSnapshot(const QImage& frame, const QString& caption);
