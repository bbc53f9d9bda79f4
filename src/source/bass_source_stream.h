#pragma once

#include "platform/graph/result_codes.h"
#include "source/bass_decoder.h"
#include "source/bass_media_type.h"

#include <gst/gst.h>
#include <memory>
#include <mutex>

// The source filter's output pin: pulls decoded bytes from its decoder on the streaming thread and
// stamps them back to back in 100-ns units, and answers seeking for files (not for live streams).
//
// Threads: FillBuffer and ApplySeek run on the element's streaming thread; the seeking calls on
// any thread. FLock guards the times, the rate and the decoder's position.
class TBassSourceStream {
public:
    static constexpr int kSampleBytes = 2048;
    static constexpr int kBufferBytes = 4096;
    static constexpr std::uint32_t kSeekingCaps = 55; // absolute, forward, backward, stop, duration
    static constexpr std::int64_t kUnknownDuration = 500000;

    struct TSample {
        int length = 0;
        std::int64_t sampleStart = 0, sampleStop = 0; // from the last seek
        std::int64_t mediaStart = 0, mediaStop = 0;   // position in the medium
        bool syncPoint = false;
        bool discontinuity = false;
    };
    struct TAllocatorProperties {
        int buffers = 0;
        int bufferBytes = 0;
    };
    enum : std::uint32_t { kNoPositioning = 0, kAbsolute = 1, kRelative = 2, kIncremental = 3, kPositioningMask = 3 };

    // Takes the opened decoder; `element` receives the seeks the seeking calls make.
    TBassSourceStream(std::unique_ptr<TBassDecoder> decoder, GstElement* element);

    TBassDecoder& Decoder() { return *FDecoder; }
    bool IsLive() const { return FDecoder->IsShoutcast(); }

    TBassMediaType GetMediaType() const;
    HResult DecideBufferSize(const TAllocatorProperties& granted, TAllocatorProperties* request) const;
    // Fills up to kSampleBytes; S_FALSE at the end of the stream.
    HResult FillBuffer(std::uint8_t* data, TSample* sample);
    void OnThreadStartPlay();
    // Closes the decoder's channel between two fills: the stream then ends.
    void CloseDecoder();
    // The streaming thread's side of a seek: positions in 100-ns units.
    void ApplySeek(std::int64_t start, std::int64_t stop, double rate);

    // The seeking interface: the pin itself for a file, E_NOINTERFACE (and null) for a live
    // stream, which has no position to go to.
    HResult QuerySeeking(TBassSourceStream** ppSeeking);

    // Seeking, in 100-ns media time. On a live stream the moving calls answer E_NOINTERFACE, so a
    // caller that kept the pin cannot restamp the stream.
    HResult SetPositions(std::int64_t* pCurrent, std::uint32_t dwCurrentFlags, std::int64_t* pStop, std::uint32_t dwStopFlags);
    HResult SetRate(double dRate);
    HResult GetCapabilities(std::uint32_t* pCapabilities) const;
    HResult CheckCapabilities(std::uint32_t* pCapabilities) const;
    HResult GetDuration(std::int64_t* pDuration) const;
    HResult GetAvailable(std::int64_t* pEarliest, std::int64_t* pLatest) const;
    HResult GetStopPosition(std::int64_t* pStop) const;
    HResult GetPositions(std::int64_t* pCurrent, std::int64_t* pStop) const;
    HResult GetCurrentPosition(std::int64_t* pCurrent) const;
    HResult GetPreroll(std::int64_t* pPreroll) const;

private:
    void ReSeek(std::int64_t from, std::int64_t stop, double rate);

    std::unique_ptr<TBassDecoder> FDecoder;
    GstElement* FElement;
    mutable std::mutex FLock;
    double FRateSeeking = 1.0;
    std::int64_t FDuration = 0, FStart = 0, FStop = 0;
    bool FDiscontinuity = false;
    std::int64_t FSampleTime = 0, FMediaTime = 0;
};
