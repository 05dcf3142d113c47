#pragma once

#include "platform/midi/MidiDevice.h"

#include <optional>
#include <string>
#include <vector>

// A port of the ALSA sequencer that the library can play to or listen to.
struct SequencerPort
{
    std::string Name;
    int Client = 0;
    int Port = 0;
};

struct SequencerPorts
{
    std::vector<SequencerPort> Outputs; // ports that take events
    std::vector<SequencerPort> Inputs;  // ports that give events
};

// ALSA's sequencer event (snd_seq_event_t).
struct snd_seq_event;

// The channel message a sequencer event brings to an input: note-on and note-off, controller,
// program change and pitch wheel; nothing for any other event.
std::optional<MidiMessage> DecodeSequencerEvent(const snd_seq_event& event);

// ALSA prints its own complaints (a missing /dev/snd/seq, no default sound device) on standard
// error; on a machine without sound hardware they are expected and tell the user nothing.
void QuietAlsaErrors();

// The sequencer's ports, other than the system's own; none when the machine has no sequencer,
// which is not an error.
SequencerPorts ProbeSequencer();

// The library's device list: the built-in synthesizer first, then the sequencer's ports as given.
MidiDeviceList DefaultMidiDevices(const SequencerPorts& ports);
