#include "app/snapshot.h"

#include "platform/store/settings_store.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

QString SnapshotFileName(const QString& folder, const QString& caption, const QDateTime& when, const QString& imageType)
{
    const QString extension = imageType == u"1" ? QStringLiteral(".jpg") : imageType == u"2" ? QStringLiteral(".png") : QStringLiteral(".bmp");
    const QString stem = caption.isEmpty() ? QStringLiteral("Image_") : caption + QStringLiteral("_image_");
    return folder + stem + when.toString(QStringLiteral("yyyy.MM.dd_hh.mm.ss")) + extension;
}

QString SaveSnapshot(const QImage& frame, const QString& caption)
{
    if (frame.isNull()) return {};
    const QString global = QStringLiteral("Global");
    QString folder = ReadSetting(global, QStringLiteral("SaveImagePath"));
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QDir::separator();
    if (!folder.endsWith(u'/')) folder += u'/';
    const QString name =
        SnapshotFileName(folder, caption, QDateTime::currentDateTime(), ReadSetting(global, QStringLiteral("ImageFileType")));
    // Written whole or not at all, so nothing ever finds half a picture under the final name.
    QSaveFile file(name);
    const char* format = name.endsWith(u".jpg") ? "JPG" : name.endsWith(u".png") ? "PNG" : "BMP";
    if (!file.open(QIODevice::WriteOnly) || !frame.save(&file, format)) {
        file.cancelWriting();
        return {};
    }
    return file.commit() ? name : QString();
}
