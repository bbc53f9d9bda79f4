/*
 * Pulls the samples being heard from the player's visual DSP interface on a 25 ms timer and feeds
 * them to the spectrum or waveform analyser. The analyser's points are painted into the visual box
 * by a painter made for the box's size. UpdateTimer is the one place that starts or stops the
 * pull: SetMode, SetActive, graph state changes and the box's show and hide events each call it
 * after changing their part of the condition. The mode is read from the stored options on
 * construction and written back only by StoreMode.
 */
#include "app/visualisation.h"

#include "app/spectrum_painter.h"
#include "app/waveform_painter.h"
#include "app/visual_box.h"
#include "dsp/element/iqx_dsp_filter_visual_interface.h"
#include "dsp/spectrum.h"
#include "dsp/waveform.h"
#include "engine/player.h"
#include "platform/graph/media_graph.h"
#include "platform/store/options.h"
#include "platform/store/settings_store.h"

#include <QEvent>

namespace {

constexpr int kIntervalMs = 25;
constexpr int kMaxY = 71;
const QString kGlobal = QStringLiteral("Global");

// Any stored value other than None or Wave, an empty one included, gives the spectrum.
TVisualType StoredMode()
{
    const QString stored = ReadOption(option::Visual);
    if (stored == u"None") return TVisualType::None;
    if (stored == u"Wave") return TVisualType::Waveform;
    return TVisualType::Spectrum;
}

} // namespace

TVisualisation::TVisualisation(TVisualBox& box, TPlayer& player, QObject* parent)
    : QObject(parent), fBox(box), fPlayer(player), fMode(StoredMode()), fSpectrum(std::make_unique<TQxSpectrum>()),
      fWaveform(std::make_unique<TQxWaveform>())
{
    fSpectrum->MinY = 0;
    fSpectrum->MaxY = kMaxY;
    fSpectrum->MixChannels = true;
    fSpectrum->SetFFTSize(TQxFFTSize::fts1024);
    fSpectrum->PreEmphesis = 91;
    fSpectrum->PreEmphasisEnabled = true;
    fSpectrum->SetSampleSkip(2);
    fSpectrum->WindowMode = TWindowMode::wmRectangular;
    fSpectrum->Logarithmic = false;
    // Both callbacks remake their painter when the box has been resized, so each frame is painted
    // at the box's current size. Only the first channel's points are used, with MixChannels set.
    fSpectrum->OnSpectrumData = [this](void*, const TVisualBuffer& data, int, int, int points, int) {
        if (!fPainter || fPainter->Size() != fBox.size()) fPainter = std::make_unique<TSpectrumPainter>(fBox.size());
        fBox.SetFrame(fPainter->Frame(data[0].data(), points));
    };
    fWaveform->MinY = 0;
    fWaveform->MaxY = kMaxY;
    fWaveform->NumSamples = 512;
    fWaveform->MixChannels = true;
    fWaveform->SetSampleSkip(4);
    fWaveform->OnWaveformData = [this](void*, const TVisualBuffer& data, int, int, int points, int) {
        if (!fWavePainter || fWavePainter->Size() != fBox.size()) fWavePainter = std::make_unique<TWaveformPainter>(fBox.size());
        fBox.SetFrame(fWavePainter->Frame(data[0].data(), points));
    };
    fTimer.setInterval(kIntervalMs);
    connect(&fTimer, &TFrameTimer::timeout, this, &TVisualisation::Tick);
    connect(&fBox, &TVisualBox::clicked, this, &TVisualisation::Click);
    connect(&fPlayer.Graph(), &TMediaGraph::stateChanged, this, &TVisualisation::GraphStateChanged);
    // fShown starts from the box's visibility and then follows its Show and Hide events through
    // the filter installed next.
    fShown = fBox.isVisible();
    fBox.installEventFilter(this);
    // The stored mode's idle picture shows until the first pull.
    ShowIdle();
}

TVisualisation::~TVisualisation() = default;

void TVisualisation::SetMode(TVisualType mode)
{
    fMode = mode;
    UpdateTimer();
    ShowIdle();
}

void TVisualisation::SetActive(bool active)
{
    fActive = active;
    UpdateTimer();
}

void TVisualisation::UpdateTimer()
{
    const bool run = fActive && fShown && fMode != TVisualType::None && fPlayer.Graph().State() == TGraphState::Running;
    // A running timer is not restarted, so repeated calls keep its phase.
    if (run && !fTimer.isActive()) fTimer.start();
    if (!run) fTimer.stop();
}

void TVisualisation::GraphStateChanged()
{
    // Paused or stopped, a medium shows the idle picture; the last frame stays once it is gone.
    if (fPlayer.Visual() && fPlayer.Graph().State() != TGraphState::Running) ShowIdle();
    UpdateTimer();
}

bool TVisualisation::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window hides its widgets with spontaneous events and keeps them "visible".
    if (watched == &fBox && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        fShown = event->type() == QEvent::Show;
        UpdateTimer();
    }
    // The events still reach the box.
    return false;
}

void TVisualisation::StoreMode() const
{
    // Indexed by the enum's values 0, 1 and 2. StoredMode reads back None and Wave, and anything
    // else there is the spectrum.
    static const QString names[] = {QStringLiteral("None"), QStringLiteral("Spectrum"), QStringLiteral("Wave")};
    WriteSetting(kGlobal, QStringLiteral("Visual"), names[int(fMode)]);
}

void TVisualisation::Click()
{
    // Other rates play sound the analysers would misread.
    if (fPlayer.PlaybackRate() != 1.0) return;
    // Cycles None, Spectrum, Waveform and back to None. SetMode then starts or stops the pull and
    // shows the new mode's idle picture; the new mode is not stored here.
    SetMode(TVisualType((int(fMode) + 1) % 3));
}

void TVisualisation::ShowIdle()
{
    switch (fMode) {
    case TVisualType::None: return fBox.SetFrame({});
    case TVisualType::Spectrum:
        if (!fPainter || fPainter->Size() != fBox.size()) fPainter = std::make_unique<TSpectrumPainter>(fBox.size());
        return fBox.SetFrame(fPainter->Unlit());
    case TVisualType::Waveform:
        if (!fWavePainter || fWavePainter->Size() != fBox.size()) fWavePainter = std::make_unique<TWaveformPainter>(fBox.size());
        return fBox.SetFrame(fWavePainter->Idle());
    }
}

void TVisualisation::Tick()
{
    IQxDSPFilterVisualInterface* visual = fPlayer.Visual();
    // Nothing is pulled without the player's visual interface or with the mode off.
    if (!visual || fMode == TVisualType::None) return;
    const void* buffer = nullptr;
    std::int32_t size = 0;
    const TDSStream* stream = nullptr;
    // Nothing heard yet, or the end: the last frame stays.
    if (visual->get_VisualData(&buffer, &size, &stream) != S_OK || !buffer || !stream) return;
    // The stream's format (float or integer samples, channel count, bit depth) tells the analyser
    // how to read the buffer.
    if (fMode == TVisualType::Spectrum) fSpectrum->Process(buffer, size, stream->Float != 0, stream->Channels, stream->Bits);
    else fWaveform->Process(buffer, size, stream->Float != 0, stream->Channels, stream->Bits);
}
