#include "app/filter_pages.h"

#include "platform/graph/graph_filter.h"
#include "platform/graph/media_graph.h"
#include "windows/filter_property_page.h"

void ShowFilterPropertyPage(QWidget* owner, const TMediaGraph& graph, const QString& name)
{
    const TGraphFilter* filter = graph.FindFilter(name);
    if (!filter) return;
    TFilterPropertyPage page(filter->Element(), name, owner);
    page.exec();
}

void ShowAudioMixerPage(QWidget* owner, const TMediaGraph& graph)
{
    for (const auto& entry : graph.Filters()) {
        if (entry.name != u"LAV Audio Decoder" && entry.name != u"LAV Audio Decoder Ext") continue;
        return ShowFilterPropertyPage(owner, graph, entry.name);
    }
}
