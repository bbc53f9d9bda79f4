/*
 * Locates the program's data folder and the files in it, creates the folder when it is missing,
 * and clears leftovers of interrupted atomic saves. Every path is built from DataFolderPath on
 * each call; nothing is cached.
 */
#include "platform/store/data_folder.h"

#include "platform/store/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(lcDataFolder, "ondarix.datafolder")

// The files the program itself writes into its data folder.
const char* const kOwnFiles[] = {"Options.ini", "Registry.ini", "EQ.xml", "playlist", "urllist", "urllink", "booklistf", "booklist", "tmp.cue"};

} // namespace

QString DataFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ondarix");
}

bool EnsureDataFolder()
{
    const QString path = DataFolderPath();
    // An existing folder returns at once; otherwise the result of mkpath is not trusted and the
    // folder is checked again, so one created meanwhile by another process still counts.
    if (QFileInfo(path).isDir()) return true;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

QString DataFilePath(const QString& fileName) { return DataFolderPath() + u'/' + fileName; }

void RemoveStaleTemporaryFiles()
{
    const QDir folder(DataFolderPath());
    // Symbolic links are not listed, so none is ever removed; hidden and system entries are
    // included.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const QString name = entry.fileName();
        for (const char* own : kOwnFiles) {
            if (!IsAtomicTemporaryOf(name, QLatin1String(own))) continue;
            if (QFile::remove(entry.filePath())) qCInfo(lcDataFolder) << "removed the unfinished save" << name;
            else qCWarning(lcDataFolder) << "cannot remove the unfinished save" << name;
            // A name can match only one of the program's files, so the search stops at the first
            // match.
            break;
        }
    }
}
