#pragma once

#include "engine/medium_menus.h"

class TMediaGraph;

// The Filters menu: the graph's named filters with a connected pin, last added first, each
// captioned with its name; the DSP filter is never listed. With `plain` (streams) every listed
// filter is enabled; otherwise the subtitle filter and the DVD navigator are listed disabled.
QList<TMenuEntry> BuildFiltersMenu(const TMediaGraph& graph, bool plain);
