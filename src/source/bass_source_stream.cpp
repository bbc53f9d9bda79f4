/*
 * Turns a decoder's bytes into back-to-back time-stamped samples and keeps the seeking state those
 * stamps come from. FillBuffer reads under FLock and moves FSampleTime and FMediaTime forward by
 * each chunk's span. The seeking calls change FStart, FStop and FRateSeeking under the same lock.
 * They release the lock before ReSeek, because ReSeek may call ApplySeek, which locks again to
 * reset both clocks, move the decoder and mark a discontinuity. A live stream refuses the moving
 * calls, and in FillBuffer it ignores the stop and fills stalls with silence.
 */
#include "source/bass_source_stream.h"

#include <cstring>
#include <utility>

TBassSourceStream::TBassSourceStream(std::unique_ptr<TBassDecoder> decoder, GstElement* element)
    : FDecoder(std::move(decoder)), FElement(element)
{
    // DurationMS counts milliseconds and the stream keeps 100-ns units, so 180000 ms becomes
    // 1,800,000,000; a duration of zero or less gives kUnknownDuration for both the stop and the
    // duration.
    const std::int64_t duration = FDecoder->DurationMS();
    FStop = duration > 0 ? duration * 10000 : kUnknownDuration;
    FDuration = FStop;
}

TBassMediaType TBassSourceStream::GetMediaType() const
{
    return TBassMediaType::From(FDecoder->Channels(), FDecoder->BytesPerSample(), FDecoder->SampleRate(), FDecoder->Float());
}

HResult TBassSourceStream::DecideBufferSize(const TAllocatorProperties& granted, TAllocatorProperties* request) const
{
    if (!request) return hr::E_POINTER;
    *request = {1, kBufferBytes};
    // One buffer of kBufferBytes is asked for; a grant of fewer bytes, 2048 say, fails with E_FAIL
    // while *request still holds the wanted size.
    return granted.bufferBytes < kBufferBytes ? hr::E_FAIL : hr::S_OK;
}

HResult TBassSourceStream::FillBuffer(std::uint8_t* data, TSample* sample)
{
    std::lock_guard lock(FLock);
    const bool live = IsLive();
    // A file ends once the media time reaches the stop; a live stream ignores the stop and runs
    // on.
    if (FMediaTime >= FStop && !live) return hr::S_FALSE;
    int n = FDecoder->GetData(data, kSampleBytes);
    if (n == 0) {
        if (!live) return hr::S_FALSE;
        // Silence keeps the graph running while the network stalls.
        std::memset(data, FDecoder->BytesPerSample() == 1 ? 0x80 : 0, kSampleBytes);
        n = kSampleBytes;
    }
    // A negative count from the decoder ends the stream; an empty read has already ended a file
    // above, so only a live stream's silence gets here with n at zero.
    if (n < 0) return hr::S_FALSE;
    const std::int64_t conv = FDecoder->MSecConv();
    // A chunk spans n × 10,000,000 / conv in 100-ns units: 2048 bytes with conv 176400 give
    // 116099, and conv 0 falls back to 1024. Both clocks move by the same span, so consecutive
    // samples meet exactly.
    const std::int64_t d = conv ? std::int64_t(n) * 10000000 / conv : 1024;
    sample->length = n;
    sample->sampleStart = FSampleTime;
    sample->sampleStop = FSampleTime + d;
    sample->mediaStart = FMediaTime;
    sample->mediaStop = FMediaTime + d;
    FSampleTime += d;
    FMediaTime += d;
    sample->syncPoint = true;
    // The flag set by a start or a seek marks only the first sample after it.
    sample->discontinuity = std::exchange(FDiscontinuity, false);
    return hr::S_OK;
}

void TBassSourceStream::OnThreadStartPlay()
{
    std::lock_guard lock(FLock);
    FDiscontinuity = true;
}

void TBassSourceStream::CloseDecoder()
{
    std::lock_guard lock(FLock);
    FDecoder->Close();
}

void TBassSourceStream::ApplySeek(std::int64_t start, std::int64_t stop, double rate)
{
    std::lock_guard lock(FLock);
    FStart = start;
    FStop = stop;
    FRateSeeking = rate;
    // Sample times restart at zero on each seek while media time starts at the new start; the
    // decoder takes milliseconds, so a start of 50,000,000 places it at 5000.
    FSampleTime = 0;
    FMediaTime = FStart;
    FDiscontinuity = true;
    FDecoder->SetPositionMS(FStart / 10000);
}

// GStreamer's TIME format counts nanoseconds, hence the factor of 100: one second, 10,000,000
// here, is sent as 1,000,000,000. When the element refuses the seek, the position is applied at
// once.
void TBassSourceStream::ReSeek(std::int64_t from, std::int64_t stop, double rate)
{
    // The element flushes, stops its thread, lets ApplySeek place the decoder and restarts; before
    // it runs, it keeps the seek for its start.
    if (!gst_element_seek(FElement, rate, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                          GST_SEEK_TYPE_SET, from * 100, GST_SEEK_TYPE_SET, stop * 100))
        ApplySeek(from, stop, rate);
}

HResult TBassSourceStream::QuerySeeking(TBassSourceStream** ppSeeking)
{
    if (!ppSeeking) return hr::E_POINTER;
    *ppSeeking = IsLive() ? nullptr : this;
    return *ppSeeking ? hr::S_OK : hr::E_NOINTERFACE;
}

HResult TBassSourceStream::SetPositions(std::int64_t* pCurrent, std::uint32_t dwCurrentFlags, std::int64_t* pStop, std::uint32_t dwStopFlags)
{
    if (IsLive()) return hr::E_NOINTERFACE;
    const std::uint32_t current = dwCurrentFlags & kPositioningMask;
    // The start takes only absolute or relative positioning, and incremental is refused for it;
    // the stop takes any of the three but no bits beyond them. A flag without its pointer gives
    // E_POINTER.
    if ((dwCurrentFlags && current != kAbsolute && current != kRelative) || (dwStopFlags & ~kPositioningMask)) return hr::E_INVALIDARG;
    if ((current && !pCurrent) || ((dwStopFlags & kPositioningMask) && !pStop)) return hr::E_POINTER;
    std::int64_t start, stop;
    double rate;
    {
        std::lock_guard lock(FLock);
        if (current == kAbsolute) FStart = *pCurrent;
        // Relative positioning counts from the stored start, not the running position: a value of
        // −10,000,000 moves it one second back.
        if (current == kRelative) FStart += *pCurrent;
        switch (dwStopFlags & kPositioningMask) {
        case kAbsolute: FStop = *pStop; break;
        case kRelative: FStop += *pStop; break;
        // Incremental measures the stop from the new start: a start of 50,000,000 and a value of
        // 20,000,000 give a stop of 70,000,000.
        case kIncremental: FStop = FStart + *pStop; break;
        default: break;
        }
        start = FStart;
        stop = FStop;
        rate = FRateSeeking;
    }
    // A new stop alone only moves the end: the decoder keeps its place.
    if (current) ReSeek(start, stop, rate);
    return hr::S_OK;
}

HResult TBassSourceStream::SetRate(double dRate)
{
    if (IsLive()) return hr::E_NOINTERFACE;
    std::int64_t from, stop;
    {
        std::lock_guard lock(FLock);
        // A rate of zero or less resets the rate to 1.0 and fails without seeking.
        if (dRate <= 0) {
            FRateSeeking = 1.0;
            return hr::E_FAIL;
        }
        FRateSeeking = dRate;
        from = FMediaTime;
        stop = FStop;
    }
    // Continue from where the stream is, not from the last seek's start.
    ReSeek(from, stop, dRate);
    return hr::S_OK;
}

HResult TBassSourceStream::GetCapabilities(std::uint32_t* pCapabilities) const
{
    if (!pCapabilities) return hr::E_POINTER;
    *pCapabilities = kSeekingCaps;
    return hr::S_OK;
}

HResult TBassSourceStream::CheckCapabilities(std::uint32_t* pCapabilities) const
{
    if (!pCapabilities) return hr::E_POINTER;
    const std::uint32_t asked = *pCapabilities;
    *pCapabilities &= kSeekingCaps;
    // Asked bits outside kSeekingCaps are cleared from the answer and reported with S_FALSE.
    return asked & ~kSeekingCaps ? hr::S_FALSE : hr::S_OK;
}

HResult TBassSourceStream::GetDuration(std::int64_t* pDuration) const
{
    if (!pDuration) return hr::E_POINTER;
    std::lock_guard lock(FLock);
    *pDuration = FDuration;
    return hr::S_OK;
}

HResult TBassSourceStream::GetAvailable(std::int64_t* pEarliest, std::int64_t* pLatest) const
{
    std::lock_guard lock(FLock);
    if (pEarliest) *pEarliest = 0;
    if (pLatest) *pLatest = FDuration;
    return hr::S_OK;
}

HResult TBassSourceStream::GetStopPosition(std::int64_t* pStop) const
{
    if (!pStop) return hr::E_POINTER;
    std::lock_guard lock(FLock);
    *pStop = FStop;
    return hr::S_OK;
}

HResult TBassSourceStream::GetPositions(std::int64_t* pCurrent, std::int64_t* pStop) const
{
    std::lock_guard lock(FLock);
    // The position given here is the start of the last seek, not the running media time.
    if (pCurrent) *pCurrent = FStart;
    if (pStop) *pStop = FStop;
    return hr::S_OK;
}

HResult TBassSourceStream::GetCurrentPosition(std::int64_t*) const { return hr::E_NOTIMPL; }

HResult TBassSourceStream::GetPreroll(std::int64_t* pPreroll) const
{
    if (!pPreroll) return hr::E_POINTER;
    *pPreroll = 0;
    return hr::S_OK;
}
