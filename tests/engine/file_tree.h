#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <initializer_list>

// Creates empty files (and their folders) under `root`; a name ending in "/" is a folder.
inline void MakeTree(const QString& root, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const QString path = root + u'/' + QString::fromUtf8(n);
        if (path.endsWith(u'/')) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
}

// `names` under `root`, as full paths.
inline QStringList Under(const QString& root, std::initializer_list<const char*> names)
{
    QStringList paths;
    for (const char* n : names) paths << root + u'/' + QString::fromUtf8(n);
    return paths;
}
