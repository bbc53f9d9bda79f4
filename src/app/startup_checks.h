#pragma once

// Checks that run before any window exists. A failure shows the program's message dialog and
// returns false; the caller then ends the process.
bool RunStartupChecks();

// The colour of the tooltips of every window.
void ApplyHintFontColour();
