#pragma once

// What every sender of channel messages shares: the note statuses, the controllers of the mixer's
// six levels, the rounding of ticks and levels, the score's channel table, and the rule that a
// track's messages go to its channel and again to its effect channel.

#include "score/Constantes.h"
#include "score/uPartition.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t NoteOn = 0x90;
inline constexpr uint8_t NoteOff = 0x80;
inline constexpr uint8_t NoteOffVelocity = 80;

// The mixer's levels in the order a channel entry and a mix table keep them, and the controller
// that carries each one.
enum TMixLevel : std::size_t
{
    mlVolume,
    mlBalance,
    mlChorus,
    mlReverb,
    mlPhaser,
    mlTremolo,
    mlCount
};
inline constexpr std::array<uint8_t, mlCount> LevelControllers{7, 10, 93, 91, 92, 95};

// The levels of a channel entry, in TMixLevel order.
inline std::array<int32_t, mlCount> EntryLevels(const TChannelEntry& entry)
{
    return {entry.Volume, entry.Pan, entry.Chorus, entry.Reverb, entry.Phaser, entry.Tremolo};
}

// Ticks and levels are rounded with halves going to the even neighbour (the default rounding mode).
// The output queue's times take its 64-bit tick type.
template <class Int = int> Int RoundEven(double value)
{
    return Int(std::nearbyint(value));
}

// A channel message's status byte for a channel 1..16.
inline uint8_t ChannelStatus(uint8_t kind, int channel)
{
    return uint8_t(kind | ((channel - 1) & 0x0F));
}

// Calls send with the track's channel, then with its effect channel when that differs: a message
// that shapes the sound must reach the notes on both.
template <class Send> void ForEachTrackChannel(const cPiste& track, Send send)
{
    send(track.Channel);
    if (track.EffectChannel != track.Channel)
        send(track.EffectChannel);
}

// The score's entry for a port 1..4 and a channel 1..16, or nil outside them: both come from files.
template <class Score>
auto ChannelEntry(Score& score, int port, int channel) -> decltype(&score.Channels[0][0])
{
    if (port < 1 || port > MidiPortCount || channel < 1 || channel > MidiChannelCount)
        return nullptr;
    return &score.Channels[std::size_t(port - 1)][std::size_t(channel - 1)];
}
