#pragma once

#include <QString>

class TMediaGraph;

// What reaches the sound card, as the audio renderer's input carries it.
struct TAudioOutputFormat {
    int rate = 0;
    int bits = 0;
    int channels = 0;
    bool isFloat = false;
    bool spdif = false; // compressed AC-3 / E-AC-3 passed through
    bool dts = false;   // compressed DTS passed through
};

// The audio-mixer button's hint: the decoder's name, the input stream (when the Audio menu
// names it) and the output format, one per line:
//   Audio Decoder: avdec_aac
//   Output: PCM, 48000Hz - 32 Bit Float - 6 Channels
QString AudioDecoderHint(const QString& decoder, const QString& input, const TAudioOutputFormat& output);

// The same for the graph: the filter feeding the DSP filter or the audio renderer, and the
// renderer's input format. Empty when no audio renderer is connected.
QString BuildAudioDecoderHint(const TMediaGraph& graph, const QString& input);

// The video decoder for the statistics: the filter feeding the video renderer or the subtitle
// filter, followed by " [inner decoder]" for our own decoder. Empty without video.
QString VideoDecoderName(const TMediaGraph& graph);
