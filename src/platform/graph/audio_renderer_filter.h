#pragma once

#include "platform/graph/graph_filter.h"

// The sound card's end of the graph: converts to what the sound server takes, applies the
// volume and plays through PulseAudio (or whatever sink the desktop offers without it). Without
// any sound output it has no sink and cannot be rendered to.
class TAudioRendererFilter : public TGraphFilter {
public:
    TAudioRendererFilter();

    // 0 (silence) to 10000 (full), linear.
    void SetVolume(int volume);
    int Volume() const { return fVolume; }
    // False when no sound server or device could be opened.
    bool HasOutput() const { return fHasOutput; }
    // The sound server's stream keeps the rate and channels it plays now: a file joined to the
    // chain later in another format is converted to them instead of reopening the stream.
    void HoldFormat();

private:
    GstElement* fFormat = nullptr;
    GstElement* fVolumeElement = nullptr;
    int fVolume = 10000;
    bool fHasOutput = false;
};
