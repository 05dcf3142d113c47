#pragma once

#include <array>
#include <cstdint>

// A mix-table change at a beat. A value of -1 leaves that setting of the channel unchanged.
class cTableMixEvent
{
public:
    int8_t Instrument = -1;
    int8_t Volume = -1;
    int8_t Pan = -1;
    int8_t Chorus = -1;
    int8_t Reverb = -1;
    int8_t Phaser = -1;
    int8_t Tremolo = -1;
    int Tempo = -1;
    // Volume, pan, chorus, reverb, phaser, tremolo and tempo, in that order.
    std::array<uint8_t, 7> Transitions{};
    // Volume, pan, chorus, reverb, phaser and tremolo, in that order.
    std::array<uint8_t, 6> AllTracks{};

    bool operator==(const cTableMixEvent&) const = default;
};
