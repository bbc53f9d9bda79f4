#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class TPlayer;
class TQxSpectrum;
class TQxWaveform;
class TSpectrumPainter;
class TVisualBox;

enum class TVisualType { None = 0, Spectrum = 1, Waveform = 2 };

// The small visualisation of the information panel: every 25 ms it takes the samples being heard
// from the playing medium's DSP filter, runs the spectrum or waveform analyser on them and
// paints the result. A click cycles None, Spectrum, Waveform, but only at the normal rate.
// Runs on the UI thread.
class TVisualisation : public QObject {
    Q_OBJECT
public:
    TVisualisation(TVisualBox& box, TPlayer& player, QObject* parent = nullptr);
    ~TVisualisation() override;

    TVisualType Mode() const { return fMode; }
    void SetMode(TVisualType mode);
    // The information panel is shown: the pull runs while it is and a mode is on.
    void SetActive(bool active);
    bool Running() const { return fTimer.isActive(); }
    // One pull of the samples being heard.
    void Tick();
    // The mode for the next run.
    void StoreMode() const;

private:
    void Click();
    void ShowIdle();
    void UpdateTimer();

    TVisualBox& fBox;
    TPlayer& fPlayer;
    QTimer fTimer;
    TVisualType fMode = TVisualType::Spectrum;
    bool fActive = false;
    std::unique_ptr<TQxSpectrum> fSpectrum;
    std::unique_ptr<TQxWaveform> fWaveform;
    std::unique_ptr<TSpectrumPainter> fPainter;
};
