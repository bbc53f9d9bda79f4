#pragma once

// Screen readers see the seek bar and the volume gauge as sliders with their values. Called
// once before the first gauge is made; further calls do nothing.
void InstallGaugeBarAccessibility();
