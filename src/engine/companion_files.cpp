/*
 * Finds files that go with a media file. FindCompanion lists the media file's folder through an
 * extension test and returns the first file in listing order, other than the media itself, whose
 * base name equals the media's. FindMxfAudioTracks lists the folder whose path has "VIDEO"
 * replaced by "AUDIO" and keeps the .mxf files named after the video plus a two-digit track
 * suffix.
 */
#include "engine/companion_files.h"

#include "engine/folder_listing.h"
#include "engine/media_extensions.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool AudioExtension(QStringView name)
{
    static const QStringList kExtensions{".aac", ".ac3", ".adt", ".adts", ".dts", ".dtshd", ".eac3", ".m1a", ".m2a", ".m4a",
                                         ".m4b", ".mka", ".mp1", ".mp2", ".mp3", ".mpa", ".oga", ".ogg", ".wav", ".wma"};
    // QStringList::contains compares case-sensitively here, against these lowercase entries.
    return kExtensions.contains(FileExtension(name));
}

bool SubtitleExtension(QStringView name)
{
    static const QStringList kExtensions{".idx", ".smi", ".sub", ".srt", ".psb", ".ssa", ".ass", ".usf", ".ssf"};
    return kExtensions.contains(FileExtension(name));
}

bool MxfExtension(QStringView name) { return FileExtension(name) == u".mxf"; }

// The file part of a path without its extension.
QString BaseName(const QString& path)
{
    const QString name = path.section(u'/', -1);
    // The extension is removed by length, so if ExtensionAsWritten yields ".mkv",
    // "/v/Film.part1.mkv" gives "Film.part1".
    return name.left(name.size() - ExtensionAsWritten(name).size());
}

QString FindCompanion(const QString& media, bool (*accept)(QStringView))
{
    const QString folder = QFileInfo(media).absolutePath();
    const auto listing = ListFolder(folder, accept);
    if (!listing) return {};
    const QString base = BaseName(media);
    for (const QString& file : listing->files)
        if (file != media && BaseName(file) == base) return file;
    return {};
}

} // namespace

QString FindCompanionAudio(const QString& media) { return FindCompanion(media, AudioExtension); }

QString FindCompanionSubtitle(const QString& media) { return FindCompanion(media, SubtitleExtension); }

QStringList FindMxfAudioTracks(const QString& video)
{
    const QString folder = QFileInfo(video).absolutePath();
    // The check is case-sensitive, and replace() below changes every "VIDEO" in the path, not only
    // the last folder's.
    if (!folder.contains(u"VIDEO")) return {};
    const auto listing = ListFolder(QString(folder).replace(QStringLiteral("VIDEO"), QStringLiteral("AUDIO")), MxfExtension);
    if (!listing) return {};
    // For a base name "A001C002", this matches "A001C00200" through "A001C00207"; escape() makes
    // the characters of the name match literally.
    const QRegularExpression track(QStringLiteral("^") + QRegularExpression::escape(BaseName(video)) + QStringLiteral("0[0-7]$"));
    QStringList tracks;
    for (const QString& file : listing->files)
        if (track.match(BaseName(file)).hasMatch()) tracks << file;
    // Name order, letter case aside, as the tracks were recorded.
    std::stable_sort(tracks.begin(), tracks.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // stable_sort keeps the listing order of names that differ only in letter case.
    return tracks;
}
