/*
 * Declares the control table through which UI code drives one DSP filter: the PCM callback and
 * where it sits in the chain, the ordered list of amplify and equalizer items, presets, the stream
 * description, and version and usage queries. Each slot returns a TQxResult and hands its results
 * back through pointer parameters. TQxDSPFilter is the implementation in this program.
 */
#pragma once

#include "dsp/element/ds_stream.h"

#include <cstdint>
#include <memory>

// Only pointers to these types cross the interface, so forward declarations are enough.
class IQxDSPFilterPCMCallBack;
class TQxFilterItem;

// The filter's chain and settings, {BD78EF46-1809-11D6-A458-EDAE78F1DF12}. Slots in table order;
// the plug-in, stream-switching, conversion and tray slots are inert and keep their result codes.
// Every call runs under the filter lock; called from the UI thread.
class IQxDSPFilterInterface {
public:
    virtual TQxResult set_CallBackPCM(IQxDSPFilterPCMCallBack* aCallback) = 0;
    virtual TQxResult set_PCMDataBeforeMainDSP(TQxBool aBefore) = 0;
    // In TQxDSPFilter the plug-in slots return S_FALSE without reading their arguments or writing
    // the outputs.
    virtual TQxResult set_DSPPlugin(void* aWindowHandle, const char* aPath) = 0;
    virtual TQxResult get_DSPPlugin(const char** aPath) = 0;
    virtual TQxResult get_DSPCount(std::int32_t* aCount) = 0;
    virtual TQxResult get_DSPDescription(const char** aDescription) = 0;
    virtual TQxResult get_DSPSubDescription(std::int32_t aIndex, const char** aDescription) = 0;
    virtual TQxResult set_DSPSubPlugin(std::int32_t aIndex) = 0;
    virtual TQxResult get_DSPSubPlugin(std::int32_t* aIndex) = 0;
    virtual TQxResult set_ShowConfig() = 0;
    virtual TQxResult set_UnloadDSPPlugin() = 0;
    virtual TQxResult get_EnableDSPPlug(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableDSPPlug(TQxBool aEnable) = 0;
    virtual TQxResult set_PluginOwnerWindow(void* aWindow) = 0;
    virtual TQxResult get_WinampVisInterval(std::int32_t* aInterval) = 0;
    virtual TQxResult set_WinampVisInterval(std::int32_t aInterval) = 0;
    virtual TQxResult get_WinampVisPlugin(const char** aPlugin, std::int32_t* aIndex) = 0;
    virtual TQxResult set_WinampVisPlugin(const char* aPlugin, std::int32_t aIndex) = 0;
    virtual TQxResult get_WinampVisAutostart(TQxBool* aAutostart) = 0;
    virtual TQxResult set_WinampVisAutostart(TQxBool aAutostart) = 0;
    virtual TQxResult set_StopWinampVisPlugin() = 0;
    // TQxDSPFilter returns S_OK from the delay slots without touching the output, so a caller must
    // initialise it before reading it.
    virtual TQxResult get_EnableDelay(TQxBool* aEnabled) = 0;
    virtual TQxResult set_EnableDelay(TQxBool aEnabled) = 0;
    virtual TQxResult get_Delay(std::int32_t* aDelay) = 0;
    virtual TQxResult set_Delay(std::int32_t aDelay) = 0;
    virtual TQxResult get_FilterCount(std::int32_t* aCount) = 0;
    // The type byte takes the TQxFilterType values 0, 1 and 2.
    virtual TQxResult get_FilterType(std::int32_t aIndex, std::uint8_t* aFilterType) = 0;
    // -1 appends; an index past the end appends; 0 and up inserts there.
    virtual TQxResult set_AddFilter(std::int32_t aIndex, std::uint8_t aFilterType) = 0;
    // The text stays valid while the item lives.
    virtual TQxResult get_FilterName(std::int32_t aIndex, const char** aName) = 0;
    virtual TQxResult get_WindowShown(std::int32_t aIndex, TQxBool* aShown) = 0;
    // Only the item's shown flag is stored; set_ResetShownWindows clears it on every item.
    virtual TQxResult set_WindowShown(std::int32_t aIndex, TQxBool aShown) = 0;
    virtual TQxResult set_DeleteFilter(std::int32_t aIndex) = 0;
    virtual TQxResult get_EnableFilter(std::int32_t aIndex, TQxBool* aEnabled) = 0;
    virtual TQxResult set_EnableFilter(std::int32_t aIndex, TQxBool aEnabled) = 0;
    virtual TQxResult set_RemoveAllFilters() = 0;
    // Both indexes must be inside the chain, and the destination counts positions after the item
    // has been taken out.
    virtual TQxResult set_MoveFilter(std::int32_t aFromIndex, std::int32_t aToIndex) = 0;
    virtual TQxResult set_ResetShownWindows() = 0;
    // The component object (TQxAmplify or TQxEqualizer by kind), sharing its ownership.
    virtual TQxResult get_FilterClass(std::int32_t aIndex, std::shared_ptr<void>* aFilter) = 0;
    // IQxAmplify or IQxEqualizer by kind: a counted reference that outlives the item.
    virtual TQxResult get_FilterInterface(std::int32_t aIndex, std::shared_ptr<void>* aIntf) = 0;
    // Valid while the item stays in the chain.
    virtual TQxResult get_FilterItem(std::int32_t aIndex, TQxFilterItem** aItem) = 0;
    // TQxDSPFilter keeps no presets, so the count and the existence query report none, and the
    // load, save and delete slots return S_FALSE.
    virtual TQxResult get_PresetCount(std::int32_t* aCount) = 0;
    virtual TQxResult get_PresetExist(const char* aName, TQxBool* aExist) = 0;
    virtual TQxResult get_PresetName(std::int32_t aIndex, const char** aName) = 0;
    virtual TQxResult set_LoadPreset(const char* aName) = 0;
    virtual TQxResult set_SavePreset(const char* aName) = 0;
    virtual TQxResult set_DeletePreset(const char* aName) = 0;
    // In TQxDSPFilter the stream-switching slots return S_OK with no effect and no output written.
    virtual TQxResult get_EnableStreamSwitching(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableStreamSwitching(TQxBool aEnable) = 0;
    virtual TQxResult get_EnableStreamSwitchingInterface(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableStreamSwitchingInterface(TQxBool aEnable) = 0;
    virtual TQxResult get_ForceStreamSwitchingDisconnect(TQxBool* aEnable) = 0;
    virtual TQxResult set_ForceStreamSwitchingDisconnect(TQxBool aEnable) = 0;
    virtual TQxResult get_ForceStreamSwitchingStopFilter(TQxBool* aEnable) = 0;
    virtual TQxResult set_ForceStreamSwitchingStopFilter(TQxBool aEnable) = 0;
    virtual TQxResult get_EnableStreamLimitInstance(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableStreamLimitInstance(TQxBool aEnable) = 0;
    // The bitrate-conversion slots return S_FALSE in TQxDSPFilter and leave the outputs unwritten.
    virtual TQxResult set_EnableBitrateConversion(TQxBool aEnable) = 0;
    virtual TQxResult get_EnableBitrateConversion(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableBitrateConversionBeforeDSP(TQxBool aBefore) = 0;
    virtual TQxResult get_EnableBitrateConversionBeforeDSP(TQxBool* aBefore) = 0;
    virtual TQxResult set_BitrateConversionBits(std::int32_t aBits) = 0;
    virtual TQxResult get_BitrateConversionBits(std::int32_t* aBits) = 0;
    // A copy taken under the lock; it stays valid until the next call.
    virtual TQxResult get_StreamInfo(const TDSStream** aStream) = 0;
    virtual TQxResult set_DisableSaving(TQxBool aDisable) = 0;
    // TQxDSPFilter reports its kFilterVersion constant, 1030.
    virtual TQxResult get_FilterVersion(std::int32_t* aVersion) = 0;
    // TQxDSPFilter returns S_OK without writing the pointer, so the caller's value stays as it
    // was.
    virtual TQxResult get_Instance(void** aInstance) = 0;
    virtual TQxResult get_CPUUsage(std::int64_t* aUsage) = 0;
    virtual TQxResult get_EnablePropertyPage(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnablePropertyPage(TQxBool aEnable) = 0;
    // The tray and balloon getters are real in TQxDSPFilter, but their setters return S_FALSE, so
    // the values cannot be changed through this table.
    virtual TQxResult get_TrayiconVisible(TQxBool* aVisible) = 0;
    virtual TQxResult set_TrayiconVisible(TQxBool aVisible) = 0;
    virtual TQxResult get_EnableBalloonHint(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableBalloonHint(TQxBool aEnable) = 0;
    // The ROT and visual-buffering slots are accepted with S_OK and change nothing.
    virtual TQxResult get_EnableROT(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableROT(TQxBool aEnable) = 0;
    virtual TQxResult get_EnableVisualBuffering(TQxBool* aEnable) = 0;
    virtual TQxResult set_EnableVisualBuffering(TQxBool aEnable) = 0;

protected:
    // The destructor is protected and non-virtual, so code holding only this interface cannot
    // delete the object; the object that implements it owns its lifetime.
    ~IQxDSPFilterInterface() = default;
};
