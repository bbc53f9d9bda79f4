#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replaces the file at `path` with `bytes` in one step: the data goes to a temporary file
// "<name>.XXXXXX" in the same folder; every write, the flush to disk and the close are checked,
// and only then is the temporary renamed over the old file. A crash, a full disk or any other
// failure leaves the old file as it was (a crash may leave the temporary behind, see
// RemoveStaleTemporaryFiles). On failure `error` (if given) receives a description; the caller
// reports it. A new file gets the usual permissions (0666 less the umask), a replaced one keeps
// its own. `check`, when given, looks at the closed temporary before the rename; a false answer
// (with its description in `error`) leaves the old file as it was.
using TTemporaryCheck = std::function<bool(const QString& temporaryPath, QString* error)>;
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr, const TTemporaryCheck& check = {});

// Whether `fileName` is a temporary of WriteFileAtomically for a file named `targetName`.
bool IsAtomicTemporaryOf(const QString& fileName, const QString& targetName);
