/*
 * Turns a cue sheet into Tracks-menu captions by loading it with TCUESheet, which reads from a
 * path. An embedded sheet's text is therefore first saved to a temporary file, then loaded and
 * removed. Both entry points share TracksOf for the captions.
 */
#include "app/cue_track_entries.h"

#include "lists/cue_sheet.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/texts/text_helpers.h"

#include <QFile>
#include <QLoggingCategory>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcCue, "ondarix.cue")

const QString kTemporaryName = QStringLiteral("tmp.cue");

QByteArray Utf16WithMark(const QString& text)
{
    // Writes FF FE, then each UTF-16 code unit with its low byte first. For example, "A" (U+0041)
    // becomes 41 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A one-line caption: a name holding line breaks or other control characters would break the
// menu and the time read back from it.
QString OneLine(const QString& text)
{
    QString line;
    // Replaces code points below 0x20 and 0x7F with a space, so "a\nb" becomes "a b".
    for (const QChar c : text) line += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(u' ') : c;
    return line;
}

QList<TMenuEntry> TracksOf(const TCUESheet& sheet)
{
    QList<TMenuEntry> tracks;
    TCUEAlbumInfo album;
    sheet.GetInfo(album);
    const QString albumPerformer = album.Performer.trimmed();
    const int count = sheet.GetTrackCount(0);
    tracks.reserve(count);
    for (int t = 0; t < count; ++t) {
        qint64 start = 0;
        TCUETrackIndexData data;
        // A track without a start or without index 0 data is skipped, so the list can be shorter
        // than count.
        if (!sheet.GetTrackStart(0, t, start) || !sheet.GetIndexData(0, t, 0, data)) continue;
        const QString performer = albumPerformer.isEmpty() ? data.Perfomer : album.Performer;
        // A negative start is clamped to 0 and milliseconds are cut to whole seconds: 90500 gives
        // 90.
        tracks.append({FormatSeconds(quint32(std::max<qint64>(start, 0) / 1000)) + u' ' + OneLine(performer) + QStringLiteral(" - ") + OneLine(data.Title)});
    }
    return tracks;
}

} // namespace

QList<TMenuEntry> EmbeddedCueTracks(const QString& cueText)
{
    if (cueText.trimmed().isEmpty()) return {};
    // The lock is held through the write, the load and the removal, so no two calls use the
    // temporary file at once.
    static std::mutex temporaryInUse;
    std::lock_guard lock(temporaryInUse);
    if (!EnsureDataFolder()) return {};
    const QString path = DataFilePath(kTemporaryName);
    QString error;
    if (!WriteFileAtomically(path, Utf16WithMark(cueText), &error)) {
        qCWarning(lcCue).noquote() << "the embedded cue sheet cannot be saved:" << error;
        return {};
    }
    TCUESheet sheet;
    const bool loaded = sheet.Load(path);
    // The file is removed whether or not the load succeeded.
    QFile::remove(path);
    return loaded ? TracksOf(sheet) : QList<TMenuEntry>();
}

QList<TMenuEntry> CueFileTracks(const QString& sheetPath)
{
    TCUESheet sheet;
    return sheet.Load(sheetPath) ? TracksOf(sheet) : QList<TMenuEntry>();
}
