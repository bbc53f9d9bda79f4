#include "windows/eq_slider_rules.h"

#include <algorithm>

std::int8_t EqSliderAmp(int position)
{
    // C++ division truncates toward zero, as the rule wants.
    return std::int8_t(-std::clamp(position, kEqPositionMin, kEqPositionMax) * 12 / 20);
}

TEqualizerAmps EqSliderAmps(const TEqPositions& positions)
{
    TEqualizerAmps amps{};
    for (int i = 0; i < kEqSliderCount; ++i) amps[i] = EqSliderAmp(positions[i]);
    return amps;
}

QString EqSliderHint(int position)
{
    const double dB = -position / 8.33;
    // 0 is "0.0dB", never "-0.0dB".
    const QString digits = QString::number(position == 0 ? 0.0 : dB, 'f', 1);
    return (dB > 0 ? QStringLiteral("+") : QString()) + digits + QStringLiteral("dB");
}
