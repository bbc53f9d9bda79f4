#pragma once

#include "platform/graph/graph_filter.h"

// A video or audio decoder. The inner decoder element is chosen when the input is connected,
// from the upstream format: with `ffmpegOnly` among the FFmpeg decoders (the player's own
// decoders), otherwise among every decoder GStreamer ranks for that format.
class TDecoderFilter : public TGraphFilter {
public:
    TDecoderFilter(const QUuid& classId, TFilterRole role, bool ffmpegOnly);

    bool PrepareInput(int index, GstCaps* caps) override;
    // The factory name of the decoder in use ("avdec_aac"); empty before a connection.
    QString DecoderName() const;

private:
    bool fFfmpegOnly;
    GstElement* fDecoder = nullptr;
    GstPad* fSinkGhost = nullptr;
    GstPad* fSrcGhost = nullptr;
};
