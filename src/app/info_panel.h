#pragma once

#include <QFrame>

class QLabel;
class TLedLabel;
class TMarquee;
class TPictureButton;
class TVisualBox;

// The information panel `sPanel4` shown for audio files and streams: the scrolling title, the
// visualisation, the cover, the two time LEDs, the on-air button and the record mark.
class TInfoPanel : public QFrame {
    Q_OBJECT
public:
    explicit TInfoPanel(QWidget* parent);

    TMarquee* mMarquee;
    TVisualBox* pbVisual;
    QLabel* ImageCover;
    TLedLabel* lbTimeCurrLed;
    TLedLabel* lbTimeStopLed;
    TPictureButton* sbOnAir;
    QLabel* lbRec;

    void Retranslate();
};
