#pragma once

class QWidget;
class TControlPanel;
class TMainCommands;

// The main window's stored state at creation: the defaults of every option the main window
// writes at creation, the volume gauge and its picture, the repeat mode, Boost, Disable
// Auto-Scaling, Always On Top and the peak meters' recording mode.
void RestoreMainWindowState(QWidget& window, TMainCommands& commands, TControlPanel& panel);

// The hints of the Repeat and Boost buttons follow their pictures and the active language.
void SetStateHints(TControlPanel& panel);
