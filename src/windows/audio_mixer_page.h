#pragma once

#include <QDialog>

class QComboBox;
class TDecoderFilter;

// The audio decoder's mixer page: the decoder in use and the output channels (as decoded,
// mono or stereo); a choice applies to the playing stream at once, mixed by the converter with
// its level-keeping matrix.
class TAudioMixerPage : public QDialog {
    Q_OBJECT
public:
    TAudioMixerPage(TDecoderFilter& decoder, const QString& caption, QWidget* parent);
    QComboBox* Channels() const { return fChannels; }

private:
    QComboBox* fChannels;
};
