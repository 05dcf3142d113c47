#include "platform/midi/FluidSynthLibrary.h"

#include <dlfcn.h>
#include <optional>
#include <type_traits>

namespace {

std::optional<TFluidSynth> Open()
{
    // Kept open to the end of the process: synthesizers and their sound-device threads may outlive
    // any owner here.
    void* library = ::dlopen(FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    TFluidSynth functions;
    bool complete = true;
#define FLUIDSYNTH_RESOLVE(name)                                                                             \
    functions.name = reinterpret_cast<decltype(functions.name)>(::dlsym(library, #name));                    \
    complete = complete && functions.name;
    FLUIDSYNTH_FUNCTIONS(FLUIDSYNTH_RESOLVE)
#undef FLUIDSYNTH_RESOLVE
    if (!complete)
        return std::nullopt;
    // Looked up through the library's own dependencies: only a library that uses the runtime has it.
    functions.set_team_size = reinterpret_cast<void (*)(int)>(::dlsym(library, "omp_set_num_threads"));
    return functions;
}

} // namespace

const TFluidSynth* FluidSynth()
{
    // Nothing to destroy at the end of the process: the static destructors of synthesizers and
    // sound fonts that run after this one's would still call the library.
    static const std::optional<TFluidSynth> functions = Open();
    static_assert(std::is_trivially_destructible_v<std::optional<TFluidSynth>>);
    return functions ? &*functions : nullptr;
}
