#pragma once

// What the transport offers at a moment: which commands and buttons may run, what the Play
// button shows and which marks are set. The player computes it in plain code; the main window
// applies it to its actions and buttons.
struct TPlayerControls {
    bool playPause = false;        // the Play/Pause command and the Play button
    bool playShowsPause = false;   // the Play button's picture: "pause" while the medium plays
    bool playPauseChecked = false;
    bool stop = false;             // the Stop command and button
    bool stopChecked = false;
    bool previous = false;
    bool next = false;
    bool seekBar = false;          // a local file is playing: the seek bar answers
    bool displayTimer = false;     // the 200-ms position display runs
    bool mediaCommands = false;    // Add Bookmark, File Information, File Location, the jumps
    bool rates = false;            // Decrease, Increase and Reset Rate
    bool frameless = false;
    bool videoCommands = false;    // Full Screen, Snapshot, Pan&Scan, Window Size
    bool colorControl = false;
    bool record = true;            // device recording is possible while nothing plays
    bool streamPlaying = false;    // a network stream plays: its timer runs, File Information answers

    bool operator==(const TPlayerControls&) const = default;
};
