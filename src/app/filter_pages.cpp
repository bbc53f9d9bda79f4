#include "app/filter_pages.h"

#include "platform/graph/graph_filter.h"
#include "platform/graph/media_graph.h"
#include "platform/graph/decoder_filter.h"
#include "windows/audio_mixer_page.h"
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
        auto* decoder = dynamic_cast<TDecoderFilter*>(entry.filter);
        if (!decoder) return;
        TAudioMixerPage page(*decoder, entry.name, owner);
        page.exec();
        return;
    }
}
