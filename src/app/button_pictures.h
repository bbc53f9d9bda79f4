#pragma once

#include <QIcon>

// The control panel's button pictures, drawn as vectors so they are sharp at any scale. Light
// skins get dark ink and dark skins light ink; the pictures that carry a state (record lit,
// Boost on, a repeat mode) are drawn in colour on either.
enum class TPicture {
    Play, Pause, Stop, Previous, Next, Record, RecordLit,
    VolumeHigh, VolumeLow, Muted, BoostOff, BoostOn, Equalizer, ColorControl, AudioMixer,
    RepeatOff, RepeatFile, RepeatPlaylist, Playlist, OnAir, MainMenu,
};

QIcon PictureIcon(TPicture picture, bool darkSkin);
