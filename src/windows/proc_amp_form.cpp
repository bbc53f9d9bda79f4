/*
 * Builds the colour control window's four rows of label, slider, read-only value box and reset
 * button, and ties them to the video processor set from outside. The constructor fills `fRows`
 * from a local table in the same order as the header's members. Each slider's `valueChanged`
 * writes the converted 16.16 value to the processor, and each reset reads the processor's default
 * back through its slider. Every showing runs `Prepare` first, which reads the ranges and current
 * values with the sliders' signals blocked, so that reading writes nothing back.
 */
#include "windows/proc_amp_form.h"

#include "platform/graph/video_processor.h"
#include "windows/proc_amp_scale.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSlider>
#include <QToolButton>

namespace {
Q_LOGGING_CATEGORY(lcColor, "ondarix.color")
} // namespace

TProcAmpForm::TProcAmpForm(QWidget* parent) : TOndarixForm(QStringLiteral("ProcAmpForm"), parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TProcAmpForm"));
    auto* grid = new QGridLayout(this);
    const struct {
        std::uint32_t flag;
        int scale;
        const char* name;
        QSlider** slider;
        QLineEdit** value;
        QToolButton** reset;
    } rows[] = {
        {TVideoProcessor::Brightness, 1, "tbBrightness", &tbBrightness, &edBrightness, &sbBrightnessReset},
        {TVideoProcessor::Contrast, 100, "tbContrast", &tbContrast, &edContrast, &sbContrastReset},
        {TVideoProcessor::Hue, 1, "tbHue", &tbHue, &edHue, &sbHueReset},
        {TVideoProcessor::Saturation, 100, "tbSaturation", &tbSaturation, &edSaturation, &sbSaturationReset},
    };
    // Four rows, matching `fRows` and the `rows` table.
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        auto* slider = *rows[i].slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::fromLatin1(rows[i].name));
        slider->setTickPosition(QSlider::TicksBelow);
        // Stays disabled until `Prepare` has read this row's range and value.
        slider->setEnabled(false);
        auto* value = *rows[i].value = new QLineEdit(this);
        value->setReadOnly(true);
        value->setFixedWidth(48);
        auto* reset = *rows[i].reset = new QToolButton(this);
        reset->setEnabled(false);
        grid->addWidget(label, i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(value, i, 2);
        grid->addWidget(reset, i, 3);
        // Stored before the connections below, which read the row through `fRows[i]`.
        fRows[i] = {rows[i].flag, rows[i].scale, label, slider, value, reset};
        // The lambda captures the index, not a copy of the row, and looks the row up in the member
        // array at each move.
        connect(slider, &QSlider::valueChanged, this, [this, i](int position) { SliderMoved(fRows[i], position); });
        connect(reset, &QToolButton::clicked, this, [this, i] { ResetProperty(i); });
    }
    setFixedSize(360, 220);
    FinishCreate();
}

void TProcAmpForm::RetranslateUi()
{
    setWindowTitle(tr("Color Control"));
    const QString names[] = {tr("Brightness"), tr("Contrast"), tr("Hue"), tr("Saturation")};
    for (int i = 0; i < 4; ++i) {
        fRows[i].label->setText(names[i]);
        fRows[i].reset->setText(tr("Reset"));
    }
}

bool TProcAmpForm::Prepare()
{
    // With no processor, all four rows are disabled and no reads are made.
    bool available = fProcessor != nullptr;
    for (const TRow& row : fRows) {
        TVideoProcessor::TValueRange range{};
        std::int32_t current = 0;
        // `available` carries over from row to row. Once one read fails, `&&` skips all further
        // processor calls, and this row and every later row stay disabled.
        available = available && hr::Succeeded(fProcessor->GetRange(row.flag, &range)) &&
                    hr::Succeeded(fProcessor->GetValue(row.flag, &current));
        row.slider->setEnabled(available);
        row.reset->setEnabled(available);
        if (!available) continue;
        // For example, contrast (scale 100) with a maximum of 0x00020000, which is 2.0, gives
        // position 200, and 0x00018000, which is 1.5, gives 150.
        const int minimum = SliderFromFixed(range.minValue, row.scale);
        const int maximum = SliderFromFixed(range.maxValue, row.scale);
        // Setting the range and position here applies nothing: the values are the renderer's own.
        const QSignalBlocker quiet(row.slider);
        row.slider->setRange(minimum, maximum);
        // Integer division: a span of 0 to 200 gives ticks every 20, and a span below 10 gives 0.
        row.slider->setTickInterval((maximum - minimum) / 10);
        row.slider->setValue(SliderFromFixed(current, row.scale));
        // The blocked signal skips `SliderMoved`, so the box is filled here from the position the
        // slider accepted.
        row.value->setText(QString::number(row.slider->value()));
    }
    // Logged once per `Prepare`, after all rows.
    if (!available) qCWarning(lcColor) << "the video processor's ranges cannot be read: colour control is not available";
    return available;
}

void TProcAmpForm::SliderMoved(const TRow& row, int position)
{
    row.value->setText(QString::number(position));
    // For example, contrast position 150 at scale 100 gives integer part 1 and fraction (50 ×
    // 65536 + 50) / 100, truncated to 32768. That makes 0x00018000, which is 1.5. The result of
    // `SetValue` is ignored.
    if (fProcessor) fProcessor->SetValue(row.flag, FixedFromSlider(position, row.scale));
}

void TProcAmpForm::ResetProperty(int index)
{
    // `at` throws for an index outside 0 to 3.
    const TRow& row = fRows.at(std::size_t(index));
    TVideoProcessor::TValueRange range{};
    // With no processor or an unreadable range, nothing changes.
    if (!fProcessor || hr::Failed(fProcessor->GetRange(row.flag, &range))) return;
    const int position = SliderFromFixed(range.defaultValue, row.scale);
    // The slider applies it; an unchanged slider is applied here.
    if (row.slider->value() == position) SliderMoved(row, position);
    else row.slider->setValue(position);
}

void TProcAmpForm::showEvent(QShowEvent* event)
{
    // Runs before the window appears. Its result is ignored, since the rows' enabled state already
    // reflects it.
    Prepare();
    TOndarixForm::showEvent(event);
}

void TProcAmpForm::keyPressEvent(QKeyEvent* event)
{
    // C closes only without modifiers; Shift+C and other combinations go to the base class.
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_C && event->modifiers() == Qt::NoModifier)) {
        close();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}
