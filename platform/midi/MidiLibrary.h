#pragma once

#include "platform/midi/MidiDevice.h"
#include "platform/midi/MidiRecord.h"
#include "platform/midi/MidiTimeSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The MIDI library: its devices, clocks counting 480 ticks per quarter, output ports that play
// timed events from a dispatcher thread, input ports, and Standard MIDI Files. Everything is reached
// through int32 handles; 0 is no handle, and an output port's handle is never 2 either. The library
// tells the program what happens only by posting messages (MidiRecord.h) to the window handed over
// when a clock or port was opened. Callable from the user-interface thread; the dispatcher thread
// is the library's own.

// Devices. The list is the built-in synthesizer, then the ALSA sequencer's ports when the machine
// has a sequencer; it is made once, when first asked for.
int MidiOutDeviceCount();
int MidiInDeviceCount();
// The device's name (at most 32 characters); empty for an index outside the list.
std::string MidiOutDeviceName(int index);
std::string MidiInDeviceName(int index);
uint16_t MidiLibraryVersion();
// Replaces the device list, for tests (a capture device, a sequencer that this machine lacks).
// Takes effect only while no port is open; false otherwise.
bool SetMidiDevices(MidiDeviceList devices);

// Clocks. A clock starts stopped, at 120 bpm.
// Where the clocks opened from now on read the time, for tests that move it by hand (the source must
// outlive those clocks). Takes effect only while no clock is open; false otherwise. With any source
// but the steady clock the dispatcher plays nothing on its own: the caller plays what fell due.
bool SetMidiTimeSource(const MidiTimeSource& time);
// Plays, on the calling thread, every event due on every open output port at its clock's position.
void PlayDueMidiEvents();
int32_t OpenMidiClock(HWND window);
void SetMidiClockTempo(int32_t clock, uint32_t microsecondsPerQuarter);
// Starting sets the position to 0. Stopping halts it, drops the events still waiting on the
// clock's ports and silences the notes they left sounding.
void StartMidiClock(int32_t clock);
void StopMidiClock(int32_t clock);
uint32_t MidiClockPosition(int32_t clock);
// A clock is closed after its ports.
void CloseMidiClock(int32_t clock);

// Output ports, each bound to a clock. Posts MidiOutCanTakeMore when the port's backlog falls low
// and MidiOutAllPlayed once per run of its clock, when it has played everything it was given.
int32_t OpenMidiOutPort(HWND window, int device, int32_t clock);
void PutMidiOutEvent(int32_t port, const MidiRecord& record, MidiEventTag tag = nullptr);
// Plays the event at once on the calling thread, ahead of the events that wait (its delta is
// ignored): a change made while the port plays is heard now, not after what was handed over.
void PlayMidiOutNow(int32_t port, const MidiRecord& record);
// The tags whose note-ons and pitch wheel the port drops, from now on, when they fall due, whenever
// they were handed over. Note-offs and every other message still play: no note hangs, and a
// silenced channel keeps its settings.
void SetMidiOutSilencedTags(int32_t port, const std::vector<MidiEventTag>& tags);
// How many events still wait on the port; 0 for a closed one.
std::size_t MidiOutPending(int32_t port);
void CloseMidiOutPort(int32_t port);

// Input ports. Received events wait in the port, and MidiInputArrived is posted when the first of
// a batch arrives. A port holds at most MidiInBacklog events: a reader that never drains must not
// grow the backlog without end, so what comes beyond them is dropped.
constexpr std::size_t MidiInBacklog = 4096;
int32_t OpenMidiInPort(HWND window, int device);
void StartMidiInPort(int32_t port);
void StopMidiInPort(int32_t port);
// The next received event (delta 0); false when none waits.
bool NextMidiInEvent(int32_t port, MidiRecord& record);
void CloseMidiInPort(int32_t port);

class MidiFile;
// Standard MIDI Files. Reading parses the whole file at once and refuses a damaged one (0); a
// refused file still gives the format its header states (-1 without a header), so that a format
// the reader does not take can be told from damage.
int32_t OpenMidiFileForReading(const std::string& path, int& format, int& trackCount);
int32_t CreateMidiFile(const std::string& path, int format, int trackCount);
// The open file, for reading and writing its events; none for an unknown handle.
MidiFile* FindMidiFile(int32_t file);
// Closing a file made for writing writes it (through a temporary file renamed over the target);
// false when that failed.
bool CloseMidiFile(int32_t file);
