#pragma once

// Fixed sizes and values of the score model, shared by every subsystem that reads it.

// The time base: a quarter note is 480 ticks.
constexpr int TicksPerQuarter = 480;

// Limits of the grid: the bar table, the track table and the beat table of a cell.
constexpr int MaxBars = 2048;
constexpr int MaxTracks = 256;
constexpr int MaxIndexedBeats = 127;
constexpr int MaxStrings = 7;

// The channel table: 4 MIDI ports of 16 channels; channel 10 is the percussion channel.
constexpr int MidiPortCount = 4;
constexpr int MidiChannelCount = 16;
constexpr int PercussionChannel = 10;

// The undo ring keeps this many whole-score copies, the newest being the current state.
constexpr int UndoSlotCount = 5;

// The window caption starts with the product name and its major version.
constexpr const char* ProductName = "Fretscript";
constexpr int ProductMajorVersion = 4;
