#pragma once

#include "score/Constantes.h"
#include "score/uPool.h"

#include <cstdint>
#include <memory>

// One point of a bend or tremolo-bar curve. Points form a list in rising position.
class cEffet_Forme
{
public:
    int Position = 0; // the dialogs use 0..60 across the note
    int Value = 0;
    int8_t Vibrato = 0;
    cEffet_Forme* Previous = nullptr;
    cEffet_Forme* Next = nullptr;

    // A new point linked after the given one (between it and its next); nil gives a lone point.
    static cEffet_Forme* AppendAfter(cEffet_Forme* point);
};

// The shape of a curve: 1..5 are bends, 6..11 tremolo-bar moves.
enum TCurveType : uint8_t
{
    cvNone = 0,
    cvBend = 1,
    cvBendRelease = 2,
    cvBendReleaseBend = 3,
    cvPreBend = 4,
    cvPreBendRelease = 5,
    cvDip = 6,
    cvDive = 7,
    cvReleaseUp = 8,
    cvInvertedDip = 9,
    cvReturn = 10,
    cvReleaseDown = 11
};

// A bend curve or a tremolo-bar curve; owns its points.
class cEffet_Bend
{
public:
    uint8_t Type = cvNone; // a TCurveType
    int Value = 0;
    cEffet_Forme* FirstPoint = nullptr;

    cEffet_Bend() = default;
    cEffet_Bend(const cEffet_Bend&) = delete;
    cEffet_Bend& operator=(const cEffet_Bend&) = delete;
    ~cEffet_Bend();

    // The curve's value at a position, on the segment that holds it (the last one extended);
    // vibrato receives the flag of the segment's start point.
    int ValueAt(int position, int8_t& vibrato, bool flatAsVibrato) const;
    // The largest point value, never below 0.
    int MaxValue() const;

    // Links a new point after last (nil for the first point) and keeps FirstPoint on the list's head.
    cEffet_Forme* AppendPoint(cEffet_Forme* last, int position, int value, int8_t vibrato);

    bool operator==(const cEffet_Bend& other) const;
};

// The written value of a grace note, which sets how long before the beat it sounds.
enum TGraceDuration : uint8_t
{
    gdSixtyFourth = 1,
    gdThirtySecond = 2,
    gdSixteenth = 3
};

// A grace note before a note.
class cEffet_Appogiature
{
public:
    int8_t Fret = 0;
    uint8_t Dynamic; // the settings' default dynamic
    uint8_t Transition = 0;
    uint8_t Duration = 0; // a TGraceDuration, 0 when not set

    cEffet_Appogiature();

    bool operator==(const cEffet_Appogiature&) const = default;
};

// Shift and legato slides lead to the next note; the others slide out of or into the note alone.
enum TSlideKind : int8_t
{
    skNone = 0,
    skShift = 1,
    skLegato = 2,
    skOutDownwards = 3,
    skOutUpwards = 4,
    skIntoFromBelow = -1,
    skIntoFromAbove = -2
};
// The artificial harmonics are stored as 10 plus the frets above the fretted note.
enum THarmonicKind : uint8_t
{
    hkNone = 0,
    hkNatural = 1,
    hkTapped = 3,
    hkPitch = 4,
    hkSemi = 5,
    hkArtificial5 = 15,
    hkArtificial7 = 17,
    hkArtificial12 = 22
};
// The note value each picked repetition lasts.
enum TTremoloPicking : uint8_t
{
    tpNone = 0,
    tpEighth = 1,
    tpSixteenth = 2,
    tpThirtySecond = 3
};

// The effects of one note; owns its bend curve and grace note.
class cEffets_Note
{
public:
    std::unique_ptr<cEffet_Bend> Bend;
    std::unique_ptr<cEffet_Appogiature> GraceNote;
    uint8_t HammerOn = 0;
    int8_t Slide = skNone; // a TSlideKind
    uint8_t LetRing = 0;
    uint8_t Staccato = 0;
    uint8_t PalmMute = 0;
    uint8_t Vibrato = 0;
    int8_t TrillFret = -1; // -1: no trill
    uint8_t TrillPeriod = 0;
    uint8_t Harmonic = hkNone;       // a THarmonicKind
    uint8_t TremoloPicking = tpNone; // a TTremoloPicking

    // A score with effects holds tens of thousands: from the pool, like the notes.
    static void* operator new(std::size_t size) { return TObjectPool<cEffets_Note>::Allocate(size); }
    static void operator delete(void* effects) { TObjectPool<cEffets_Note>::Release(effects); }

    // Clears the effects that cannot stand beside the one of this effect code (just toggled).
    void ApplyExclusions(TEffectCode code);
    // True when nothing is set that keeps the object alive (the trill period does not count).
    bool IsEmpty() const;

    static void CopyFrom(const cEffets_Note& source, cEffets_Note& target);
    static void CopyCurve(const cEffet_Bend& source, cEffet_Bend& target);
    static void CopyGraceNote(const cEffet_Appogiature& source, cEffet_Appogiature& target);

    bool operator==(const cEffets_Note& other) const;
};

// Compares two optional parts by value.
template <class T> bool SamePart(const T* a, const T* b)
{
    return a ? (b && *a == *b) : !b;
}
template <class T> bool SamePart(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    return SamePart(a.get(), b.get());
}
