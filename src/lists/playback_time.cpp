/*
 * ReadPlaybackTime turns one file's general duration, which the library gives in milliseconds,
 * into formatted seconds. FillPlaybackTimes loads the library once and walks the model's empty
 * durations. Between rows it hands control away, then compares the model's revision to stop when
 * rows have changed.
 */
#include "lists/playback_time.h"

#include "lists/media_info_library.h"
#include "lists/playlist_model.h"
#include "platform/texts/text_helpers.h"

#include <algorithm>

QString ReadPlaybackTime(const TMediaInfoLibrary& library, const QString& path)
{
    const auto inform = library.Inform(path, QStringLiteral("General;%Duration%"));
    if (!inform) return TPlaylistModel::MissingMarker;
    // Milliseconds, sometimes with a fraction.
    bool ok = false;
    // Only the part before the first dot is parsed: "215347.5" gives 215347 ms, which becomes 215
    // s. The seconds are capped at the largest 32-bit value.
    const qulonglong milliseconds = inform->section(u'.', 0, 0).trimmed().toULongLong(&ok);
    if (!ok) return {};
    return FormatSeconds(quint32(std::min<qulonglong>(milliseconds / 1000, 0xFFFFFFFFu)));
}

void FillPlaybackTimes(TPlaylistModel& model, const std::function<void()>& betweenRows)
{
    const TMediaInfoLibrary library;
    if (!library.Loaded()) return;
    const quint64 revision = model.Revision();
    for (int row = 0; row < model.Count(); ++row) {
        if (!model.Duration(row).isEmpty()) continue;
        if (betweenRows) betweenRows();
        // Checked after betweenRows, because events that run there may remove or move rows.
        if (model.Revision() != revision || row >= model.Count()) return;
        if (!model.Duration(row).isEmpty()) continue;
        model.SetDuration(row, ReadPlaybackTime(library, model.FullPath(row)));
    }
}
