#pragma once

#include "support/spawned_tool.h"
#include "support/temp_env.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// Media files made by ffmpeg when a test first asks for them, kept for the test program's run.
class TMediaFixtures {
public:
    static TMediaFixtures& Instance()
    {
        static TMediaFixtures fixtures;
        return fixtures;
    }

    // Makes `name` with the given ffmpeg input and output arguments unless it exists already.
    // Returns the full path, or an empty string when ffmpeg failed.
    QString Make(const QString& name, const QStringList& arguments)
    {
        const QString path = fDir.filePath(name);
        if (QFileInfo::exists(path)) return path;
        QByteArray errors;
        if (!TSpawnedTool::Run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments + QStringList{path}, 120000, &errors)) {
            qWarning("ffmpeg failed for %s: %s", qPrintable(name), errors.constData());
            return {};
        }
        return path;
    }

    // A sine tone of `seconds` at `frequency` Hz.
    QString Tone(const QString& name, int frequency, double seconds, const QStringList& codec = {})
    {
        return Make(name, QStringList{"-f", "lavfi", "-i", QStringLiteral("sine=f=%1:d=%2:sample_rate=44100").arg(frequency).arg(seconds)} + codec);
    }

    QString Path(const QString& name) const { return fDir.filePath(name); }

private:
    TMediaFixtures() = default;

    // Under the temporary folder the program started with, whichever test asks first.
    QTemporaryDir fDir{kProgramTempPath + QStringLiteral("/media-fixtures-XXXXXX")};
};
