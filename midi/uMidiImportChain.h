#pragma once

// The first half of the MIDI import's conversion: the chosen items' notes as a chain of working beats
// of its own, put on the grids. A file's beats far outnumber what one cell's beat table may hold, and
// the chain is cut, merged and re-spaced several times before any of it is kept, so it stays apart
// from the score until it is poured into the track's bars.

#include "midi/uMidiImportConversion.h"
#include "platform/os/LargeBlocks.h"
#include "score/Constantes.h"
#include "score/uAccord.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

class cPartition;
class cPiste;

// Ticks closer than this are one length or one place: tuplet steps, and the times of a file whose
// resolution does not divide 480, are not exact in binary, so that a computed time may miss the one
// it stands for by a rounding.
constexpr double SameTicks = 1e-6;

// Halves go to the even neighbour under the default rounding mode.
inline double RoundToEven(double value)
{
    return std::nearbyint(value);
}

// A note of a working beat: the pitch it sounds on the instrument (fret plus tuning) rather than a
// fret, so that moving it to another string keeps it and no byte wraps.
struct TWorkNote
{
    bool Sounds = false;
    int Pitch = 0;
    uint8_t Dynamic = 0;
    double Ticks = 0;
};

struct TWorkBeat
{
    // What a new beat holds until the next note-on gives it its length: a quarter, as a reset beat.
    double Ticks = TicksPerQuarter;
    uint8_t Status = btEmpty;
    std::array<TWorkNote, MaxStrings + 1> Notes{};
    std::unique_ptr<cTableMixEvent> Mix;
};
// A file's beats run to tens of thousands a track, so the chain takes large blocks.
using TChain = std::vector<TWorkBeat, TLargeBlockAllocator<TWorkBeat>>;

// Whether list item i (1-based) is converted: every checked one when item is 0, else item i alone.
bool IsChosenItem(const TMidiImportSource& source, int i, int item);

// The note-ons a conversion met, and those of them it left out: because a beat had no string left for
// them (more notes at once than strings), or because no fret of the track reaches their pitch.
struct TChainCounts
{
    int NoteOns = 0;
    int LeftOut = 0;
    int BelowLowestString = 0;
    int AboveLastFret = 0;
};

// Where a pitch lies on a track's neck: on some string within its frets, below every string, or
// above the last fret of every string it does not lie below.
enum class TNeckReach
{
    Playable,
    BelowLowestString,
    AboveLastFret
};
TNeckReach NeckReachOf(const cPiste& track, int pitch);

// The lowest open pitch of the track's strings.
int LowestOpenPitch(const cPiste& track);

// The chosen items' events as a chain of beats: simultaneous note-ons share a beat, note-offs give
// the notes their lengths. The first program and level changes go to the channel table entries of
// the track's channels, later ones to mix changes of the beats.
TChain ReadBeatChain(const TMidiImportSource& source, int item, cPartition& score, const cPiste& track,
                     int transpose, TChainCounts& counts);

// Joins strummed notes into chords, puts the chain's beat starts and note ends on the grids of the
// score's bars (the chosen steps or a tuplet's in each quarter), makes the silences rests, gives the
// notes that never ended their beat's length, and ends a last note held a little over a bar line at it.
// The file's tick is its time unit in the chain's 480 to the quarter.
TChain QuantiseChain(TChain chain, const cPartition& score, int stringCount, const TMidiImportGrids& grids,
                     double fileTick, TChainCounts& counts);

// The values the change sets (those not -1) replace the target's.
void MergeMixChange(cTableMixEvent& target, const cTableMixEvent& change);
