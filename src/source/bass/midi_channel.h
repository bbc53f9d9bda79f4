#pragma once

#include "source/bass/bass_channel.h"
#include "source/bass/midi_timeline.h"

#include <memory>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct TFluidSynthApi;

// A MIDI file played by FluidSynth at 44100 Hz stereo, rendered on the caller's thread. Without a
// font of its own the channel plays with the system's General MIDI SoundFont.
class TMidiChannel : public TBassChannel {
public:
    static constexpr std::uint32_t kRate = 44100;
    static constexpr const char* kDefaultFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    static std::unique_ptr<TMidiChannel> Open(const std::string& name, std::uint32_t flags, int& error);
    ~TMidiChannel() override;

    TBassChannelInfo Info() const override { return fInfo; }
    int GetData(void* buffer, std::uint32_t length) override;
    std::uint64_t LengthBytes() const override { return fLengthBytes; }
    std::uint64_t PositionBytes() const override { return fPositionBytes; }
    int SetPositionBytes(std::uint64_t position) override;
    std::uint64_t FilePosition(std::uint32_t mode) const override;
    int AttachFont(const std::string& fontFile) override;

private:
    explicit TMidiChannel(const TFluidSynthApi& fluid) : fFluid(fluid) {}

    const TFluidSynthApi& fFluid;

    _fluid_hashtable_t* fSettings = nullptr;
    _fluid_synth_t* fSynth = nullptr;
    _fluid_player_t* fPlayer = nullptr;
    TMidiTimeline fTimeline;
    TBassChannelInfo fInfo;
    std::uint64_t fFileSize = 0;
    std::uint64_t fLengthBytes = 0;
    std::uint64_t fPositionBytes = 0;
    bool fHasFont = false;
    bool fPlaying = false;
};
