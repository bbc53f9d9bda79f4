#pragma once

#include <QString>
#include <QStringList>

// Files that go with a video: sound or subtitles beside it under the same name, and the audio
// tracks of a camera card's MXF recording. Names are compared exactly (letter case counts).

// The first file in `media`'s folder whose extension is a companion audio one (.aac .ac3 .adt
// .adts .dts .dtshd .eac3 .m1a .m2a .m4a .m4b .mka .mp1 .mp2 .mp3 .mpa .oga .ogg .wav .wma) and
// whose name without it is `media`'s name without its own; empty for none.
QString FindCompanionAudio(const QString& media);
// The same for subtitles: .idx .smi .sub .srt .psb .ssa .ass .usf .ssf.
QString FindCompanionSubtitle(const QString& media);
// The camera card's audio tracks of an MXF video: in the folder `video`'s folder names with
// every "VIDEO" made "AUDIO", the ".mxf" files named as the video followed by "0" and a digit
// from 0 to 7, in name order. Empty when the folder path holds no "VIDEO".
QStringList FindMxfAudioTracks(const QString& video);
