#pragma once

#include "platform/graph/graph_filter.h"

#include <QString>
#include <atomic>
#include <gst/audio/audio.h>
#include <memory>
#include <mutex>

// A video or audio decoder. The inner decoder element is chosen from the upstream format: with
// `ffmpegOnly` among the FFmpeg decoders (the player's own decoders), otherwise among every
// decoder GStreamer ranks for that format. When the format changes to one the decoder cannot
// take (another audio stream with another codec was enabled), the inner decoder is replaced
// as the new format arrives, on the streaming thread, so playback goes on. A stream stored
// uncompressed in its kind passes through unchanged.
class TDecoderFilter : public TGraphFilter {
public:
    TDecoderFilter(const QUuid& classId, TFilterRole role, bool ffmpegOnly);

    bool PrepareInput(int index, GstCaps* caps) override;
    // The factory name of the decoder in use ("avdec_aac"); empty before a connection.
    QString DecoderName() const;
    // An audio decoder's output channels, the mixer's choice: 0 as decoded, 1 mono, 2 stereo
    // (mixed down or up by the converter). False for a video decoder or another count.
    bool SetOutputChannels(int channels);
    int OutputChannels() const { return fOutputChannels.load(); }
    // An audio decoder whose output is joined to a chain later: it leaves only in the formats
    // `accepted` lists (the chain's), as it would had it negotiated with the chain itself.
    bool LimitOutput(const GstCaps* accepted);
    // Whether a mix keeps the level-keeping scaling of the converter (on, the default: nothing
    // can clip, a downmix is quieter than its channels) or is heard at the level of its channels
    // (loud channels may clip). Applies to the playing stream at once. False for a video decoder.
    bool SetNormalised(bool normalised);
    bool Normalised() const { return fNormalised; }

private:
    // The best decoder factory for the format (caller owns it), or null.
    GstElementFactory* FindFactory(GstCaps* caps) const;
    GstElement* MakeDecoder(GstCaps* caps) const;
    static GstPadProbeReturn AnswerAcceptCaps(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn WatchCaps(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    // The decoded format reaching the converter, for the gain of an unscaled mix.
    static GstPadProbeReturn WatchDecodedFormat(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void UpdateGain();
    void Replace(GstCaps* caps);

    bool fFfmpegOnly;
    GstElement* fFront = nullptr;   // fixed entry, so the decoder behind it can change
    GstElement* fConvert = nullptr; // fixed converter
    GstElement* fMix = nullptr;     // audio: the output channels' caps filter after the converter
    GstElement* fExit = nullptr;    // the converter, or the volume after the caps filter: the output
    std::atomic<int> fOutputChannels{0};
    std::atomic<bool> fNormalised{true};
    GstElement* fGain = nullptr;    // audio: the mix's level after the caps filter
    std::mutex fGainMutex;          // guards the decoded format and the gain's update
    GstAudioInfo fDecoded{};        // guarded by fGainMutex
    bool fDecodedKnown = false;     // guarded by fGainMutex
    std::shared_ptr<GstCaps> fLimit; // null: any format
    mutable std::mutex fDecoderMutex; // guards fDecoder against the swap on the streaming thread
    GstElement* fDecoder = nullptr;
    GstPad* fSrcGhost = nullptr;
};
