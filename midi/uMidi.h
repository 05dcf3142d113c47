#pragma once

#include <cstdint>

class cPartition;

// The MIDI engine. Playback is not built yet: the engine never plays, and what the score calls of it
// is accepted and does nothing.
class cMidi
{
public:
    uint8_t Playing = 0;
    int PlayingTempo = 0; // quarter notes per minute, while playing

    void PlayBeat(cPartition* /*score*/) {}
    void RebuildMarkerMenus() {}
};
