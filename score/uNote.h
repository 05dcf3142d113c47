#pragma once

#include "score/uEffets_Note.h"
#include "score/uPool.h"

#include <array>
#include <cstdint>
#include <memory>

// Duration codes as files store them: each step halves the value.
enum TDurationCode : int8_t
{
    dcWhole = -2,
    dcHalf = -1,
    dcQuarter = 0,
    dcEighth = 1,
    dcSixteenth = 2,
    dcThirtySecond = 3,
    dcSixtyFourth = 4
};
// Tuplets: so many notes in the time of the next lower power of two. Some files hold 4 or 8, four or
// eight notes in the time of as many: the plain value's ticks, kept as the file holds them, written
// back and never drawn; nothing else gives a beat or a note either.
enum TTuplet : uint8_t
{
    tuNone = 1,
    tuTriplet = 3,
    tuQuadruplet = 4,
    tuQuintuplet = 5,
    tuSextuplet = 6,
    tuSeptuplet = 7,
    tuOctuplet = 8,
    tuNonuplet = 9,
    tuDecuplet = 10,
    tuUndecuplet = 11,
    tuDodecuplet = 12,
    tuTredecuplet = 13
};
// The tuplets a beat or a note is written in, coarsest first.
constexpr std::array<int, 9> WrittenTuplets = {tuTriplet,    tuQuintuplet, tuSextuplet,
                                               tuSeptuplet,  tuNonuplet,   tuDecuplet,
                                               tuUndecuplet, tuDodecuplet, tuTredecuplet};
// Whether the value is one of the written tuplets, which alone change the ticks of their value and
// are shown with their number.
constexpr bool IsTimedTuplet(int tuplet)
{
    for (const int written : WrittenTuplets) {
        if (written == tuplet)
            return true;
    }
    return false;
}
// Whether the value is none or one of the written tuplets.
constexpr bool IsWrittenTuplet(int tuplet)
{
    return tuplet == tuNone || IsTimedTuplet(tuplet);
}
// Whether a file's tuplet field holds a value a score keeps: none, a written tuplet, or the 4 or 8
// some files hold.
constexpr bool IsStoredTuplet(int tuplet)
{
    return IsWrittenTuplet(tuplet) || tuplet == tuQuadruplet || tuplet == tuOctuplet;
}

// A written duration: duration code, dotted flag, tuplet.
struct TWrittenDuration
{
    int Code = dcQuarter;
    int Dotted = 0;
    int Tuplet = tuNone;
};

// Ticks of a written duration, 480 to the quarter note.
double DurationTicks(const TWrittenDuration& duration);
// The longest written value not longer than the ticks, recognising triplets and quintuplets; a negative
// tick count keeps the code and dotted flag given.
TWrittenDuration SnapTicks(double ticks, TWrittenDuration current);

// What a string of a beat holds; none is an empty string.
enum TNoteKind : uint8_t
{
    nkNone = 0,
    nkNormal = 1,
    nkTied = 2,
    nkDead = 3
};

// One note of a beat: the note of one string. A large score holds millions, so the fields are ordered
// widest first and the compiler adds no padding between them, and the beat's list of notes is linked
// one way: a beat has seven at most, and only a note's removal needs the one before it.
class cNote
{
public:
    std::unique_ptr<cEffets_Note> Effects;
    double Ticks = 0;
    cNote* Next = nullptr;
    uint8_t Kind = nkNone; // a TNoteKind
    uint8_t OwnDuration = 0;
    int8_t Duration = dcQuarter;
    uint8_t Dotted = 0;
    uint8_t Tuplet = 0;
    uint8_t Ghost = 0;
    uint8_t Accent = 0;
    uint8_t Dynamic = 6; // 1 ppp .. 8 fff
    int8_t LeftFinger = -1;
    int8_t RightFinger = -1;
    uint8_t DrumVariant = 0;
    int8_t Fret = 0;    // on a drum track the percussion key
    uint8_t String = 0; // 1..7, set by the beat that makes the note

    static void* operator new(std::size_t size) { return TObjectPool<cNote>::Allocate(size); }
    static void operator delete(void* note) { TObjectPool<cNote>::Release(note); }

    TWrittenDuration WrittenDuration() const { return {Duration, Dotted, Tuplet}; }
    void ComputeTicks();
    void SnapDuration();
    void DropEmptyEffects();

    // By value: the string number and the links are not compared.
    bool operator==(const cNote& other) const;
};
// A large score holds millions of notes: each eight bytes more is megabytes more to read and compare.
static_assert(sizeof(cNote) <= 40);
