#pragma once

#include <QList>
#include <QString>

// One item of the stream, edition, chapter, track and filter menus: radio items except the
// filters, whose item opens the filter's property page.
struct TMenuEntry {
    QString caption;
    bool checked = false;
    bool enabled = true;
    bool newColumn = false; // the item starts a new column of its menu
    bool operator==(const TMenuEntry&) const = default;
};

enum class TMenuKind { Video, Audio, Subtitles, Editions, Chapters, Tracks, Filters };

// What the menus of the open medium hold. The player keeps it and publishes every change; the
// window shows it and answers a choice with the kind and the item's position.
struct TMediumMenus {
    QList<TMenuEntry> video, audio, subtitles, editions, chapters, tracks, filters;
    // The Audio items are a companion audio file's streams, not the file's own.
    bool companionAudio = false;

    QList<TMenuEntry>& Of(TMenuKind kind);
    const QList<TMenuEntry>& Of(TMenuKind kind) const;
    // Checks item `position` alone; false when there is no such item.
    bool Check(TMenuKind kind, int position);
    bool operator==(const TMediumMenus&) const = default;
};
