/*
 * Lists the declared options and reads, writes and seeds them through the settings store.
 * ReadOption gives the option's default wherever the stored value is empty. WriteMissingDefaults
 * gathers the options tied to one creation moment and passes them to WriteSettings in OnlyIfNotSet
 * mode, so one rewrite of the file stores only the defaults whose keys are still empty.
 */
#include "platform/store/options.h"

#include "platform/store/settings_store.h"

#include <vector>

namespace {

// DeclaredOptions returns this order, and WriteMissingDefaults never writes an option that is not
// in this array.
constexpr const TOption* kOptions[] = {
    &option::RecentFiles, &option::Skin,          &option::Visual, &option::VolumeLevel, &option::Repeat,
    &option::Boost,       &option::FreeScale,     &option::OpenDisc, &option::RememberItems, &option::EQ,
    &option::EQEnabled,   &option::LAVVideoDecoder, &option::LAVAudioDecoder, &option::UpdateURL,
    &option::Rec,         &option::Dub,           &option::RecOnly,  &option::RecFileType,   &option::RecPath,
    &option::ReplayGain,  &option::ReplayGainPreamp,
    &option::Marquee,     &option::Priority,      &option::RecInetPath, &option::RecInetFileType, &option::SplitRecInet,
    &option::SaveImagePath, &option::ImageFileType, &option::MouseLeft, &option::MouseDouble, &option::DirectVobSub,
    &option::ExtSubtitles, &option::ExtAudio,     &option::PlayFolder, &option::Gapless,      &option::DragMain,     &option::TimeOut,
    &option::Jump,        &option::SoundFontPath, &option::SoundFontName, &option::SoundFontCopyright,
    &option::SoundFontComment, &option::LangID, &option::VideoOutput,
};

} // namespace

std::span<const TOption* const> DeclaredOptions() { return kOptions; }

QString ReadOption(const TOption& option)
{
    const QString value = ReadSetting(QLatin1String(option.section), QLatin1String(option.key));
    // An absent key and an empty value both give the fallback; for example, an unset VolumeLevel
    // reads "60".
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
        // An empty default is "not set": the owner computes and stores the value itself.
        if (option->written == moment && *option->fallback != '\0')
            defaults.push_back({QLatin1String(option->section), QLatin1String(option->key), QString::fromLatin1(option->fallback)});
    // With no matching option the vector is empty, so WriteSettings finds nothing to change and
    // returns true without a rewrite, unless the data folder cannot be created.
    return WriteSettings(defaults, TSettingWriteMode::OnlyIfNotSet);
}
