#pragma once

#include "platform/ui/ondarix_form.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class TVideoProcessor;

// The "Color Control" window: brightness, contrast, hue and saturation of the playing video
// through the renderer's video processor. Each slider shows its property times its scale;
// moving it sets that property at once. Created once at start and only shown and hidden
// afterwards; each show reads the ranges and current values again. Escape or C closes it.
class TProcAmpForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TProcAmpForm(QWidget* parent = nullptr);

    // The renderer's video processor; it lives as long as the program.
    void SetProcessor(TVideoProcessor* processor) { fProcessor = processor; }
    // Reads each range (minimum, maximum, default and ticks) and current value into the sliders.
    // False when a range cannot be read: colour control is then not available, and the
    // sliders stay disabled.
    bool Prepare();
    // Back to the renderer's default, which the slider then applies.
    void ResetProperty(int index);

    QSlider *tbBrightness, *tbContrast, *tbHue, *tbSaturation;
    QLineEdit *edBrightness, *edContrast, *edHue, *edSaturation;
    QToolButton *sbBrightnessReset, *sbContrastReset, *sbHueReset, *sbSaturationReset;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TRow {
        std::uint32_t flag;
        int scale;
        QLabel* label;
        QSlider* slider;
        QLineEdit* value;
        QToolButton* reset;
    };
    void SliderMoved(const TRow& row, int position);

    std::array<TRow, 4> fRows;
    TVideoProcessor* fProcessor = nullptr;
};
