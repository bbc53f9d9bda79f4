#include "platform/store/options.h"

#include "platform/store/settings_store.h"

#include <vector>

namespace {

constexpr const TOption* kOptions[] = {
    &option::RecentFiles, &option::Skin,          &option::Visual, &option::VolumeLevel, &option::Repeat,
    &option::Boost,       &option::FreeScale,     &option::OpenDisc, &option::RememberItems, &option::EQ,
    &option::EQEnabled,   &option::LAVVideoDecoder, &option::LAVAudioDecoder, &option::UpdateURL,
    &option::Rec,         &option::Dub,           &option::RecOnly,  &option::RecFileType,   &option::RecPath,
    &option::ReplayGain,  &option::ReplayGainPreamp,
};

} // namespace

std::span<const TOption* const> DeclaredOptions() { return kOptions; }

QString ReadOption(const TOption& option)
{
    const QString value = ReadSetting(QLatin1String(option.section), QLatin1String(option.key));
    return value.isEmpty() ? QString::fromLatin1(option.fallback) : value;
}

bool WriteOption(const TOption& option, const QString& value)
{
    return WriteSetting(QLatin1String(option.section), QLatin1String(option.key), value);
}

bool WriteMissingDefaults(TDefaultWritten moment)
{
    std::vector<TSettingValue> defaults;
    for (const TOption* option : kOptions)
        if (option->written == moment)
            defaults.push_back({QLatin1String(option->section), QLatin1String(option->key), QString::fromLatin1(option->fallback)});
    return WriteSettings(defaults, TSettingWriteMode::OnlyIfNotSet);
}
