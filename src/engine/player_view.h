#pragma once

#include "engine/dvd_menus.h"
#include "engine/equalizer_bands.h"
#include "engine/medium_menus.h"
#include "engine/player_controls.h"
#include "engine/repeat_mode.h"
#include "platform/texts/named_text_table.h"

#include <QString>
#include <QtGlobal>

enum class TMessageIcon { Information, Warning, Error };

// What the player asks of the main window. The player never touches a widget; the window
// implements this and shows what it is told. Every call comes on the UI thread.
class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    virtual void ApplyControls(const TPlayerControls& controls) = 0;
    // The window follows the medium just built: video takes the compact layout sized to its
    // picture, audio the full layout with the visualisation.
    virtual void ShowMediumLayout(bool video) = 0;
    // Nothing open: the compact layout with the logo.
    virtual void ShowIdleLayout() = 0;
    // Time labels, LEDs and seek bar at these times (both 0 when idle).
    virtual void ShowTimes(qint64 positionMs, qint64 durationMs) = 0;
    // Caption, title, cover and the audio-mixer hint of the closed medium go.
    virtual void ClearMediumDisplay() = 0;
    // Which decoder plays and what reaches the sound card.
    virtual void ShowAudioDecoderHint(const QString& hint) = 0;
    virtual void ShowVolume(int level, bool muted) = 0;
    // A modal message: title from the named texts, the text beneath it.
    virtual void ShowMessage(TTextName title, const QString& text, TMessageIcon icon) = 0;
    // A file started: the Recent Files menu takes it.
    virtual void MediumStarted(const QString& fileName) = 0;
    // A new medium or closing the current one ends a running device recording: the record
    // button is released and the recording's files are finished.
    virtual void StopRecording() = 0;

    // Network streams; a view that never plays one keeps the defaults.
    // The window caption while a stream opens ("Connecting...", "Buffering...").
    virtual void ShowStreamCaption(TTextName) {}
    // Kind 1: the stream's title for the marquee; kind 2: its format line for the Audio menu.
    virtual void ShowStreamInfo(int, const QString&) {}
    // The window's part of a stream's start: marquee, pictures, caption, clipboard.
    virtual void StreamPlaybackStarted() {}
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(TTextName, TTextName) { return false; }

    // DVDs; a view without DVD menus keeps the defaults.
    // The DVD menus and the information menus as they are now.
    virtual void ShowDvdMenus(const TDvdMenus&) {}
    // A DVD started: the window shows its caption ("DVD") and the video layout.
    virtual void DvdPlaybackStarted() {}
    // The stream, edition, chapter, track and filter menus as they are now.
    virtual void ShowMenus(const TMediumMenus&) {}
    // The title a cue track being heard gives the marquee.
    virtual void ShowMarqueeText(const QString&) {}
    // A file has started: its title, cover and cue tracks (which come back by SetTracks).
    virtual void ShowNowPlaying(const QString&, bool) {}
    // The aspect correction of a 704-pixel 4:3 picture, applied or taken back (the Adjust
    // Aspect Ratio command); nothing without video.
    virtual void AdjustAspectRatio(bool) {}

    // Choices the window keeps.
    virtual bool BoostChecked() const = 0;
    // The equalizer window's switch and bands.
    virtual TEqualizerState Equalizer() const = 0;
    virtual TRepeatMode RepeatMode() const = 0;
};
