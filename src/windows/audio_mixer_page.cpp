/*
 * Builds a form page that shows the decoder's name and edits its output channel count (item data 0
 * as decoded, 1 mono, 2 stereo) and normalisation. Each control starts from the decoder's current
 * value and writes back to the decoder on every change.
 */
#include "windows/audio_mixer_page.h"

#include "platform/graph/decoder_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TAudioMixerPage::TAudioMixerPage(TDecoderFilter& decoder, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("AudioMixerPage"));
    auto* form = new QFormLayout;
    form->addRow(tr("Decoder"), new QLabel(decoder.DecoderName(), this));
    fChannels = new QComboBox(this);
    fChannels->setObjectName(QStringLiteral("cmbChannels"));
    fChannels->addItem(tr("As decoded"), 0);
    fChannels->addItem(tr("Mono (mixed down)"), 1);
    fChannels->addItem(tr("Stereo (mixed down)"), 2);
    // A count other than 0, 1 or 2 makes findData return -1, leaving the combo with no selection.
    fChannels->setCurrentIndex(fChannels->findData(decoder.OutputChannels()));
    // Connected after the initial selection so building the page writes nothing back; the decoder
    // is held by reference and must outlive the page.
    connect(fChannels, &QComboBox::currentIndexChanged, this, [this, &decoder](int) { decoder.SetOutputChannels(fChannels->currentData().toInt()); });
    form->addRow(tr("&Output channels"), fChannels);
    fNormalize = new QCheckBox(tr("&Normalize the mix (nothing clips)"), this);
    fNormalize->setObjectName(QStringLiteral("chbNormalize"));
    fNormalize->setChecked(decoder.Normalised());
    connect(fNormalize, &QCheckBox::toggled, this, [&decoder](bool on) { decoder.SetNormalised(on); });
    form->addRow(QString(), fNormalize);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
}
