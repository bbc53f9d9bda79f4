/*
 * Plays a MIDI file through FluidSynth loaded on demand: Open parses the tempo map with
 * TMidiTimeline for length and seeking, then builds settings, synth and player. Reads render into
 * the caller's buffer in the chosen sample format, starting the player and loading the default
 * font on first use, and stop at the timeline's length.
 */
#include "source/bass/midi_channel.h"

#include "source/bass/fluidsynth_api.h"

#include <filesystem>
#include <vector>

namespace {

// FluidSynth's own gain (0.2) leaves General MIDI files some 10 to 15 dB below other music. At
// 0.6 a small band measures about -21 dBFS RMS, near a mastered recording, and an orchestral
// forte of fifteen notes over drums still peaks at -1.6 dBFS; a louder gain clips such passages.
constexpr double kGain = 0.6;

void Quiet(int, const char*, void*) {}

void SilenceLibraryLog(const TFluidSynthApi& fluid)
{
    // FluidSynth reports every odd file on stderr; the channel's error number says what matters.
    static const bool done = [&fluid] {
        // Runs once per process, on the first Open, for every log level.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid.fluid_set_log_function(level, Quiet, nullptr);
        return true;
    }();
    (void)done;
}

} // namespace

TMidiChannel::~TMidiChannel()
{
    // Stopped before deleting; player, synth and settings go in reverse order of creation, and any
    // may be null when Open failed part way.
    if (fPlayer) {
        fFluid.fluid_player_stop(fPlayer);
        fFluid.delete_fluid_player(fPlayer);
    }
    if (fSynth) fFluid.delete_fluid_synth(fSynth);
    if (fSettings) fFluid.delete_fluid_settings(fSettings);
}

std::unique_ptr<TMidiChannel> TMidiChannel::Open(const std::string& name, std::uint32_t flags, int& error)
{
    const TFluidSynthApi* fluid = FluidSynthApi();
    if (!fluid) {
        error = bass::kErrorCodec;
        return nullptr;
    }
    SilenceLibraryLog(*fluid);
    std::error_code ec;
    // A missing file or a directory fails here, before anything is built.
    const auto size = std::filesystem::file_size(name, ec);
    if (ec) {
        error = bass::kErrorFileOpen;
        return nullptr;
    }
    // A channel dropped on a later error frees what was built so far through the destructor.
    std::unique_ptr<TMidiChannel> channel(new TMidiChannel(*fluid));
    if (!channel->fTimeline.ParseFile(name)) {
        error = bass::kErrorFileFormat;
        return nullptr;
    }
    channel->fFileSize = size;
    channel->fSettings = fluid->new_fluid_settings();
    // The player follows the samples rendered, not a wall clock: decoding runs as fast as asked.
    fluid->fluid_settings_setstr(channel->fSettings, "player.timing-source", "sample");
    fluid->fluid_settings_setnum(channel->fSettings, "synth.sample-rate", kRate);
    // Keeps FluidSynth from locking the font's samples in memory.
    fluid->fluid_settings_setint(channel->fSettings, "synth.lock-memory", 0);
    fluid->fluid_settings_setnum(channel->fSettings, "synth.gain", kGain);
    channel->fSynth = fluid->new_fluid_synth(channel->fSettings);
    channel->fPlayer = channel->fSynth ? fluid->new_fluid_player(channel->fSynth) : nullptr;
    if (!channel->fPlayer || fluid->fluid_player_add(channel->fPlayer, name.c_str()) != FLUID_OK) {
        error = bass::kErrorFileFormat;
        return nullptr;
    }
    channel->fInfo = {kRate, 2, flags & (bass::kSampleFloat | bass::kSample8Bits), bass::kTypeMidi};
    // Truncated to whole frames: 10.5 s is 463050 frames, 1852200 bytes with 4-byte frames.
    channel->fLengthBytes = std::uint64_t(channel->fTimeline.DurationSeconds() * kRate) * channel->FrameBytes();
    error = bass::kOk;
    return channel;
}

int TMidiChannel::AttachFont(const std::string& fontFile)
{
    // The third argument resets the presets; once a font is in, the default font is never loaded.
    if (fFluid.fluid_synth_sfload(fSynth, fontFile.c_str(), 1) == FLUID_FAILED) return bass::kErrorFileFormat;
    fHasFont = true;
    return bass::kOk;
}

int TMidiChannel::GetData(void* buffer, std::uint32_t length)
{
    // With no font attached the default loads on the first read; if it fails to load, the next
    // read tries again.
    if (!fHasFont && std::filesystem::exists(kDefaultFont)) AttachFont(kDefaultFont);
    if (!fPlaying) {
        fFluid.fluid_player_play(fPlayer);
        fPlaying = true;
    }
    const std::uint32_t frameBytes = FrameBytes();
    // The end comes from the timeline's duration, not from the player.
    if (fPositionBytes >= fLengthBytes) return -1;
    std::uint64_t wanted = std::min<std::uint64_t>(length, fLengthBytes - fPositionBytes) / frameBytes;
    if (wanted == 0) return -1;
    const int frames = int(wanted);
    if (fInfo.flags & bass::kSampleFloat) {
        auto* out = static_cast<float*>(buffer);
        // Interleaved stereo: left from offset 0, right from offset 1, each with a stride of 2.
        fFluid.fluid_synth_write_float(fSynth, frames, out, 0, 2, out, 1, 2);
    } else if (fInfo.flags & bass::kSample8Bits) {
        std::vector<std::int16_t> wide(std::size_t(frames) * 2);
        fFluid.fluid_synth_write_s16(fSynth, frames, wide.data(), 0, 2, wide.data(), 1, 2);
        auto* out = static_cast<std::uint8_t*>(buffer);
        // Keeps the high byte and shifts it to unsigned: -32768 becomes 0, 0 becomes 128, 32767
        // becomes 255.
        for (std::size_t i = 0; i < wide.size(); ++i) out[i] = std::uint8_t((wide[i] >> 8) + 128);
    } else {
        auto* out = static_cast<std::int16_t*>(buffer);
        fFluid.fluid_synth_write_s16(fSynth, frames, out, 0, 2, out, 1, 2);
    }
    fPositionBytes += std::uint64_t(frames) * frameBytes;
    return frames * int(frameBytes);
}

int TMidiChannel::SetPositionBytes(std::uint64_t position)
{
    // Rounded down to a frame: with 4-byte frames, 441002 bytes is frame 110250, 2.5 s.
    const std::uint64_t frame = position / FrameBytes();
    if (position > fLengthBytes) return bass::kErrorPosition;
    if (!fPlaying) {
        fFluid.fluid_player_play(fPlayer);
        fPlaying = true;
    }
    // All channels (-1), so notes sounding before the seek do not ring on.
    fFluid.fluid_synth_all_sounds_off(fSynth, -1);
    if (fFluid.fluid_player_seek(fPlayer, int(fTimeline.TickAt(double(frame) / kRate))) != FLUID_OK) return bass::kErrorPosition;
    fPositionBytes = frame * FrameBytes();
    return bass::kOk;
}

std::uint64_t TMidiChannel::FilePosition(std::uint32_t mode) const
{
    return mode == bass::kFilePosEnd ? fFileSize : std::uint64_t(-1);
}
