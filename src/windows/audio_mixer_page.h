#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class TDecoderFilter;

// The audio decoder's mixer page: the decoder in use, the output channels (as decoded, mono or
// stereo) and whether a mix is normalized (the converter's level-keeping matrix, on as designed)
// or heard at its channels' level; a choice applies to the playing stream at once. Shown in a
// `TPropertyFrame`.
class TAudioMixerPage : public QWidget {
    Q_OBJECT
public:
    TAudioMixerPage(TDecoderFilter& decoder, const QString& caption, QWidget* parent);
    QComboBox* Channels() const { return fChannels; }
    QCheckBox* Normalize() const { return fNormalize; }

private:
    QComboBox* fChannels;
    QCheckBox* fNormalize;
};
