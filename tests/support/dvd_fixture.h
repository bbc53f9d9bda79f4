#pragma once

#include "support/spawned_tool.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// The test DVD (see make_dvd_folder.sh): made with ffmpeg, spumux and dvdauthor when a test first
// asks for it and kept for the test program's run. Root() holds VIDEO_TS.
class TDvdFixture {
public:
    static TDvdFixture& Instance()
    {
        static TDvdFixture fixture;
        return fixture;
    }

    // The folder holding VIDEO_TS; empty when it could not be made.
    QString Root()
    {
        if (!fMade) {
            fMade = true;
            QByteArray errors;
            const QString root = fDir.filePath(QStringLiteral("disc"));
            if (TSpawnedTool::Run(QStringLiteral("bash"), {QStringLiteral(DVD_FIXTURE_SCRIPT), root}, 120000, &errors)) fRoot = root;
            else qWarning("the test DVD could not be made: %s", errors.constData());
        }
        return fRoot;
    }
    QString VideoTs() { return Root().isEmpty() ? QString() : Root() + QStringLiteral("/VIDEO_TS"); }

    // A copy of the DVD in a folder of its own, to be damaged by a test; a copy of that name
    // made earlier in the run (by a repeated test) is replaced.
    QString Copy(const QString& name)
    {
        const QString target = fDir.filePath(name + QStringLiteral("/VIDEO_TS"));
        QDir(fDir.filePath(name)).removeRecursively();
        if (Root().isEmpty() || !QDir().mkpath(target)) return {};
        for (const QFileInfo& file : QDir(VideoTs()).entryInfoList(QDir::Files))
            if (!QFile::copy(file.filePath(), target + u'/' + file.fileName())) return {};
        return fDir.filePath(name);
    }

    // Writes `value` at `offset` of the file `name` of the copy at `root` and of its backup (the
    // .BUP of an .IFO), as a disc authored that way would hold it.
    static bool Patch(const QString& root, const QString& name, qint64 offset, quint8 value)
    {
        QStringList names{name};
        if (name.endsWith(QLatin1String(".IFO"))) names << name.chopped(4) + QStringLiteral(".BUP");
        for (const QString& each : names) {
            QFile f(root + QStringLiteral("/VIDEO_TS/") + each);
            const char byte = char(value);
            if (!f.open(QIODevice::ReadWrite) || !f.seek(offset) || f.write(&byte, 1) != 1) return false;
        }
        return true;
    }

private:
    QTemporaryDir fDir;
    bool fMade = false;
    QString fRoot;
};
