#pragma once

#include "platform/graph/mp4_audio_track.h"

#include <QString>
#include <gst/gst.h>
#include <memory>

inline constexpr const char* kMp4AudioSourceFactory = "qxmp4audiosrc";

// A seekable source of the AAC frames of an M4A file as its table lists them, every one of them,
// stamped with its time in the content. The priming and the end padding are marked on their
// frames for the decoder to drop (GstAudioClippingMeta in samples), so the decoded sound is the
// content to the sample. After a seek the frame before the one asked for is sent too, for the
// decoder's overlap; the decoder drops it by its time.
GstElement* MakeMp4AudioSource(const QString& fileName, std::shared_ptr<const TMp4AudioTrack> track);

// The stream the source carries, with its codec and language, as a demuxer would describe it.
GstStream* Mp4AudioStream(const TMp4AudioTrack& track);
