#pragma once

// Writing the score as a Standard MIDI File, and the tempo's three bytes as MIDI files carry them.

#include <cstdint>
#include <string>

class cPile;

// Writes the current score to the file as format 1 at 480 ticks per quarter: track 0 the tempo
// map (tempo, title, time signatures, tempo changes), then one file track per score track with its
// name, its channel set-up and its events in play order, repeats unrolled as "ExportRepeats" says.
// The tracks of a port without a device get their notes too; no device is opened. False, after
// telling the user, when the file could not be written: a file already under the name is then kept
// as it was, and no partial file is left. Either way the engine then holds none of the events it
// generated, and the memory they took goes back to the system.
bool ExportMidiFile(const std::string& path);

// Moves every event of the queue's output list to the file track, each delta counted from the
// previous event written; those timed before the start are written at the start. Silenced tracks
// keep only their note-offs and program changes.
void WriteTrackEvents(cPile& queue, int fileTrack);

// The big-endian bytes of the microseconds per quarter note at the tempo; below 4 bpm, where they
// would overflow, the largest value 0xFFFFFF.
void TempoToBytes(int bpm, uint8_t& b1, uint8_t& b2, uint8_t& b3);
// The tempo, rounded to whole beats per minute, of the microseconds per quarter note in the bytes;
// 0 for bytes that say 0 microseconds.
int BytesToTempo(uint8_t b1, uint8_t b2, uint8_t b3);
