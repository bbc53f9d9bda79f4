#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Makes a file's new bytes from its current ones; nothing (with `error`) when it cannot.
using TTagEdit = std::function<std::optional<QByteArray>(const QByteArray& current, QString* error)>;
// Looks at the written copy: are the tags there as they were meant to be?
using TTagCheck = std::function<bool(const QString& copyPath, QString* error)>;

// Rewrites the tags of a file so that it is never left broken: the new bytes go to a copy in
// the same folder, which is read back and checked (every byte as made, `check` on it, the audio
// between the tags untouched, and it decodes to as many audio frames as the original did when
// the original decodes at all), and only then renamed over the original, keeping its
// permissions. A file the user may not write, a folder that takes no new file, a file that is
// gone or changed meanwhile, and any failed step leave the original byte-identical and return
// false with a description in `error`. Runs on the calling thread; the decoding takes about as
// long as decoding the file twice.
bool RewriteTagsSafely(const QString& path, const TTagEdit& edit, const TTagCheck& check, QString* error);
