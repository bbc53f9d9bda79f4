#pragma once

#include "engine/player.h"
#include "engine/player_playlist.h"
#include "engine/player_view.h"

#include <QStringList>
#include <vector>

// A main window that remembers what the player showed.
class TRecordingPlayerView : public IPlayerView {
public:
    TPlayerControls controls;
    QStringList messages; // "<title name>: <text>"
    QString layout;       // "idle", "audio" or "video"
    QStringList started;
    int volumeLevel = -1;
    bool muted = false;
    TRepeatMode repeat = TRepeatMode::Off;
    bool boost = false;
    TEqualizerState equalizer;
    QString decoderHint;
    int recordingStops = 0;
    // Stays -1 until StopRecording is first called; a value of 0 means the recording ended before
    // any MediumStarted call.
    int startedWhenStopped = -1; // files started when a recording was last ended
    QStringList captions;   // stream captions by name: "SConnecting", "SBuffering"
    QStringList streamInfo; // "<kind>: <text>"
    QStringList questions;  // "<title name>: <text name>"
    // The single reply AskYesNo gives to every question; it is false unless a test sets it.
    bool answerYes = false;
    int streamStarts = 0;
    TMediumMenus menus;
    int menuShows = 0;
    QString marquee;
    QStringList nowPlaying; // "<video|audio>: <file>"
    // Grows in step with messages, so icons[i] is the icon of messages[i].
    std::vector<TMessageIcon> icons; // one per message

    void ApplyControls(const TPlayerControls& c) override { controls = c; }
    void ShowMediumLayout(bool video) override { layout = video ? QStringLiteral("video") : QStringLiteral("audio"); }
    void ShowIdleLayout() override { layout = QStringLiteral("idle"); }
    void ShowTimes(qint64, qint64) override {}
    // Only the decoder hint is emptied; the layout, menus and message lists keep what they
    // recorded.
    void ClearMediumDisplay() override { decoderHint.clear(); }
    void ShowAudioDecoderHint(const QString& hint) override { decoderHint = hint; }
    void ShowVolume(int level, bool m) override { volumeLevel = level; muted = m; }
    void ShowMessage(TTextName title, const QString& text, TMessageIcon icon) override
    {
        // A title whose entry name is "SFileNotFound" and the text "/a.mp3" give "SFileNotFound:
        // /a.mp3"; tests match that prefix.
        messages << Name(title) + QStringLiteral(": ") + text;
        icons.push_back(icon);
    }
    void MediumStarted(const QString& fileName) override { started << fileName; }
    void StopRecording() override
    {
        ++recordingStops;
        startedWhenStopped = int(started.size());
    }
    bool BoostChecked() const override { return boost; }
    TEqualizerState Equalizer() const override { return equalizer; }
    TRepeatMode RepeatMode() const override { return repeat; }
    void ShowStreamCaption(TTextName caption) override { captions << Name(caption); }
    void ShowStreamInfo(int kind, const QString& text) override { streamInfo << QString::number(kind) + QStringLiteral(": ") + text; }
    void StreamPlaybackStarted() override { ++streamStarts; }
    void ShowMenus(const TMediumMenus& m) override
    {
        menus = m;
        ++menuShows;
    }
    void ShowMarqueeText(const QString& text) override { marquee = text; }
    void ShowNowPlaying(const QString& fileName, bool video) override
    {
        nowPlaying << (video ? QStringLiteral("video: ") : QStringLiteral("audio: ")) + fileName;
    }
    bool AskYesNo(TTextName title, TTextName text) override
    {
        questions << Name(title) + QStringLiteral(": ") + Name(text);
        return answerYes;
    }

    // Copies exactly size() Latin-1 bytes from the entry's name, so no terminating zero byte is
    // needed.
    static QString Name(TTextName name) { return QString::fromLatin1(name.Entry().name.data(), qsizetype(name.Entry().name.size())); }
};

// A playlist of full paths whose rows the player plays.
class TFakePlaylist : public IPlayerPlaylist {
public:
    QStringList rows;
    QStringList durations;
    int playing = -1;
    // Must point at the player before PlayRow or RefreshPreviousNext; both dereference it without
    // a check.
    TPlayer* player = nullptr;
    QList<int> playedRows;
    QList<int> joinedRows; // rows whose files were joined to the one before

    void SetRows(const QStringList& paths)
    {
        rows = paths;
        // Gives each row an empty duration, so SetDuration can assign by index and rows that never
        // got a duration compare equal to an empty string.
        durations = QStringList(paths.size(), QString());
    }
    int Count() const override { return int(rows.size()); }
    int PlayingIndex() const override { return playing; }
    QString FullPath(int row) const override { return rows.value(row); }
    void SetDuration(int row, const QString& duration) override { durations[row] = duration; }
    void PlayRow(int row) override
    {
        // The row becomes current and is recorded before PlayFile runs, so the player already sees
        // it as playing while the file loads.
        playing = row;
        playedRows << row;
        player->PlayFile(rows[row]);
    }
    void SetPlayingRow(int row) override
    {
        playing = row;
        // A joined row goes into joinedRows and not into playedRows, so playedRows lists only rows
        // started through PlayRow.
        joinedRows << row;
    }
    void ReplaceByFile(const QString& fullPath) override
    {
        // The list shrinks to this one path and row 0 becomes current, but nothing is played.
        SetRows({fullPath});
        playing = 0;
    }
    void ClearPlayingRow() override { playing = -1; }
    // Previous needs a row before the current one and Next a row after it: with 3 rows and row 0
    // playing, Previous is off and Next is on; with a single row, both are off.
    void RefreshPreviousNext() override { player->SetPreviousNextEnabled(playing >= 1, playing < Count() - 1); }
};
