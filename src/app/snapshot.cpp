/*
 * Builds a timestamped snapshot file name and writes a frame under it. SaveSnapshot reads the
 * folder and image type from the "Global" settings and falls back to the user's pictures folder.
 * It encodes the image in memory in the format that matches the extension SnapshotFileName chose,
 * then writes the bytes atomically.
 */
#include "app/snapshot.h"

#include "platform/store/atomic_file.h"
#include "platform/store/settings_store.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(lcSnapshot, "ondarix.snapshot")
}

QString SnapshotFileName(const QString& folder, const QString& caption, const QDateTime& when, const QString& imageType)
{
    // Any type other than "1" or "2", including an empty setting, gives ".bmp". For example,
    // caption "Clip" with type "2" yields folder + "Clip_image_" + timestamp + ".png".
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
    // A '/' is added when missing, because SnapshotFileName joins folder and stem by plain
    // concatenation.
    if (!folder.endsWith(u'/')) folder += u'/';
    const QString name =
        SnapshotFileName(folder, caption, QDateTime::currentDateTime(), ReadSetting(global, QStringLiteral("ImageFileType")));
    // The format is read back from the extension rather than the setting, so the file's contents
    // and its name always agree.
    const char* format = name.endsWith(u".jpg") ? "JPG" : name.endsWith(u".png") ? "PNG" : "BMP";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Encoding into memory first means a frame that fails to encode leaves no file behind.
    if (!buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, format)) return {};
    // Written whole or not at all, so nothing ever finds half a picture under the final name.
    QString error;
    if (WriteFileAtomically(name, bytes, &error)) return name;
    qCWarning(lcSnapshot).noquote() << "cannot save the snapshot" << name << error;
    return {};
}
