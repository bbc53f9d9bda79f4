#pragma once

#include "windows/options_host.h"

class TOndarixMainForm;

// The main window as the options window sees it: each immediate effect of an option, applied
// to the main window, its menus and the player.
class TOptionsBridge : public IOptionsHost {
public:
    explicit TOptionsBridge(TOndarixMainForm& main) : fMain(main) {}

    QStringList SkinNames() const override;
    QString CurrentSkin() const override;
    void ApplySkin(const QString& name) override;
    void LanguageSwitched() override;
    void SetPeakMeterWidth(int pixels) override;
    void SetStreamSplit(bool split) override;
    void PlayFolderChanged() override;
    void SetOpenDiscDisabled(bool disabled) override;
    void ClearRecentFiles() override;
    void SetMarqueeDisabled(bool disabled) override;
    QString KeyboardShortcutsText() const override;

private:
    TOndarixMainForm& fMain;
};
