#pragma once

#include "platform/graph/graph_filter.h"

#include <functional>
#include <memory>

// A filter made of one element with static pads: its sink pads are the inputs and its src pads
// the outputs, each in the element's pad order. Used for filters the graph does not build itself
// (the DSP filter) and for the subtitle renderer.
class TElementFilter : public TGraphFilter {
public:
    // Answers "ask the filter for an interface": the interface for the id, or null.
    using TInterfaceResolver = std::function<void*(const QUuid& iid)>;

    TElementFilter(const QUuid& classId, TFilterRole role, GstElement* element, TInterfaceResolver interfaces = {});

    void* QueryInterface(const QUuid& iid) override;

private:
    TInterfaceResolver fInterfaces;
};

// "DirectVobSub": draws text and picture subtitles onto the video. Input 0 takes the video,
// input 1 the subtitle stream; output 0 gives the video with the subtitles drawn in.
std::unique_ptr<TElementFilter> MakeSubtitleFilter();
