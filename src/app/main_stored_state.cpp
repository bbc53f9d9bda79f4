/*
 * Brings the main window's commands and control panel into line with the stored options when the
 * window is created. RestoreMainWindowState first writes the missing defaults, so every read after
 * it finds a stored value. It then restores volume, repeat, Boost, free scale, Always On Top and
 * the peak meter mode. Last it sets the Repeat and Boost hints from the pictures it has just
 * chosen. SetStateHints reads only those pictures and the named texts, so it can be run again
 * whenever either changes.
 */
#include "app/main_stored_state.h"

#include "app/control_panel.h"
#include "app/gauge_bar.h"
#include "app/main_commands.h"
#include "app/picture_button.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "platform/texts/named_texts.h"

#include <QAction>
#include <QWidget>

namespace {

const QString kGlobal = QStringLiteral("Global");

// Level 0 shows the muted picture, 1 to 50 the low one and 51 to 100 the high one; e.g. 50 gives
// VolumeLow and 51 gives VolumeHigh.
TPicture VolumePicture(int level) { return level == 0 ? TPicture::Muted : level <= 50 ? TPicture::VolumeLow : TPicture::VolumeHigh; }

void RestoreVolume(TControlPanel& panel)
{
    bool ok = false;
    int level = ReadOption(option::VolumeLevel).trimmed().toInt(&ok);
    // A level that is not a number of 0 to 100 would leave the gauge at 0 under an unmuted
    // picture and be stored back as 0: it counts as not set.
    if (!ok || level < 0 || level > 100) {
        // The fallback replaces the bad value in the store too, so the next read finds the level
        // set here.
        level = QString::fromLatin1(option::VolumeLevel.fallback).toInt();
        WriteOption(option::VolumeLevel, QString::number(level));
    }
    panel.SoundLevel->SetPosition(level);
    panel.sbVolume->SetPicture(VolumePicture(level));
}

void RestoreRepeat(TMainCommands& commands, TControlPanel& panel)
{
    const struct {
        const char* value;
        TCommandId command;
        TPicture picture;
    } modes[] = {
        {"RDisable", TCommandId::miaRepDisable, TPicture::RepeatOff},
        {"RFile", TCommandId::miaRepFile, TPicture::RepeatFile},
        {"RPlaylist", TCommandId::miaRepPlaylist, TPicture::RepeatPlaylist},
    };
    const QString stored = ReadOption(option::Repeat);
    // The stored text is compared with each of the three names; a text that matches none leaves
    // the repeat actions and the picture as they were.
    for (const auto& mode : modes) {
        if (stored != QLatin1String(mode.value)) continue;
        commands.Action(mode.command)->setChecked(true);
        panel.sbpRepeat->SetPicture(mode.picture);
    }
}

void RestoreBoost(TMainCommands& commands, TControlPanel& panel)
{
    const QString stored = ReadOption(option::Boost);
    // Any text other than "1" or "0" leaves Boost's action and picture untouched.
    if (stored != u"1" && stored != u"0") return;
    commands.Action(TCommandId::miaBoost)->setChecked(stored == u"1");
    panel.sbpBoost->SetPicture(stored == u"1" ? TPicture::BoostOn : TPicture::BoostOff);
}

} // namespace

void RestoreMainWindowState(QWidget& window, TMainCommands& commands, TControlPanel& panel)
{
    // One rewrite stores every default of the main window a first start lacks.
    WriteMissingDefaults(TDefaultWritten::MainWindowCreation);
    RestoreVolume(panel);
    RestoreRepeat(commands, panel);
    RestoreBoost(commands, panel);
    const QString freeScale = ReadOption(option::FreeScale);
    // Only the exact text "True" checks the free scale action; any other stored text leaves it
    // unchecked.
    commands.Action(TCommandId::miaFreeScale)->setChecked(freeScale == u"True");
    if (ReadSetting(kGlobal, QStringLiteral("AlwaysOnTop")) == u"True") {
        commands.Action(TCommandId::miaAlwaysOnTop)->setChecked(true);
        window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // What is heard is recorded unless the options chose a sound device.
    panel.SetPeakMeterMode(ReadSetting(kGlobal, QStringLiteral("Rec")) != u"False");
    // Runs after the Repeat and Boost pictures are restored, because the hints are chosen from
    // those pictures.
    SetStateHints(panel);
}

void SetStateHints(TControlPanel& panel)
{
    // Any picture other than the file or playlist one gets the Off hint, including a picture that
    // was never restored.
    switch (panel.sbpRepeat->Picture()) {
    case TPicture::RepeatFile: panel.sbpRepeat->setToolTip(NamedText("SRepeatFile")); break;
    case TPicture::RepeatPlaylist: panel.sbpRepeat->setToolTip(NamedText("SRepeatPlaylist")); break;
    default: panel.sbpRepeat->setToolTip(NamedText("SRepeatOff")); break;
    }
    if (panel.sbpBoost->Picture() == TPicture::BoostOn) panel.sbpBoost->setToolTip(NamedText("SBoostOn"));
    else panel.sbpBoost->setToolTip(NamedText("SBoostOff"));
}
