#include "platform/store/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DataFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ondarix");
}

bool EnsureDataFolder()
{
    const QString path = DataFolderPath();
    if (QFileInfo(path).isDir()) return true;
    QDir().mkdir(path);
    return QFileInfo(path).isDir();
}

QString DataFilePath(const QString& fileName) { return DataFolderPath() + u'/' + fileName; }
