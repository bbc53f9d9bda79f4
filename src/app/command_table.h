#pragma once

#include <array>
#include <cstddef>

// The main window's commands. Every view (popup menu, keyboard, buttons, the shortcuts page)
// refers to a command by this id; the QActions are built from the table below.
enum class TCommandId {
    miaOpenFile, miaOpenFolder, miaOpenDVD, miaOpenURL, miaCatalog, miaClose, miaSnapshot,
    miaFileLocation, miaMediaInfo, miaExit, miaPlayList, miaOptions, miaColor, miaFullScreen,
    miaFrameMode, miaKeepAspectRatio, miaAdjustAspectRatio, miaAlwaysOnTop, miaFreeScale, miaScale,
    miaZoom50, miaZoom100, miaZoom200, miaPanScan, miaSizeInc, miaSizeDec, miaSizeReset,
    miaMoveRight, miaMoveLeft, miaMoveUp, miaMoveDown, miaPlayPause, miaStop, miaPrev, miaNext,
    miaRepFile, miaRepPlaylist, miaRepDisable, miaRepeat, miaVolUp, miaVolDown, miaVolMute,
    miaTitleMenu, miaRootMenu, miaSubtitleMenu, miaAudioMenu, miaAngleMenu, miaChapterMenu,
    miaAddBook, miaOrgBook, miaBoost, miaQuality, miaOSDTime, miaAudioMixer, miaJumpLeft,
    miaJumpRight, miaBoss, miaStepLeft, miaStepRight, miaEqualizer, miaDecRate, miaIncRate,
    miaResetRate, miaTagEditor,
    Count
};

enum class TCommandKind {
    Action,
    Toggle, // carries a check mark
    Radio,  // one of the repeat modes: an exclusive group
    Holder, // holds a submenu and does nothing itself
};

struct TCommandSpec {
    TCommandId id;
    const char* name;
    // The designed caption (English; translated in the context "TOndarixMainForm").
    const char* caption;
    // The menu captions with their key hint, "\t" before the key; null where the menu shows the
    // designed caption. They are set whole per language rather than translated, so a language
    // that has no set keeps the hints set last.
    const char* menuEnglish;
    const char* menuRussian;
    TCommandKind kind;
    bool enabled;
    bool checked;
    // Most commands cancel a pending click suppression before they act; these leave it alone.
    bool keepsClickSuppression;
};

inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(TCommandId::Count);

const std::array<TCommandSpec, kCommandCount>& CommandTable();
const TCommandSpec& CommandSpec(TCommandId id);
