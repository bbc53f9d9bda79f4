#pragma once

// What plays after the end of a medium: the same file, the next row round the playlist, or
// the next row and then nothing (or the folder's next file).
enum class TRepeatMode { Off, File, Playlist };
