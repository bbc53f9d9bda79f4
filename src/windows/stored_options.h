#pragma once

#include <QString>

struct TOption;

// The folders the options window keeps: device recordings, snapshots, stream recordings.
enum class TOptionFolder { Recording, Snapshots, StreamRecording };

const TOption& FolderOption(TOptionFolder which);
// The user's music folder, or pictures folder for snapshots, with its trailing delimiter.
QString DefaultFolder(TOptionFolder which);
// A folder with its trailing delimiter, as the folder settings keep it.
QString WithDelimiter(const QString& folder);

// A folder setting that is empty or names no folder becomes its default; the SoundFont settings
// are cleared when its file is gone.
void CheckStoredFoldersAndSoundFont();

// The options window's settings made sane and complete whether or not the window was ever made,
// so every reader finds what the window would show: TimeOut takes one of its ten values, the
// folders and the SoundFont are checked, and the defaults the window owns are written. Runs at
// start, and again when the window is made.
void CheckStoredOptions();
