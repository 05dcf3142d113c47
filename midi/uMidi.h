#pragma once

#include <cstdint>

class cAccord;
class cMesurePiste;
class cPartition;

// The MIDI engine. Playback is not built yet: the engine plays only when a caller says so, and what
// the score calls of it is accepted and does nothing beyond keeping the place being played.
class cMidi
{
public:
    uint8_t Playing = 0;
    int PlayingTempo = 0; // quarter notes per minute, while playing
    // How MIDI chord entry places notes on strings: 0 first channel on the highest string, 1 first
    // channel on the lowest string, 2 automatic placement.
    int ChannelDetection = 2;

    // The place being played.
    cMesurePiste* CurrentCell = nullptr;
    cAccord* CurrentBeat = nullptr;
    int CurrentBarNumber = 0;
    int CurrentBeatNumber = 0;

    void PlayBeat(cPartition* /*score*/) {}
    void RebuildMarkerMenus() {}
    void StartPlayback(cPartition* /*score*/) { Playing = 1; }
    void StopPlayback() { Playing = 0; }
    // Makes the beat of the current cell that sounds at the offset (ticks from the start of the bar)
    // the current beat; the last beat when the offset lies beyond them all.
    void SeekInBar(double ticks);
};
