/*
 * Loads FluidSynth once and binds each listed function by name, handing out the table only when
 * every one bound.
 */
#include "source/bass/fluidsynth_api.h"

#include "platform/desktop/shared_library.h"

namespace {

struct TFluidSynthLibrary {
    TSharedLibrary library{ONDARIX_FLUIDSYNTH_SONAME};
    TFluidSynthApi api;
    bool complete = true;

    TFluidSynthLibrary()
    {
// Bind is evaluated before the &&, so every function is still tried after one has failed.
#define ONDARIX_FROM_FLUIDSYNTH(name) complete = library.Bind(api.name, #name) && complete;
        ONDARIX_FLUIDSYNTH_FUNCTIONS(ONDARIX_FROM_FLUIDSYNTH)
#undef ONDARIX_FROM_FLUIDSYNTH
    }
};

} // namespace

const TFluidSynthApi* FluidSynthApi()
{
    static const TFluidSynthLibrary library;
    return library.complete ? &library.api : nullptr;
}
