/*
 * TQxDSPFilter carries audio through its element: SetFormat reads each caps event into the stream
 * description, Transform takes each buffer through the ring that records data for visualisation,
 * the filter chain and the PCM callback, and get_VisualData hands out the recorded block that
 * matches what the sinks play now. fFilterLock guards the stream, the ring, the chain list and the
 * flags; fCallbackLock guards the callback, and where both are held fFilterLock comes first.
 * Transform's chain processing and every callback run with fFilterLock released. Flush, stop,
 * play-state, segment and end-of-stream calls reset the ring or the carried playback position.
 */
#include "dsp/element/dsp_filter.h"

#include "dsp/element/ds_stream_caps.h"
#include "dsp/element/iqx_dsp_filter_pcm_callback.h"

#include <algorithm>

TQxResult TQxDSPFilter::SetFormat(const GstCaps* caps)
{
    TDSStream parsed;
    const TQxResult parsedResult = DSStreamFromCaps(caps, &parsed);
    // Caps that cannot be parsed leave the previous format, ring and chain in place.
    if (parsedResult < 0) return parsedResult;
    bool report = false;
    {
        std::lock_guard lock(fFilterLock);
        fStream = parsed;
        fRealStream = fStream;
        // Only a real change of format is reported, so a repeated caps event never reaches
        // OnFormatChange.
        report = fRealStream != fLastMediaType;
        fLastMediaType = fRealStream;
        // The caps event comes before the first buffer of its format, so the ring and the chain
        // start that buffer afresh. The same format keeps the chain's state (a repeated caps event).
        if (fRing.Allocate(fRealStream)) fFilters.Init(fRealStream);
    }
    if (report) {
        std::lock_guard lock(fCallbackLock);
        if (fCallback) fCallback->OnFormatChange(&parsed);
    }
    return S_OK;
}

std::int32_t TQxDSPFilter::CallPCM(std::uint8_t* data, std::int32_t length, const TDSStream& stream)
{
    std::lock_guard lock(fCallbackLock);
    if (!fCallback) return length;
    // Example for the clamp below: with length 4096, a callback that sets 5000 gives 4096 and one
    // that sets -1 gives 0; without a callback the length stays.
    std::int32_t newLength = length;
    fCallback->OnPCMData(data, length, &newLength, &stream);
    // Samples are changed in place: a callback can shorten the buffer but never grow it.
    return std::clamp(newLength, 0, length);
}

std::int32_t TQxDSPFilter::Transform(std::uint8_t* data, std::int32_t length, std::int64_t start)
{
    TDSStream stream;
    bool before = false;
    bool visualAfter = false;
    {
        std::lock_guard lock(fFilterLock);
        // The ring's delay follows each buffer's length; a start below 0 carries no time, so the
        // ring is not anchored to it.
        fRing.SetDelay(length);
        if (start >= 0) fRing.Anchor(start);
        visualAfter = fVISafterDSP;
        // With fVISafterDSP off the ring records the samples as they arrive, before any filter or
        // callback changes them.
        if (!visualAfter) fRing.Apply(data, length);
        fStream.Size = length;
        stream = fRealStream;
        stream.Size = length;
        before = fPCMDataBeforeMainDSP;
    }
    // Compressed pass-through leaves here untouched by the chain and the callbacks, though the
    // ring may already have recorded it.
    if (stream.Compressed()) return length;
    std::int32_t size = length;
    // fPCMDataBeforeMainDSP decides whether the callback sees the samples before or after the
    // chain; each step may shorten the buffer and the next works on the shorter size.
    if (before) size = CallPCM(data, size, stream);
    size = fFilters.Process(data, size);
    if (!before) size = CallPCM(data, size, stream);
    // Recording after the DSP stores only the size that survived the chain and the callback.
    if (visualAfter) {
        std::lock_guard lock(fFilterLock);
        fRing.Apply(data, size);
    }
    return size;
}

TDSStream TQxDSPFilter::Format() const
{
    std::lock_guard lock(fFilterLock);
    return fRealStream;
}

void TQxDSPFilter::Playing(bool playing)
{
    std::lock_guard lock(fFilterLock);
    fPlaying = playing;
    ForgetPositionLocked();
}

void TQxDSPFilter::Stopped()
{
    std::lock_guard lock(fFilterLock);
    fPlaying = false;
    fEOS = false;
    // Stopping also ends the end-of-stream hold and restarts the ring.
    fRing.Restart();
    ForgetPositionLocked();
}

void TQxDSPFilter::BeginFlush()
{
    {
        std::lock_guard lock(fFilterLock);
        fFlushing = true;
        fRing.Restart();
        ForgetPositionLocked();
    }
    // The chain is flushed outside fFilterLock, then the callback is told.
    fFilters.Flush();
    std::lock_guard lock(fCallbackLock);
    if (fCallback) fCallback->OnFlush();
}

void TQxDSPFilter::EndFlush()
{
    std::lock_guard lock(fFilterLock);
    fFlushing = false;
    // A buffer the flush overtook may have been recorded after BeginFlush, stamped with its time
    // from before the seek: the ring starts again with the first buffer after the flush.
    fRing.Restart();
    // A flush brings new data after an end of stream (a seek back).
    fEOS = false;
}

void TQxDSPFilter::EndOfStream()
{
    std::lock_guard lock(fFilterLock);
    // Serve until the sinks have played everything recorded.
    fEOSDelay = fRing.EndTime();
    fEOS = true;
}

namespace {
// How long a position seen to move is carried forward before the pipeline is asked again.
constexpr auto kPositionCarried = std::chrono::milliseconds(250);
} // namespace

void TQxDSPFilter::ForgetPositionLocked()
{
    // Callers hold fFilterLock. Raising the generation makes PlaybackPosition drop an answer it
    // was awaiting when this call came, and clearing fMovingFrom ends the carried estimate.
    ++fPositionGeneration;
    fLastAsked = {};
    fMovingFrom = {};
}

void TQxDSPFilter::NewSegment(double rate)
{
    std::lock_guard lock(fFilterLock);
    // Only a rate of exactly 1.0 lets the position be carried forward on the clock; any other rate
    // asks the pipeline each time.
    fNormalRate = rate == 1.0;
    ForgetPositionLocked();
}

bool TQxDSPFilter::PlaybackPosition(std::int64_t* position)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(fFilterLock);
        const auto since = std::chrono::steady_clock::now() - fMovingFrom.at;
        // Positions are in 100 ns units: moving from 5,000,000 and asked 100 ms later, the answer
        // is 5,000,000 + 0.1 x 1e7 = 6,000,000 without a query; from 250 ms on the pipeline is
        // asked again.
        if (fPlaying && fNormalRate && fMovingFrom.valid && since < kPositionCarried) {
            *position = fMovingFrom.position + std::int64_t(std::chrono::duration<double>(since).count() * 1e7);
            return true;
        }
        // The generation is noted so a stop, flush or new segment during the query can be detected
        // afterwards.
        generation = fPositionGeneration;
    }
    // The top-level bin asks its sinks, which answer with what they render now, latency included.
    GstObject* top = GST_OBJECT(gst_object_ref(fElement));
    // Each step takes a reference on the parent and drops the one on the child, so the loop ends
    // holding one reference, on the top-level object.
    while (GstObject* parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    gint64 nanoseconds = 0;
    const bool known = gst_element_query_position(GST_ELEMENT(top), GST_FORMAT_TIME, &nanoseconds);
    gst_object_unref(top);
    if (!known || nanoseconds < 0) return false;
    *position = nanoseconds / 100;
    const TAskedPosition asked{*position, std::chrono::steady_clock::now(), true};
    std::lock_guard lock(fFilterLock);
    // Nothing that stops or moves the position came between the question and its answer.
    if (generation != fPositionGeneration || !fPlaying) return true;
    // A sink that has not started playing yet stands still for a moment while the clock runs.
    if (fLastAsked.valid && asked.position > fLastAsked.position) fMovingFrom = asked;
    // Carrying thus starts only after two answers in a row in which the position rose; the first
    // answer after a reset only becomes fLastAsked.
    fLastAsked = asked;
    return true;
}

TQxResult TQxDSPFilter::get_VisualData(const void** aBuffer, std::int32_t* aSize, const TDSStream** aStream)
{
    if (!aBuffer || !aSize) return E_POINTER;
    // Asked before taking the lock: the query travels through the pipeline's own locks.
    std::int64_t position = 0;
    const bool known = PlaybackPosition(&position);
    std::lock_guard lock(fFilterLock);
    // The stream and the block are copied into members, so the pointers handed out point into the
    // filter's own copies, which the next call overwrites, not into the ring.
    fServedStream = fRealStream;
    if (aStream) *aStream = &fServedStream;
    *aBuffer = nullptr;
    *aSize = 0;
    // S_FALSE with a null buffer and size 0 means nothing to show: flushing, not playing, position
    // unknown, empty ring, or the sinks past the end-of-stream time.
    if (fFlushing || !fPlaying || !known || !fRing.HasBuffer() || (fEOS && position >= fEOSDelay)) return S_FALSE;
    std::int32_t bytes = 0;
    const std::uint8_t* block = fRing.BufferAtTimeStamp(position, &bytes);
    if (!block) return S_FALSE;
    fServedBlock.assign(block, block + bytes);
    *aBuffer = fServedBlock.data();
    *aSize = bytes;
    return S_OK;
}

TQxResult TQxDSPFilter::get_VISafterDSP(TQxBool* aAfterDSP)
{
    std::lock_guard lock(fFilterLock);
    if (aAfterDSP) *aAfterDSP = QxBool(fVISafterDSP);
    return S_OK;
}

TQxResult TQxDSPFilter::set_VISafterDSP(TQxBool aAfterDSP)
{
    std::lock_guard lock(fFilterLock);
    fVISafterDSP = aAfterDSP != 0;
    return S_OK;
}

TQxResult TQxDSPFilter::set_CallBackPCM(IQxDSPFilterPCMCallBack* aCallback)
{
    std::lock_guard lock(fFilterLock);
    // fFilterLock before fCallbackLock, the order every path holding both must keep.
    std::lock_guard callbackLock(fCallbackLock);
    fCallback = aCallback;
    return S_OK;
}

TQxResult TQxDSPFilter::set_PCMDataBeforeMainDSP(TQxBool aBefore)
{
    std::lock_guard lock(fFilterLock);
    fPCMDataBeforeMainDSP = aBefore != 0;
    return S_OK;
}

TQxResult TQxDSPFilter::get_FilterCount(std::int32_t* aCount)
{
    std::lock_guard lock(fFilterLock);
    if (aCount) *aCount = fFilters.Count();
    return S_OK;
}

TQxResult TQxDSPFilter::get_FilterType(std::int32_t aIndex, std::uint8_t* aFilterType)
{
    std::lock_guard lock(fFilterLock);
    // WithItem reports whether aIndex named an item; S_FALSE means no item at that index.
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) {
        if (aFilterType) *aFilterType = std::uint8_t(item.FilterType());
    }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::set_AddFilter(std::int32_t aIndex, std::uint8_t aFilterType)
{
    std::lock_guard lock(fFilterLock);
    const auto type = TQxFilterType(aFilterType);
    // -1, an index past the end and (outside the contract) anything below -1 append.
    if (aIndex < 0 || aIndex >= fFilters.Count())
        fFilters.Add(type);
    else
        fFilters.Insert(aIndex, type);
    return S_OK;
}

TQxResult TQxDSPFilter::get_FilterName(std::int32_t aIndex, const char** aName)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) {
        if (aName) *aName = item.Name().c_str();
    }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::get_WindowShown(std::int32_t aIndex, TQxBool* aShown)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) {
        if (aShown) *aShown = QxBool(item.WindowShown());
    }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::set_WindowShown(std::int32_t aIndex, TQxBool aShown)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) { item.SetWindowShown(aShown != 0); }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::set_DeleteFilter(std::int32_t aIndex)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.Delete(aIndex) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::get_EnableFilter(std::int32_t aIndex, TQxBool* aEnabled)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) {
        if (aEnabled) *aEnabled = QxBool(item.Enabled());
    }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::set_EnableFilter(std::int32_t aIndex, TQxBool aEnabled)
{
    std::lock_guard lock(fFilterLock);
    // Under the chain's lock: switching the equalizer on clears its memory, which must not
    // happen while it filters.
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) { item.SetEnabled(aEnabled != 0); }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::set_RemoveAllFilters()
{
    std::lock_guard lock(fFilterLock);
    fFilters.Clear();
    return S_OK;
}

TQxResult TQxDSPFilter::set_MoveFilter(std::int32_t aFromIndex, std::int32_t aToIndex)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.Move(aFromIndex, aToIndex) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::set_ResetShownWindows()
{
    std::lock_guard lock(fFilterLock);
    fFilters.ResetShownWindows();
    return S_OK;
}

TQxResult TQxDSPFilter::get_FilterClass(std::int32_t aIndex, std::shared_ptr<void>* aFilter)
{
    std::lock_guard lock(fFilterLock);
    return fFilters.WithItem(aIndex, [&](TQxFilterItem& item) {
        if (aFilter) *aFilter = item.Filter();
    }) ? S_OK : S_FALSE;
}

TQxResult TQxDSPFilter::get_FilterInterface(std::int32_t aIndex, std::shared_ptr<void>* aIntf)
{
    std::lock_guard lock(fFilterLock);
    std::shared_ptr<void> intf;
    // The checks run in this order: an index without an item gives S_FALSE, a null aIntf
    // E_POINTER, and an item without an interface E_NOTIMPL.
    if (!fFilters.WithItem(aIndex, [&](TQxFilterItem& item) { intf = item.Interface(); })) return S_FALSE;
    if (!aIntf) return E_POINTER;
    if (!intf) return E_NOTIMPL;
    *aIntf = std::move(intf);
    return S_OK;
}

TQxResult TQxDSPFilter::get_FilterItem(std::int32_t aIndex, TQxFilterItem** aItem)
{
    std::lock_guard lock(fFilterLock);
    TQxFilterItem* item = fFilters.Items(aIndex);
    if (!item) return S_FALSE;
    if (aItem) *aItem = item;
    return S_OK;
}

TQxResult TQxDSPFilter::get_PresetCount(std::int32_t* aCount)
{
    // No presets are kept here: the count is always 0 and no name exists.
    if (aCount) *aCount = 0;
    return S_OK;
}

TQxResult TQxDSPFilter::get_PresetExist(const char*, TQxBool* aExist)
{
    if (aExist) *aExist = QxBool(false);
    return S_FALSE;
}

TQxResult TQxDSPFilter::get_StreamInfo(const TDSStream** aStream)
{
    std::lock_guard lock(fFilterLock);
    // A copy apart from fServedStream, so a pointer from get_VisualData is not changed by this
    // call.
    fInfoStream = fRealStream;
    if (aStream) *aStream = &fInfoStream;
    return S_OK;
}

TQxResult TQxDSPFilter::get_FilterVersion(std::int32_t* aVersion)
{
    if (aVersion) *aVersion = kFilterVersion;
    return S_OK;
}

TQxResult TQxDSPFilter::get_CPUUsage(std::int64_t* aUsage)
{
    // CPU usage, the tray icon and balloon hints answer 0 or false with S_FALSE.
    if (aUsage) *aUsage = 0;
    return S_FALSE;
}

TQxResult TQxDSPFilter::get_TrayiconVisible(TQxBool* aVisible)
{
    if (aVisible) *aVisible = QxBool(false);
    return S_FALSE;
}

TQxResult TQxDSPFilter::get_EnableBalloonHint(TQxBool* aEnable)
{
    if (aEnable) *aEnable = QxBool(false);
    return S_FALSE;
}
