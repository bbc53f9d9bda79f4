#pragma once

#include <QString>
#include <QStringList>

// What the options window changes on the rest of the program at once, one call per effect.
// The main window implements it; until it is set the window only stores its settings.
class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;

    virtual QStringList SkinNames() const = 0;
    virtual QString CurrentSkin() const = 0;
    // Sets the skin and its colour table on every window.
    virtual void ApplySkin(const QString& name) = 0;
    // The language was switched: the main window's menu captions with key hints, the Boost and
    // Repeat hints by their state and the desktop's thumbnail buttons follow it.
    virtual void LanguageSwitched() = 0;
    // The playback peak meter's width for a recording mode: 111 or 55 pixels.
    virtual void SetPeakMeterWidth(int pixels) = 0;
    // A playing stream's recording splits at each new title from now on (or not).
    virtual void SetStreamSplit(bool split) = 0;
    // "Play files in the folder" changed: Previous and Next are evaluated again.
    virtual void PlayFolderChanged() = 0;
    // Empties and disables the "Open Disc" menu, or builds it again.
    virtual void SetOpenDiscDisabled(bool disabled) = 0;
    // History was turned off: the Recent Files menu is emptied, its keys cleared and it is disabled.
    virtual void ClearRecentFiles() = 0;
    virtual void SetMarqueeDisabled(bool disabled) = 0;
    // The keyboard-shortcut page's text in the active language, made from the keyboard table.
    virtual QString KeyboardShortcutsText() const = 0;
};
