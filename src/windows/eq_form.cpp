/*
 * The equalizer window builds its controls by hand, fills the preset list from TEqPresetStore,
 * reports each slider change with bandsChanged and each switch or whole-preset change with
 * equalizerChanged. Every preset action goes through the store, which reads the file anew; after
 * Save, Delete and Restore the list is rebuilt and the stored name is selected again. The flag
 * fPresetChange is raised around programmatic slider changes, so SliderChanged neither signals nor
 * drops the selection. File damage passes from FillPresetList to NoteDamage, which queues
 * ReportDamage for a visible window; AgreeToReplaceDamaged asks and replaces.
 */
#include "windows/eq_form.h"

#include "platform/store/options.h"
#include "platform/texts/named_texts.h"
#include "platform/ui/task_dialog.h"
#include "windows/eq_default_presets.h"
#include "windows/eq_slider_rules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

Q_LOGGING_CATEGORY(lcEqualizer, "ondarix.equalizer")

const char* const kBandCaptions[kEqSliderCount] = {"60", "170", "310", "600", "1k", "3k", "6k", "12k", "14k", "16k"};

// The designed layout, in pixels.
constexpr int kSliderLeft = 50;
// Slider n starts at 50 + 34·n pixels, so band 9 spans 356 to 380 inside the 400-pixel-wide
// window.
constexpr int kSliderPitch = 34;
constexpr int kSliderTop = 40;
constexpr int kSliderWidth = 24;
constexpr int kSliderHeight = 130;
// X cursors are 32 pixels high unless the desktop says otherwise; the hint sits below the pointer.
constexpr int kCursorHeight = 32;

// A typed name as it can be stored: trimmed, without control characters, which XML cannot hold.
QString CleanPresetName(const QString& typed)
{
    QString name;
    for (const QChar c : typed)
        if (c.category() != QChar::Other_Control) name += c;
    // Control characters go first and trimming follows, so a typed "\tJazz\n " becomes "Jazz", and
    // a tab inside a name simply disappears.
    return name.trimmed();
}

} // namespace

TEqForm::TEqForm(QWidget* parent)
    : TOndarixForm(QStringLiteral("EQForm"), parent, Qt::Tool | Qt::WindowStaysOnTopHint), fStore(EqPresetsFilePath())
{
    setObjectName(QStringLiteral("TEqForm"));
    resize(400, 200);
    // FormCreate fills the combo box and sets the sliders, so the controls must exist before it
    // runs.
    CreateControls();
    FinishCreate();
    FormCreate();
}

void TEqForm::CreateControls()
{
    chbEqEnable = new QCheckBox(this);
    chbEqEnable->setObjectName(QStringLiteral("chbEqEnable"));
    chbEqEnable->setGeometry(10, 8, 100, 24);
    connect(chbEqEnable, &QCheckBox::clicked, this, &TEqForm::chbEqEnableClick);

    cmbEqualizerPreset = new QComboBox(this);
    cmbEqualizerPreset->setObjectName(QStringLiteral("cmbEqualizerPreset"));
    cmbEqualizerPreset->setGeometry(115, 8, 190, 24);
    connect(cmbEqualizerPreset, &QComboBox::activated, this, &TEqForm::cmbEqualizerPresetActivated);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mipSave = PopupMenu1->addAction(QString(), this, &TEqForm::mipSaveClick);
    mipDelete = PopupMenu1->addAction(QString(), this, &TEqForm::mipDeleteClick);
    mipReset = PopupMenu1->addAction(QString(), this, &TEqForm::mipResetClick);
    PopupMenu1->addSeparator();
    mipRestore = PopupMenu1->addAction(QString(), this, &TEqForm::mipRestoreClick);
    mipSave->setObjectName(QStringLiteral("mipSave"));
    mipDelete->setObjectName(QStringLiteral("mipDelete"));
    mipReset->setObjectName(QStringLiteral("mipReset"));
    mipRestore->setObjectName(QStringLiteral("mipRestore"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TEqForm::PopupMenu1Popup);

    sbPreset = new QToolButton(this);
    sbPreset->setObjectName(QStringLiteral("sbPreset"));
    sbPreset->setGeometry(312, 8, 80, 24);
    sbPreset->setMenu(PopupMenu1);
    sbPreset->setPopupMode(QToolButton::InstantPopup);
    sbPreset->setToolButtonStyle(Qt::ToolButtonTextOnly);

    for (int band = 0; band < kEqSliderCount; ++band) {
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setObjectName(QStringLiteral("eq%1").arg(band));
        slider->setRange(kEqPositionMin, kEqPositionMax);
        // -100 at the top, and the arrow keys move the thumb the way they point.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(25);
        // A page step of zero makes page-step actions move the thumb by nothing.
        slider->setPageStep(0);
        const int left = kSliderLeft + band * kSliderPitch;
        slider->setGeometry(left, kSliderTop, kSliderWidth, kSliderHeight);
        connect(slider, &QSlider::valueChanged, this, &TEqForm::SliderChanged);
        connect(slider, &QSlider::sliderPressed, this, [this, band] { SliderPressed(band); });
        connect(slider, &QSlider::sliderMoved, this, [this, band] { SliderMoved(band); });
        connect(slider, &QSlider::sliderReleased, this, [this, band] { SliderReleased(band); });
        fSliders[band] = slider;

        auto* label = new QLabel(QString::fromLatin1(kBandCaptions[band]), this);
        label->setAlignment(Qt::AlignCenter);
        // The caption is one pitch wide and centred on its slider: for band 0 it spans 45 to 79
        // around the slider's centre at 62.
        label->setGeometry(left + kSliderWidth / 2 - kSliderPitch / 2, kSliderTop + kSliderHeight + 2, kSliderPitch, 18);
        fBandLabels[band] = label;
    }
    const char* const scale[3] = {"+12dB", "0dB", "-12dB"};
    // Each scale label is 18 high: the top one starts at the slider top, 40; the middle one spans
    // 96 to 114 around the slider middle at 105; the bottom one ends at the slider bottom, 170.
    const int scaleTop[3] = {kSliderTop, kSliderTop + kSliderHeight / 2 - 9, kSliderTop + kSliderHeight - 18};
    for (int i = 0; i < 3; ++i) {
        fScaleLabels[i] = new QLabel(QString::fromLatin1(scale[i]), this);
        fScaleLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fScaleLabels[i]->setGeometry(2, scaleTop[i], kSliderLeft - 6, 18);
    }

    // A tool-tip window rather than a child widget, so it is placed in screen coordinates and can
    // float outside the form.
    fHint = new QLabel(this, Qt::ToolTip);
    fHint->setObjectName(QStringLiteral("EqHint"));
    fHint->setAlignment(Qt::AlignCenter);
    fHint->setWordWrap(true);
    fHint->setFrameShape(QFrame::Box);
}

void TEqForm::RetranslateUi()
{
    setWindowTitle(tr("Equalizer"));
    chbEqEnable->setText(tr("Equalizer"));
    sbPreset->setText(tr("Preset"));
    mipSave->setText(tr("Save"));
    mipDelete->setText(tr("Delete"));
    mipReset->setText(tr("Reset"));
    mipRestore->setText(tr("Restore"));
}

TEqPositions TEqForm::Positions() const
{
    TEqPositions positions{};
    for (int band = 0; band < kEqSliderCount; ++band) positions[band] = fSliders[band]->value();
    return positions;
}

TEqualizerState TEqForm::State() const { return {chbEqEnable->isChecked(), EqSliderAmps(Positions())}; }

void TEqForm::FormCreate()
{
    fPresetChange = true;
    const TEqPresetStore::TList list = FillPresetList(ReadOption(option::EQ));
    // The combo box rows mirror list.presets in order, so the current index is valid there; when
    // the stored name is not found, nothing is selected and the sliders keep their values.
    if (const int index = cmbEqualizerPreset->currentIndex(); index >= 0) SetPositions(list.presets[index].positions);
    const QString enabled = ReadOption(option::EQEnabled);
    // Any stored value other than "0" or "1" leaves the switch as it is.
    if (enabled == u"0") chbEqEnable->setChecked(false);
    else if (enabled == u"1") chbEqEnable->setChecked(true);
    fPresetChange = false;
}

TEqPresetStore::TList TEqForm::FillPresetList(const QString& selected)
{
    TEqPresetStore::TList list = fStore.List();
    // Each error is logged when it first appears; the same error on later reads stays quiet until
    // a read comes without it.
    if (!list.error.isEmpty() && list.error != fLoggedError) qCWarning(lcEqualizer).noquote() << "presets file:" << list.error;
    fLoggedError = list.error;
    NoteDamage(list.fault);
    const bool change = fPresetChange;
    fPresetChange = true;
    cmbEqualizerPreset->clear();
    int index = -1;
    for (const TEqPreset& preset : list.presets) {
        // With duplicate names, the first matching row is the one selected.
        if (index < 0 && preset.name == selected) index = cmbEqualizerPreset->count();
        cmbEqualizerPreset->addItem(preset.name);
    }
    cmbEqualizerPreset->setCurrentIndex(index);
    // The caller's flag is restored rather than cleared, so FormCreate stays guarded through the
    // SetPositions that follows.
    fPresetChange = change;
    return list;
}

void TEqForm::SetPositions(const TEqPositions& positions)
{
    for (int band = 0; band < kEqSliderCount; ++band) fSliders[band]->setValue(positions[band]);
}

void TEqForm::StoreSelection() const
{
    // An empty text is stored when nothing is selected.
    WriteOption(option::EQ, cmbEqualizerPreset->currentIndex() >= 0 ? cmbEqualizerPreset->currentText() : QString());
}

void TEqForm::cmbEqualizerPresetActivated(int index)
{
    const QString name = cmbEqualizerPreset->itemText(index);
    fPresetChange = true;
    // Read anew: the file is the presets' only copy.
    if (const auto positions = fStore.Find(name)) SetPositions(*positions);
    fPresetChange = false;
    // The selection is stored and the signal sent even when the name has vanished from the file
    // and the sliders stayed as they were.
    StoreSelection();
    emit equalizerChanged();
}

void TEqForm::chbEqEnableClick(bool checked)
{
    WriteOption(option::EQEnabled, checked ? QStringLiteral("1") : QStringLiteral("0"));
    emit equalizerChanged();
}

void TEqForm::SliderChanged()
{
    // A preset sets ten sliders and then applies once.
    if (fPresetChange) return;
    // Emitted for every value change, including each step of a drag.
    emit bandsChanged();
    // sender() is the slider that changed; a drag is left to SliderReleased, which keeps the
    // preset when the thumb ends at its value at the press.
    auto* slider = qobject_cast<QSlider*>(sender());
    // Keys and the wheel move a slider without a press: no preset is current any more either.
    if (slider && !slider->isSliderDown() && cmbEqualizerPreset->currentIndex() >= 0) {
        cmbEqualizerPreset->setCurrentIndex(-1);
        StoreSelection();
    }
}

void TEqForm::SliderPressed(int band)
{
    // The value at the press, which SliderReleased compares against; the hint then shows at once.
    fEqCurrPos[band] = fSliders[band]->value();
    SliderMoved(band);
}

void TEqForm::SliderMoved(int band)
{
    fHint->setText(EqSliderHint(fSliders[band]->sliderPosition()));
    const QSize text = fHint->fontMetrics().size(0, fHint->text());
    // The hint is the text size plus 3 pixels on each side and 1 above and below, plus the frame
    // on every side.
    fHint->resize(text + QSize(6 + 2 * fHint->frameWidth(), 2 + 2 * fHint->frameWidth()));
    // 32 / 2 + 4 puts the hint's top 20 pixels below the pointer.
    fHint->move(QCursor::pos() + QPoint(0, kCursorHeight / 2 + 4));
    fHint->show();
}

void TEqForm::SliderReleased(int band)
{
    fHint->hide();
    // A drag that ends where it began, for example pressed at 30 and released at 30, keeps the
    // preset selected.
    if (!fPresetChange && fSliders[band]->value() != fEqCurrPos[band] && cmbEqualizerPreset->currentIndex() >= 0) {
        cmbEqualizerPreset->setCurrentIndex(-1);
        StoreSelection();
    }
}

void TEqForm::PopupMenu1Popup()
{
    const bool selected = cmbEqualizerPreset->currentIndex() >= 0;
    const QString name = cmbEqualizerPreset->currentText();
    mipDelete->setEnabled(selected && !name.isEmpty() && !IsDefaultEqPresetName(name));
    // Save is offered only while no preset is selected; Delete is never offered for a built-in
    // name.
    mipSave->setEnabled(!selected);
}

void TEqForm::mipSaveClick()
{
    bool ok = false;
    const QString name = CleanPresetName(QInputDialog::getText(this, NamedText("SPreset"), NamedText("SRadioName"), QLineEdit::Normal, QString(), &ok));
    // A cancelled dialog, or a name made only of spaces and control characters, saves nothing.
    if (!ok || name.isEmpty()) return;
    // The store calls this only when the prefixed name already exists.
    const auto confirm = [this] {
        return ShowOndarixTaskDialog(this, QMessageBox::Ok | QMessageBox::Cancel, QString(), NamedText("SOverwritePreset"),
                                     TTaskDialogIcon::Information) == QMessageBox::Ok;
    };
    QString error;
    auto result = fStore.SaveUserPreset(name, Positions(), confirm, &error);
    // When the user agrees and the file is replaced by the defaults, the save is tried once more
    // against the fresh file; a refusal leaves Damaged, and the method returns quietly.
    if (result == TEqPresetStore::TResult::Damaged && AgreeToReplaceDamaged(fStore.List().fault))
        result = fStore.SaveUserPreset(name, Positions(), confirm, &error);
    if (result == TEqPresetStore::TResult::Failed) ReportWriteFailure(error);
    if (result != TEqPresetStore::TResult::Done) return;
    // Selects the new row, which carries the "# " prefix; the sliders already hold its positions.
    FillPresetList(UserPresetName(name));
    StoreSelection();
}

void TEqForm::mipDeleteClick()
{
    const int index = cmbEqualizerPreset->currentIndex();
    if (index < 0) return;
    QString error;
    const QString name = cmbEqualizerPreset->currentText();
    // Both the row and its name go to the store, which trusts the row only while the names agree.
    auto result = fStore.Delete(index, name, &error);
    if (result == TEqPresetStore::TResult::Damaged && AgreeToReplaceDamaged(fStore.List().fault)) result = fStore.Delete(index, name, &error);
    if (result == TEqPresetStore::TResult::Failed) ReportWriteFailure(error);
    // FormCreate looks for the stored name again: after a real delete it is gone, so nothing is
    // selected and StoreSelection writes an empty name; after a failure the preset is selected
    // again and its positions are set.
    FormCreate();
    StoreSelection();
    emit equalizerChanged();
}

void TEqForm::mipResetClick()
{
    fPresetChange = true;
    // Reset takes the file's first preset, which in the built-in list is "(Default)" with every
    // slider at 0, and selects row 0.
    if (const auto first = fStore.First()) SetPositions(*first);
    if (cmbEqualizerPreset->count() > 0) cmbEqualizerPreset->setCurrentIndex(0);
    fPresetChange = false;
    StoreSelection();
    emit equalizerChanged();
}

void TEqForm::mipRestoreClick()
{
    if (ShowOndarixTaskDialog(this, QMessageBox::Yes | QMessageBox::No, QString(), NamedText("SRestorePreset"), TTaskDialogIcon::Information) !=
        QMessageBox::Yes)
        return;
    QString error;
    // WriteDefaults writes the built-in list only, so saved user presets are gone afterwards;
    // FormCreate then selects the stored name only if it is still there.
    if (fStore.WriteDefaults(&error) == TEqPresetStore::TResult::Failed) ReportWriteFailure(error);
    FormCreate();
    emit equalizerChanged();
}

void TEqForm::NoteDamage(const QString& fault)
{
    // A fault the user was already asked about is not asked again until a read without a fault
    // clears it.
    if (fault.isEmpty() || fault == fReportedFault) {
        fPendingFault.clear();
        if (fault.isEmpty()) fReportedFault.clear();
        return;
    }
    if (fPendingFault == fault) return;
    fPendingFault = fault;
    qCWarning(lcEqualizer).noquote() << fStore.Path() << "is damaged:" << fault;
    // Queued on a zero timer so the dialog opens after the current handler; a hidden window waits
    // for showEvent instead.
    if (isVisible()) QTimer::singleShot(0, this, &TEqForm::ReportDamage);
}

void TEqForm::ReportDamage()
{
    if (fPendingFault.isEmpty()) return;
    // Taken and cleared at once, so a second queued call finds nothing and returns.
    const QString fault = std::exchange(fPendingFault, QString());
    if (!AgreeToReplaceDamaged(fault)) return;
    FormCreate();
    emit equalizerChanged();
}

bool TEqForm::AgreeToReplaceDamaged(const QString& fault)
{
    // Recorded before asking, so a refusal also counts as reported and NoteDamage stays quiet for
    // this fault.
    fReportedFault = fault;
    const QString text = fStore.Path() + QStringLiteral(": ") + fault + QStringLiteral("\n\n") + NamedText("SEqPresetsReplace");
    if (ShowOndarixTaskDialog(this, QMessageBox::Yes | QMessageBox::No, text, NamedText("SEqPresetsDamaged"), TTaskDialogIcon::Error) !=
        QMessageBox::Yes)
        return false;
    QString copy;
    QString error;
    // ReplaceDamaged writes the defaults only after it has kept a copy of the damaged file.
    if (fStore.ReplaceDamaged(&copy, &error) != TEqPresetStore::TResult::Done) {
        ReportWriteFailure(error);
        return false;
    }
    qCInfo(lcEqualizer).noquote() << "the damaged presets file is kept as" << copy;
    return true;
}

void TEqForm::ReportWriteFailure(const QString& error)
{
    qCWarning(lcEqualizer).noquote() << "presets file not written:" << error;
    ShowOndarixTaskDialog(this, QMessageBox::Ok, error, NamedText("SEqPresetsNotSaved"), TTaskDialogIcon::Error);
}

void TEqForm::keyPressEvent(QKeyEvent* event)
{
    // Escape, or E without Ctrl or Alt (Shift is allowed), closes the window; every other key goes
    // to the base class.
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_E && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
        close();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}

void TEqForm::showEvent(QShowEvent* event)
{
    TOndarixForm::showEvent(event);
    // Deferred so the window is on screen before the question about the damaged file appears.
    if (!fPendingFault.isEmpty()) QTimer::singleShot(0, this, &TEqForm::ReportDamage);
}
