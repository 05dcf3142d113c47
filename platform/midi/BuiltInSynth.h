#pragma once

#include "platform/midi/MidiDevice.h"

#include <fluidsynth.h>
#include <functional>
#include <memory>

// The built-in General MIDI synthesizer, output device 0, so that a fresh install makes sound with
// no set-up. One synthesizer serves every port opened on it and lives while any of them is open.
// Opening never waits for the sound font: it loads on a worker thread and the synthesizer sounds
// once it is in (channel settings sent before then are kept and apply to it). Without a sound
// device the synthesizer runs silently.
MidiOutDevice BuiltInSynthDevice();

// Hands one channel message to a synthesizer, a pitch bend's two 7-bit bytes joined least significant
// first; other messages are ignored.
void SendToFluidSynth(fluid_synth_t* synth, const MidiMessage& message);

// Listening to the built-in synthesizer's output, so that it can be recorded. While a listening
// lives, every frame the synthesizer makes is handed to its sink: stereo frames of floats at the
// synthesizer's rate, on the thread that made them. With a sound device, that device's thread
// makes them as it plays; without one nothing makes them but Render, so that the listener paces
// the synthesizer itself.
class TSynthListening
{
public:
    using TSink = std::function<void(const float* Left, const float* Right, int Frames)>;

    virtual ~TSynthListening() = default;
    virtual int SampleRate() const = 0;
    // Whether a sound device makes the frames on its own.
    virtual bool Driven() const = 0;
    // Without a sound device, makes Frames frames now and hands them to the sink; with one, nothing.
    virtual void Render(int Frames) = 0;
};

// Starts listening, with the synthesizer that the output ports share, once its sound font is in,
// so that a recording does not begin with notes that make no sound. One listener at a time: a
// second one takes the first one's place.
std::unique_ptr<TSynthListening> ListenToBuiltInSynth(TSynthListening::TSink Sink);
