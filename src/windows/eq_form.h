#pragma once

#include "engine/equalizer_bands.h"
#include "platform/ui/ondarix_form.h"
#include "windows/eq_preset.h"
#include "windows/eq_preset_store.h"

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

// The "Equalizer" window: ten band sliders, the switch, the preset list and the Preset menu.
// Created once at start, always on top, only shown and hidden afterwards. Its sliders and switch
// are the equalizer's state: it announces every change, and the player applies it to the medium
// that plays and to every new one. The selected preset and the switch are stored ("EQ",
// "EQEnabled") as soon as they change; the presets live in "EQ.xml" (TEqPresetStore).
// A damaged presets file is reported once, when the window shows, and replaced only when the
// user agrees. UI thread only.
class TEqForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TEqForm(QWidget* parent = nullptr);

    // The switch and the bands as the sliders stand.
    TEqualizerState State() const;
    TEqPositions Positions() const;

signals:
    // A slider moved: the bands apply at once, on or off.
    void bandsChanged();
    // The switch or a whole preset changed.
    void equalizerChanged();

protected:
    void RetranslateUi() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    // The creation procedure, run again after Delete and Restore: the list from the file, the
    // stored preset's sliders and selection, the stored switch.
    void FormCreate();
    // Fills the list from the file; selects `selected` when present, else nothing.
    TEqPresetStore::TList FillPresetList(const QString& selected);
    void SetPositions(const TEqPositions& positions);
    void SelectPreset(int index);
    void StoreSelection() const;

    void cmbEqualizerPresetActivated(int index);
    void chbEqEnableClick(bool checked);
    void SliderChanged();
    void SliderPressed(int band);
    void SliderMoved(int band);
    void SliderReleased(int band);
    void PopupMenu1Popup();
    void mipSaveClick();
    void mipDeleteClick();
    void mipResetClick();
    void mipRestoreClick();

    // Notes a fault of the presets file; it is reported once, while the window shows.
    void NoteDamage(const QString& fault);
    void ReportDamage();
    // Asks whether the damaged file may be replaced by the defaults and does it; true when it was.
    bool AgreeToReplaceDamaged(const QString& fault);
    void ReportWriteFailure(const QString& error);

    TEqPresetStore fStore;
    std::array<QSlider*, kEqSliderCount> fSliders{};
    std::array<QLabel*, kEqSliderCount> fBandLabels{};
    std::array<QLabel*, 3> fScaleLabels{};
    std::array<int, kEqSliderCount> fEqCurrPos{};
    QCheckBox* chbEqEnable;
    QComboBox* cmbEqualizerPreset;
    QToolButton* sbPreset;
    QMenu* PopupMenu1;
    QAction* mipSave;
    QAction* mipDelete;
    QAction* mipReset;
    QAction* mipRestore;
    QLabel* fHint;
    // A programmatic change is in progress: sliders set from a preset keep the selection.
    bool fPresetChange = false;
    QString fLoggedError;
    QString fPendingFault;
    QString fReportedFault;
};
