#pragma once

#include <fluidsynth.h>

// The FluidSynth functions MIDI playback calls, opened on first use: the library and what it
// depends on need not load before a MIDI file is played.
#define ONDARIX_FLUIDSYNTH_FUNCTIONS(X)                                                                                 \
    X(delete_fluid_player)                                                                                               \
    X(delete_fluid_settings)                                                                                             \
    X(delete_fluid_synth)                                                                                                \
    X(fluid_player_add)                                                                                                  \
    X(fluid_player_play)                                                                                                 \
    X(fluid_player_seek)                                                                                                 \
    X(fluid_player_stop)                                                                                                 \
    X(fluid_set_log_function)                                                                                            \
    X(fluid_settings_setint)                                                                                             \
    X(fluid_settings_setnum)                                                                                             \
    X(fluid_settings_setstr)                                                                                             \
    X(fluid_synth_all_sounds_off)                                                                                        \
    X(fluid_synth_sfload)                                                                                                \
    X(fluid_synth_write_float)                                                                                           \
    X(fluid_synth_write_s16)                                                                                             \
    X(fluid_version_str)                                                                                                 \
    X(new_fluid_player)                                                                                                  \
    X(new_fluid_settings)                                                                                                \
    X(new_fluid_synth)

struct TFluidSynthApi {
#define ONDARIX_FLUIDSYNTH_MEMBER(name) decltype(&::name) name = nullptr;
    ONDARIX_FLUIDSYNTH_FUNCTIONS(ONDARIX_FLUIDSYNTH_MEMBER)
#undef ONDARIX_FLUIDSYNTH_MEMBER
};

// The functions, opened on the first call from any thread; null when the library or a function
// is missing (logged once), and then no MIDI file opens.
const TFluidSynthApi* FluidSynthApi();
