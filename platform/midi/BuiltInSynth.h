#pragma once

#include "platform/midi/MidiDevice.h"

#include <fluidsynth.h>

// The built-in General MIDI synthesizer, output device 0, so that a fresh install makes sound with
// no set-up. One synthesizer serves every port opened on it and lives while any of them is open.
// Opening never waits for the sound font: it loads on a worker thread and the synthesizer sounds
// once it is in (channel settings sent before then are kept and apply to it). Without a sound
// device the synthesizer runs silently.
MidiOutDevice BuiltInSynthDevice();

// Hands one channel message to a synthesizer, a pitch bend's two 7-bit bytes joined least significant
// first; other messages are ignored.
void SendToFluidSynth(fluid_synth_t* synth, const MidiMessage& message);
