#pragma once

#include "platform/midi/MidiDevice.h"
#include "platform/midi/SoundFontSource.h"

#include <fluidsynth.h>
#include <functional>
#include <memory>

// Listening to a built-in synthesizer's output, so that it can be recorded. While a listening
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
    // Ends at once every sound the synthesizer still makes, its notes' releases too, so that what
    // it makes next starts from silence. Channel settings stay.
    virtual void Silence() = 0;
};

// A General MIDI synthesizer on a sound font source: one synthesizer serves every port opened on it
// and lives while any of them is open, or a listener. Nothing here waits for the sound font:
// opening, sending, closing and listening return at once while it is being read. Until it is in,
// notes make no sound and are not kept, while channel settings (programs, controllers, pitch wheel)
// are kept and apply to it. Without a sound device the synthesizer runs silently.
class TBuiltInSynth
{
public:
    explicit TBuiltInSynth(TSoundFontSource Fonts);

    MidiOutDevice Device() const;
    // Nothing when no synthesizer can be made. One listener at a time: a second one takes the first
    // one's place.
    std::unique_ptr<TSynthListening> Listen(TSynthListening::TSink Sink) const;

private:
    struct THub;
    std::shared_ptr<THub> hub;
};

// The built-in synthesizer on the process's GM sound font is output device 0, so that a fresh
// install makes sound with no set-up.
MidiOutDevice BuiltInSynthDevice();
std::unique_ptr<TSynthListening> ListenToBuiltInSynth(TSynthListening::TSink Sink);
// Starts reading the GM sound font, so that it is in by the time the user first plays. Throws
// std::bad_alloc when there is no memory to read it in: the synthesizer then stays silent.
void PrepareBuiltInSynth();
// Promises the reading of the GM sound font the memory it will take (PromisedRoom), for a reading that
// PrepareBuiltInSynth starts later, until it ends; withdrawn when the reading is not wanted after all.
void PromiseBuiltInSynthRoom();
void WithdrawBuiltInSynthPromise();

// Hands one channel message to a synthesizer, a pitch bend's two 7-bit bytes joined least significant
// first; other messages are ignored.
void SendToFluidSynth(fluid_synth_t* synth, const MidiMessage& message);
