#pragma once

#include "platform/graph/graph_filter.h"

// A filter made of one element with static pads: its sink pads are the inputs and its src pads
// the outputs, each in the element's pad order. Used for filters the graph does not build itself
// (the DSP filter) and for the subtitle renderer.
class TElementFilter : public TGraphFilter {
public:
    TElementFilter(const QUuid& classId, TFilterRole role, GstElement* element, void* controlInterface = nullptr,
                   const QUuid& controlInterfaceId = {});

    void* QueryInterface(const QUuid& iid) override;

private:
    void* fControl;
    QUuid fControlId;
};

// "DirectVobSub": draws text and picture subtitles onto the video. Input 0 takes the video,
// input 1 the subtitle stream; output 0 gives the video with the subtitles drawn in.
std::unique_ptr<TElementFilter> MakeSubtitleFilter();
