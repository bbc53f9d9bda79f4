#pragma once

#include <QFrame>

class QLabel;
class TGaugeBar;
class TInfoPanel;
class TPeakMeterBar;
class TPictureButton;
struct TSkin;

// The control panel `sPanel1` at the bottom of the main window: the information panel, the
// seek row, the peak meters, the transport row with the time labels and the tool buttons. It
// is 154 pixels high as designed and 54 in the compact layout, where the controls anchored to
// its bottom edge stay in view and the information panel is hidden.
class TControlPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kFullHeight = 154;
    static constexpr int kCompactHeight = 54;

    explicit TControlPanel(QWidget* parent);

    // Shows or hides the information panel and sets the panel's height to match.
    void SetFullLayout(bool full);
    bool FullLayout() const { return fFull; }
    // The playback meter is 111 wide when what is heard is recorded, otherwise 55 beside the
    // recording meter.
    void SetPeakMeterMode(bool recordWhatIsHeard);
    void ApplySkin(const TSkin& skin);
    void Retranslate();

    TInfoPanel* sPanel4;
    QFrame* Bevel;
    TGaugeBar* TrackBar;
    TPictureButton* sbVolume;
    TGaugeBar* SoundLevel;
    QFrame* sPanel3;
    TPeakMeterBar* pbPeakMeter;
    TPeakMeterBar* pbPeakMeterCap;
    QFrame* sPanel2;
    QLabel* lbTime;
    TPictureButton* sbStop;
    TPictureButton* sbPrev;
    TPictureButton* sbPlay;
    TPictureButton* sbNext;
    TPictureButton* sbRec;
    QLabel* lbTimeStop;
    TPictureButton* sbAudioMixer;
    TPictureButton* sbpBoost;
    TPictureButton* sbpEQ;
    TPictureButton* sbColorControl;
    TPictureButton* sbpRepeat;
    TPictureButton* sbPlaylist;

private:
    void BuildTransportRow();
    void BuildPeakMeters();

    bool fFull = false;
};
