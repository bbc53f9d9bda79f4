#pragma once

#include "dsp/element/ds_stream.h"
#include "dsp/element/filter_list.h"
#include "dsp/element/iqx_dsp_filter_interface.h"
#include "dsp/element/iqx_dsp_filter_visual_interface.h"
#include "dsp/element/visual_ring.h"

#include <gst/gst.h>

#include <chrono>
#include <mutex>
#include <vector>

// The audio processing filter behind the "DSP Filter" element: it records each buffer into the
// visual ring, runs it through the chain in place and hands it on, never changing the format.
//
// Threads and locks:
// - streaming thread: SetFormat (a caps event, before the buffers of that format), Transform,
//   NewSegment, EndOfStream;
// - the thread that seeks: BeginFlush, EndFlush; the thread that changes state: Playing, Stopped;
// - UI thread: both control interfaces.
// fFilterLock guards the state flags, the stream descriptions, the position carried forward and
//   the visual ring with its reallocation; the UI copies its block out under it, so it never reads
//   a ring being rewritten.
// fFilters has its own lock (adding, deleting and processing exclude each other); it is taken
//   after fFilterLock, never before it.
// fCallbackLock is held around every call into the PCM callback, so once set_CallBackPCM returns
//   the old callback is not called again.
class TQxDSPFilter final : public IQxDSPFilterInterface, public IQxDSPFilterVisualInterface {
public:
    static constexpr std::int32_t kFilterVersion = 1030;

    // `element` is the element that owns this filter; it finds the playback position through it.
    explicit TQxDSPFilter(GstElement* element) : fElement(element) {}

    // A new input format; a format that differs from the last one re-sizes the ring and
    // re-initialises the chain. Returns the parse failure for a format the filter refuses.
    TQxResult SetFormat(const GstCaps* caps);
    // One buffer in place. `start` is its media time (100 ns), -1 when unknown. Returns the byte
    // count it leaves (a PCM callback may shorten the buffer).
    std::int32_t Transform(std::uint8_t* data, std::int32_t length, std::int64_t start);
    void Playing(bool playing);
    void Stopped();
    void BeginFlush();
    void EndFlush();
    void EndOfStream();
    // A new segment; `rate` is how fast its stream time runs against the clock.
    void NewSegment(double rate);
    // The format now passing.
    TDSStream Format() const;

    // IQxDSPFilterVisualInterface
    TQxResult get_VISafterDSP(TQxBool* aAfterDSP) override;
    TQxResult set_VISafterDSP(TQxBool aAfterDSP) override;
    TQxResult get_VisualData(const void** aBuffer, std::int32_t* aSize, const TDSStream** aStream) override;

    // IQxDSPFilterInterface
    TQxResult set_CallBackPCM(IQxDSPFilterPCMCallBack* aCallback) override;
    TQxResult set_PCMDataBeforeMainDSP(TQxBool aBefore) override;
    TQxResult set_DSPPlugin(void*, const char*) override { return S_FALSE; }
    TQxResult get_DSPPlugin(const char**) override { return S_FALSE; }
    TQxResult get_DSPCount(std::int32_t*) override { return S_FALSE; }
    TQxResult get_DSPDescription(const char**) override { return S_FALSE; }
    TQxResult get_DSPSubDescription(std::int32_t, const char**) override { return S_FALSE; }
    TQxResult set_DSPSubPlugin(std::int32_t) override { return S_FALSE; }
    TQxResult get_DSPSubPlugin(std::int32_t*) override { return S_FALSE; }
    TQxResult set_ShowConfig() override { return S_FALSE; }
    TQxResult set_UnloadDSPPlugin() override { return S_FALSE; }
    TQxResult get_EnableDSPPlug(TQxBool*) override { return S_FALSE; }
    TQxResult set_EnableDSPPlug(TQxBool) override { return S_FALSE; }
    TQxResult set_PluginOwnerWindow(void*) override { return S_FALSE; }
    TQxResult get_WinampVisInterval(std::int32_t*) override { return S_FALSE; }
    TQxResult set_WinampVisInterval(std::int32_t) override { return S_FALSE; }
    TQxResult get_WinampVisPlugin(const char**, std::int32_t*) override { return S_FALSE; }
    TQxResult set_WinampVisPlugin(const char*, std::int32_t) override { return S_FALSE; }
    TQxResult get_WinampVisAutostart(TQxBool*) override { return S_FALSE; }
    TQxResult set_WinampVisAutostart(TQxBool) override { return S_FALSE; }
    TQxResult set_StopWinampVisPlugin() override { return S_FALSE; }
    TQxResult get_EnableDelay(TQxBool*) override { return S_OK; }
    TQxResult set_EnableDelay(TQxBool) override { return S_OK; }
    TQxResult get_Delay(std::int32_t*) override { return S_OK; }
    TQxResult set_Delay(std::int32_t) override { return S_OK; }
    TQxResult get_FilterCount(std::int32_t* aCount) override;
    TQxResult get_FilterType(std::int32_t aIndex, std::uint8_t* aFilterType) override;
    TQxResult set_AddFilter(std::int32_t aIndex, std::uint8_t aFilterType) override;
    TQxResult get_FilterName(std::int32_t aIndex, const char** aName) override;
    TQxResult get_WindowShown(std::int32_t aIndex, TQxBool* aShown) override;
    TQxResult set_WindowShown(std::int32_t aIndex, TQxBool aShown) override;
    TQxResult set_DeleteFilter(std::int32_t aIndex) override;
    TQxResult get_EnableFilter(std::int32_t aIndex, TQxBool* aEnabled) override;
    TQxResult set_EnableFilter(std::int32_t aIndex, TQxBool aEnabled) override;
    TQxResult set_RemoveAllFilters() override;
    TQxResult set_MoveFilter(std::int32_t aFromIndex, std::int32_t aToIndex) override;
    TQxResult set_ResetShownWindows() override;
    TQxResult get_FilterClass(std::int32_t aIndex, std::shared_ptr<void>* aFilter) override;
    TQxResult get_FilterInterface(std::int32_t aIndex, std::shared_ptr<void>* aIntf) override;
    TQxResult get_FilterItem(std::int32_t aIndex, TQxFilterItem** aItem) override;
    // The preset list stays empty: presets live in the equalizer window.
    TQxResult get_PresetCount(std::int32_t* aCount) override;
    TQxResult get_PresetExist(const char* aName, TQxBool* aExist) override;
    TQxResult get_PresetName(std::int32_t, const char**) override { return S_FALSE; }
    TQxResult set_LoadPreset(const char*) override { return S_FALSE; }
    TQxResult set_SavePreset(const char*) override { return S_FALSE; }
    TQxResult set_DeletePreset(const char*) override { return S_FALSE; }
    TQxResult get_EnableStreamSwitching(TQxBool*) override { return S_OK; }
    TQxResult set_EnableStreamSwitching(TQxBool) override { return S_OK; }
    TQxResult get_EnableStreamSwitchingInterface(TQxBool*) override { return S_OK; }
    TQxResult set_EnableStreamSwitchingInterface(TQxBool) override { return S_OK; }
    TQxResult get_ForceStreamSwitchingDisconnect(TQxBool*) override { return S_OK; }
    TQxResult set_ForceStreamSwitchingDisconnect(TQxBool) override { return S_OK; }
    TQxResult get_ForceStreamSwitchingStopFilter(TQxBool*) override { return S_OK; }
    TQxResult set_ForceStreamSwitchingStopFilter(TQxBool) override { return S_OK; }
    TQxResult get_EnableStreamLimitInstance(TQxBool*) override { return S_OK; }
    TQxResult set_EnableStreamLimitInstance(TQxBool) override { return S_OK; }
    TQxResult set_EnableBitrateConversion(TQxBool) override { return S_FALSE; }
    TQxResult get_EnableBitrateConversion(TQxBool*) override { return S_FALSE; }
    TQxResult set_EnableBitrateConversionBeforeDSP(TQxBool) override { return S_FALSE; }
    TQxResult get_EnableBitrateConversionBeforeDSP(TQxBool*) override { return S_FALSE; }
    TQxResult set_BitrateConversionBits(std::int32_t) override { return S_FALSE; }
    TQxResult get_BitrateConversionBits(std::int32_t*) override { return S_FALSE; }
    TQxResult get_StreamInfo(const TDSStream** aStream) override;
    TQxResult set_DisableSaving(TQxBool) override { return S_FALSE; }
    TQxResult get_FilterVersion(std::int32_t* aVersion) override;
    TQxResult get_Instance(void**) override { return S_OK; }
    TQxResult get_CPUUsage(std::int64_t* aUsage) override;
    TQxResult get_EnablePropertyPage(TQxBool*) override { return S_FALSE; }
    TQxResult set_EnablePropertyPage(TQxBool) override { return S_FALSE; }
    TQxResult get_TrayiconVisible(TQxBool* aVisible) override;
    TQxResult set_TrayiconVisible(TQxBool) override { return S_FALSE; }
    TQxResult get_EnableBalloonHint(TQxBool* aEnable) override;
    TQxResult set_EnableBalloonHint(TQxBool) override { return S_FALSE; }
    TQxResult get_EnableROT(TQxBool*) override { return S_OK; }
    TQxResult set_EnableROT(TQxBool) override { return S_OK; }
    TQxResult get_EnableVisualBuffering(TQxBool*) override { return S_OK; }
    TQxResult set_EnableVisualBuffering(TQxBool) override { return S_OK; }

private:
    // The position the sinks are rendering, in 100-ns media time; false when the pipeline has none.
    bool PlaybackPosition(std::int64_t* position);
    // Forgets the position carried forward: it no longer runs with the clock. Under fFilterLock.
    void ForgetPositionLocked();
    std::int32_t CallPCM(std::uint8_t* data, std::int32_t length, const TDSStream& stream);

    GstElement* fElement;

    mutable std::mutex fFilterLock;
    TDSStream fStream;
    TDSStream fRealStream;
    TDSStream fLastMediaType;
    bool fEOS = false;
    std::int64_t fEOSDelay = 0;
    bool fFlushing = false;
    bool fPlaying = false;
    bool fVISafterDSP = false;
    bool fPCMDataBeforeMainDSP = false;
    TQxVisualRing fRing;
    // Asking the pipeline for its position on every frame costs more than the drawing: it is
    // asked now and then, and carried forward by the clock in between once it is seen to move.
    // Only at the normal rate: at others a loaded machine's sink falls behind the clock by more
    // than a block's worth before the next answer.
    struct TAskedPosition {
        std::int64_t position = 0;
        std::chrono::steady_clock::time_point at;
        bool valid = false;
    };
    TAskedPosition fLastAsked;
    TAskedPosition fMovingFrom;
    std::uint64_t fPositionGeneration = 0;
    bool fNormalRate = true;
    // The UI's copies, written only by the interface calls that hand them out.
    std::vector<std::uint8_t> fServedBlock;
    TDSStream fServedStream;
    TDSStream fInfoStream;

    std::mutex fCallbackLock;
    IQxDSPFilterPCMCallBack* fCallback = nullptr;

    TQxFilterList fFilters;
};
