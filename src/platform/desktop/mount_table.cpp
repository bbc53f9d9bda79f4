/*
 * Reads the kernel's mountinfo text into volume records, undoing octal escapes in paths, and picks
 * out the volumes whose root holds a DVD-Video layout, with names matched in any letter case.
 */
#include "platform/desktop/mount_table.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs the backslash and three more characters; "\040" reads as octal 40, which
        // is 32, a space. A value over 255, such as "\777", or digits that do not parse leave the
        // backslash as plain text.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

// The entry of `folder` called `name` in any letter case; empty when none.
QString FindNoCase(const QString& folder, const QString& name)
{
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(entry);
    return {};
}

} // namespace

QList<TMountedVolume> ParseMountInfo(const QByteArray& text)
{
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    QList<TMountedVolume> volumes;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        // Before the "-" come at least the id through the options (indices 0 to 5), and the type
        // and source must follow it. For example, "36 35 98:0 / /mnt rw master:1 - ext3 /dev/sda1
        // rw" has the separator at 7, the type at 8 and the source at 9. Blank lines have fewer
        // than five fields.
        if (fields.size() < 5 || separator < 6 || separator + 2 >= fields.size()) continue;
        volumes.push_back({Unescape(fields[4]), Unescape(fields[separator + 2]), QString::fromUtf8(fields[separator + 1])});
    }
    return volumes;
}

QList<TMountedVolume> DvdVideoVolumes(const QList<TMountedVolume>& volumes)
{
    QList<TMountedVolume> found;
    for (const TMountedVolume& volume : volumes) {
        const QString videoTs = FindNoCase(volume.mountPoint, QStringLiteral("VIDEO_TS"));
        // An empty path from the inner lookup makes isFile false, so a VIDEO_TS folder without the
        // IFO file does not count.
        if (!videoTs.isEmpty() && QFileInfo(FindNoCase(videoTs, QStringLiteral("VIDEO_TS.IFO"))).isFile()) found.push_back(volume);
    }
    return found;
}
