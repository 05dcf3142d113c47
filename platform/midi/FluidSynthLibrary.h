#pragma once

// The synthesizer library is opened the first time the built-in synthesizer is wanted, not linked
// into the program: it brings some thirty libraries of its own (sound servers, sound-file codecs),
// whose loading held up every start, while the synthesizer is first wanted once the window is up.

#include <fluidsynth.h>

// The library's functions that the layer calls, by their names in the library.
#define FLUIDSYNTH_FUNCTIONS(F)                                                                              \
    F(fluid_set_log_function)                                                                                \
    F(new_fluid_settings)                                                                                    \
    F(delete_fluid_settings)                                                                                 \
    F(fluid_settings_setint)                                                                                 \
    F(fluid_settings_getnum)                                                                                 \
    F(new_fluid_synth)                                                                                       \
    F(delete_fluid_synth)                                                                                    \
    F(fluid_synth_sfload)                                                                                    \
    F(fluid_synth_get_sfont_by_id)                                                                           \
    F(fluid_synth_add_sfont)                                                                                 \
    F(fluid_synth_remove_sfont)                                                                              \
    F(fluid_synth_noteon)                                                                                    \
    F(fluid_synth_noteoff)                                                                                   \
    F(fluid_synth_key_pressure)                                                                              \
    F(fluid_synth_cc)                                                                                        \
    F(fluid_synth_program_change)                                                                            \
    F(fluid_synth_channel_pressure)                                                                          \
    F(fluid_synth_pitch_bend)                                                                                \
    F(fluid_synth_all_sounds_off)                                                                            \
    F(fluid_synth_process)                                                                                   \
    F(fluid_synth_write_float)                                                                               \
    F(new_fluid_audio_driver2)                                                                               \
    F(delete_fluid_audio_driver)

struct TFluidSynth
{
#define FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
    FLUIDSYNTH_FUNCTIONS(FLUIDSYNTH_POINTER)
#undef FLUIDSYNTH_POINTER

    // The library may read a font's samples on a team of threads (OpenMP), whose runtime ends the
    // process when it cannot start one. Makes the calling thread's reads use itself alone; nothing
    // when the library was built without such teams.
    void ReadOnOneThread() const
    {
        if (set_team_size)
            set_team_size(1);
    }

    // The team runtime's omp_set_num_threads, found through the library when it uses one.
    void (*set_team_size)(int) = nullptr;
};

// The library, opened by the first call, on whichever thread makes it; nothing when it cannot be
// opened or lacks one of the functions.
const TFluidSynth* FluidSynth();
