#include "engine/filter_menu.h"

#include "engine/audio_processing_filter.h"
#include "platform/graph/media_graph.h"

QList<TMenuEntry> BuildFiltersMenu(const TMediaGraph& graph, bool plain)
{
    QList<TMenuEntry> filters;
    const auto entries = graph.Filters();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name.isEmpty() || !it->filter->HasConnectedPin() || it->name == kDSPFilterName) continue;
        // Every element answers our generic property page, so only the names disable an item.
        const bool disabled = !plain && (it->name == u"DirectVobSub" || it->name == u"DVD Navigator");
        filters.append({it->name, false, !disabled});
    }
    return filters;
}
