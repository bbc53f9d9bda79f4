#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A DVD bookmark's state file: where the navigator was, in a text format of our own. The first
// line names the format and its version ("OndarixDvdState 1"); then one "key=value" line each.
// A reader takes the keys it knows and ignores the others, so a later version that adds keys
// stays readable; a file without the first line, or without a title and time, is not a state.
struct TDvdBookmarkState {
    int title = 0;   // 1-based
    int chapter = 1; // 1-based
    qint64 timeMs = 0;
    int audio = 0;
    int subpicture = 0;
    bool subpicturesOn = true;
    int angle = 1;

    bool operator==(const TDvdBookmarkState&) const = default;
};

inline constexpr int kDvdStateVersion = 1;

QByteArray FormatDvdState(const TDvdBookmarkState& state);
std::optional<TDvdBookmarkState> ParseDvdState(const QByteArray& bytes);

// Writes the state file whole or not at all; false with the reason on failure.
bool SaveDvdStateFile(const QString& path, const TDvdBookmarkState& state, QString* error);
// Nothing when the file is missing, unreadable, larger than a state file can be, or not a state.
std::optional<TDvdBookmarkState> LoadDvdStateFile(const QString& path);
