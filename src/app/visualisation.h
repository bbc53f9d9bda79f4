#pragma once

#include "app/frame_timer.h"

#include <QObject>
#include <memory>

class TPlayer;
class TQxSpectrum;
class TQxWaveform;
class TSpectrumPainter;
class TWaveformPainter;
class TVisualBox;

enum class TVisualType { None = 0, Spectrum = 1, Waveform = 2 };

// The small visualisation of the information panel: every 25 ms it takes the samples being heard
// from the playing medium's DSP filter, runs the spectrum or waveform analyser on them and
// paints the result. A click cycles None, Spectrum, Waveform, but only at the normal rate.
// The pull runs only while it can show something: a mode on, the panel active, the box shown
// (not minimised) and the graph running; a graph that stops running shows the idle picture.
// Runs on the UI thread.
class TVisualisation : public QObject {
    Q_OBJECT
public:
    TVisualisation(TVisualBox& box, TPlayer& player, QObject* parent = nullptr);
    ~TVisualisation() override;

    TVisualType Mode() const { return fMode; }
    void SetMode(TVisualType mode);
    // The information panel is shown (no video covers it).
    void SetActive(bool active);
    bool Running() const { return fTimer.isActive(); }
    // One pull of the samples being heard.
    void Tick();
    // The mode for the next run.
    void StoreMode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Click();
    void GraphStateChanged();
    void ShowIdle();
    void UpdateTimer();

    TVisualBox& fBox;
    TPlayer& fPlayer;
    TFrameTimer fTimer;
    TVisualType fMode = TVisualType::Spectrum;
    bool fActive = false;
    // The box was shown last, not hidden (a minimised window hides it without clearing isVisible()).
    bool fShown = false;
    std::unique_ptr<TQxSpectrum> fSpectrum;
    std::unique_ptr<TQxWaveform> fWaveform;
    std::unique_ptr<TSpectrumPainter> fPainter;
    std::unique_ptr<TWaveformPainter> fWavePainter;
};
