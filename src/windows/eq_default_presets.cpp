/*
 * Holds the built-in equalizer presets as one table that is built on the first call and returned
 * by reference afterwards, and tells whether a name belongs to that table by comparing it with
 * every entry.
 */
#include "windows/eq_default_presets.h"

#include <algorithm>

const std::vector<TEqPreset>& DefaultEqPresets()
{
    // A function-local static: it is built once, on first use, and every caller shares that one
    // vector for the rest of the run. Each row gives ten slider positions in band order, each
    // within -100 to 100.
    static const std::vector<TEqPreset> presets{
        {QStringLiteral("(Default)"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("Classical"), {0, 0, 0, 0, 0, -10, 40, 40, 40, 50}},
        {QStringLiteral("Club"), {0, 0, -10, -20, -20, -20, -10, 0, 0, 0}},
        {QStringLiteral("Dance"), {-50, -40, -20, 5, 0, 20, 30, 20, 0, 0}},
        {QStringLiteral("Full Bass"), {-50, -50, -50, -30, -10, 10, 30, 50, 50, 50}},
        {QStringLiteral("Full Bass & Treble"), {-30, -20, 0, 30, 20, -10, -40, -50, -50, -50}},
        {QStringLiteral("Full Treble"), {50, 50, 50, 20, -10, -50, -80, -80, -80, -90}},
        {QStringLiteral("Laptop"), {-15, -50, -25, 20, 10, -5, -15, -30, -50, -60}},
        {QStringLiteral("Large Hall"), {-50, -50, -30, -20, 0, 20, 30, 30, 0, 0}},
        {QStringLiteral("Live"), {30, 0, -10, -15, -20, -20, -10, -5, -5, 0}},
        {QStringLiteral("Loudness"), {-90, -70, -50, -20, 0, -10, -20, -50, -70, -90}},
        {QStringLiteral("Party"), {-30, -30, 0, 0, 0, 0, 0, 0, -30, -30}},
        {QStringLiteral("Pop"), {10, -15, -25, -25, -15, 10, 20, 20, 10, 10}},
        {QStringLiteral("Reggae"), {0, 0, 5, 30, 0, -30, -30, 0, 0, 0}},
        {QStringLiteral("Rock"), {-40, -30, 30, 40, 20, -20, -40, -40, -40, -40}},
        // The last value rises after falling ones, as the preset has always been.
        {QStringLiteral("Ska"), {10, 20, 10, 0, -10, -20, -30, -35, -30, 25}},
        {QStringLiteral("Soft"), {-15, -5, 5, 15, 5, -15, -30, -40, -45, -50}},
        {QStringLiteral("Soft Rock"), {-15, -15, -10, 5, 15, 25, 15, 5, -10, -30}},
        {QStringLiteral("Techno"), {-30, -30, 0, 30, 20, 0, -20, -30, -30, -20}},
    };
    return presets;
}

bool IsDefaultEqPresetName(const QString& name)
{
    const auto& presets = DefaultEqPresets();
    // A linear scan with exact comparison, so neither "rock" nor a user preset "# Rock" counts as
    // built-in.
    return std::any_of(presets.begin(), presets.end(), [&](const TEqPreset& p) { return p.name == name; });
}
