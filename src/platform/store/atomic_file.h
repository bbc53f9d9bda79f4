#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes` in one step: the data goes to a temporary file in the
// same folder, is flushed to disk and renamed over the old file. A crash or a full disk leaves
// either the old file or the new one, never a part of either. On failure `error` (if given)
// receives a description and the old file is untouched.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
