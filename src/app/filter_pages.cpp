#include "app/filter_pages.h"

#include "platform/graph/decoder_filter.h"
#include "platform/graph/graph_filter.h"
#include "platform/graph/media_graph.h"
#include "windows/audio_mixer_page.h"
#include "windows/filter_property_page.h"
#include "windows/property_frame.h"

#include <QCoreApplication>

namespace {

bool IsAudioDecoder(const QString& name) { return name == u"LAV Audio Decoder" || name == u"LAV Audio Decoder Ext"; }

// Shows the frame until it is closed, or until its filter leaves the graph (the medium ended or
// was closed meanwhile): its pages never reach a filter that is gone.
void ShowFrame(TPropertyFrame& frame, const TMediaGraph& graph, const TGraphFilter* filter)
{
    QObject::connect(&graph, &TMediaGraph::filterRemoving, &frame, [&frame, filter](TGraphFilter* removed) {
        if (removed == filter) frame.reject();
    });
    frame.exec();
}

} // namespace

void ShowFilterPropertyPage(QWidget* owner, const TMediaGraph& graph, const QString& name)
{
    TGraphFilter* filter = graph.FindFilter(name);
    if (!filter) return;
    QList<TPropertyFrame::TPage> pages{{QCoreApplication::translate("TPropertyFrame", "&Properties"), new TFilterPropertyPage(filter->Element(), name, nullptr)}};
    // The audio decoder's frame holds its mixer beside its properties.
    if (auto* decoder = dynamic_cast<TDecoderFilter*>(filter); decoder && IsAudioDecoder(name))
        pages.append({QCoreApplication::translate("TPropertyFrame", "&Mixer"), new TAudioMixerPage(*decoder, name, nullptr)});
    TPropertyFrame frame(name, pages, owner);
    ShowFrame(frame, graph, filter);
}

void ShowAudioMixerPage(QWidget* owner, const TMediaGraph& graph)
{
    for (const auto& entry : graph.Filters()) {
        if (!IsAudioDecoder(entry.name)) continue;
        auto* decoder = dynamic_cast<TDecoderFilter*>(entry.filter);
        if (!decoder) return;
        TPropertyFrame frame(entry.name, {{QCoreApplication::translate("TPropertyFrame", "&Mixer"), new TAudioMixerPage(*decoder, entry.name, nullptr)}}, owner);
        ShowFrame(frame, graph, decoder);
        return;
    }
}
