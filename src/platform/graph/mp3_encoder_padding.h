#pragma once

#include <QByteArray>
#include <QString>
#include <gst/gst.h>
#include <optional>

// The encoder delay and padding an MP3's Xing/Info frame declares in the LAME fields when the
// file was made by FFmpeg, which writes them under its own name ("Lavc58.91", "Lavf59.27").
// GStreamer's MP3 parser honours the fields under LAME's name only, so these files would play
// with the encoder's silence at both ends and click where two of them join.
struct TMp3EncoderPadding {
    int rate = 0;
    int samplesPerFrame = 0;
    qint64 frames = 0; // audio frames after the Info frame
    // Decoded samples to drop at the start and at the end (the decoder's own delay included).
    int skip = 0;
    int padding = 0;

    // From the bytes of the first frame; nullopt when it declares nothing or declares it under a
    // name the parser honours itself.
    static std::optional<TMp3EncoderPadding> OfFirstFrame(const QByteArray& frame);
    static std::optional<TMp3EncoderPadding> Read(const QString& fileName);
};

// Trims the parsed frames leaving `pad` as the parser does for LAME's files: the first frames'
// timestamps move back by the skip and the first and last frames carry how much of their
// decoded sound to drop. Stays out of the way when the parser already trims the stream.
void TrimMp3EncoderPadding(GstPad* pad, const TMp3EncoderPadding& padding);
