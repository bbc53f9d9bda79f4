#pragma once

class QWidget;
class TControlPanel;
class TMainCommands;

// The main window's stored state at creation: the skin default, the volume gauge and its
// picture, the repeat mode, Boost, Disable Auto-Scaling, Always On Top and the peak meters'
// recording mode. Defaults are written back where the settings file keeps them.
void RestoreMainWindowState(QWidget& window, TMainCommands& commands, TControlPanel& panel);

// The hints of the Repeat and Boost buttons follow their pictures and the active language.
void SetStateHints(TControlPanel& panel);
