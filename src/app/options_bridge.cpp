#include "app/options_bridge.h"

#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/keyboard_shortcuts_text.h"
#include "app/main_menu.h"
#include "app/marquee.h"
#include "app/ondarix_main_form.h"
#include "app/playback_controller.h"
#include "app/playlist_bridge.h"
#include "app/recent_files.h"
#include "app/skin_table.h"
#include "engine/player.h"
#include "platform/texts/language_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

QStringList TOptionsBridge::SkinNames() const
{
    QStringList names = ::SkinNames();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString TOptionsBridge::CurrentSkin() const { return fMain.SkinName(); }

void TOptionsBridge::ApplySkin(const QString& name) { fMain.ApplySkin(name); }

void TOptionsBridge::LanguageSwitched()
{
    // The menu captions with their key hints and the buttons' hints follow Qt's language change
    // event in the main window's RetranslateUi; that event is posted, so it is sent now, before
    // anything reads them.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&fMain, &change);
}

void TOptionsBridge::SetPeakMeterWidth(int pixels) { fMain.ControlPanel().SetPeakMeterMode(pixels > 55); }

void TOptionsBridge::SetStreamSplit(bool split) { fMain.Playback().Player().SetStreamSplit(split); }

void TOptionsBridge::PlayFolderChanged()
{
    if (fMain.Playback().Player().MediaLoaded()) fMain.PlaylistBridge().RefreshPreviousNext();
}

void TOptionsBridge::SetOpenDiscDisabled(bool disabled)
{
    QMenu* discs = fMain.MainMenu().Submenu(QStringLiteral("mipOpenDisc"));
    if (!discs) return;
    // The drives are listed by the menu's owner when it is built again; disabling empties it.
    if (disabled) discs->clear();
    discs->menuAction()->setEnabled(!disabled);
}

void TOptionsBridge::ClearRecentFiles() { fMain.RecentFiles().Clear(); }

void TOptionsBridge::SetMarqueeDisabled(bool disabled)
{
    TMarquee& marquee = *fMain.ControlPanel().sPanel4->mMarquee;
    if (marquee.Active() == disabled) marquee.SetActive(!disabled);
}

QString TOptionsBridge::KeyboardShortcutsText() const { return ::KeyboardShortcutsText(TLanguageManager::Instance().CurrentLanguage()); }
