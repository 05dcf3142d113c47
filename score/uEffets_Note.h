#pragma once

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

// A bend curve or a tremolo-bar curve; owns its points.
class cEffet_Bend
{
public:
    uint8_t Type = 0;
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

// A grace note before a note.
class cEffet_Appogiature
{
public:
    int8_t Fret = 0;
    uint8_t Dynamic; // the settings' default dynamic
    uint8_t Transition = 0;
    uint8_t Duration = 0;

    cEffet_Appogiature();

    bool operator==(const cEffet_Appogiature&) const = default;
};

// The effects of one note; owns its bend curve and grace note.
class cEffets_Note
{
public:
    std::unique_ptr<cEffet_Bend> Bend;
    std::unique_ptr<cEffet_Appogiature> GraceNote;
    uint8_t HammerOn = 0;
    // 0 none, 1 shift, 2 legato, 3 out downwards, 4 out upwards, -1 into from below, -2 into from above
    int8_t Slide = 0;
    uint8_t LetRing = 0;
    uint8_t Staccato = 0;
    uint8_t PalmMute = 0;
    uint8_t Vibrato = 0;
    int8_t TrillFret = -1; // -1: no trill
    uint8_t TrillPeriod = 0;
    // 0 none, 1 natural, 3 tapped, 4 pitch, 5 semi, 15/17/22 artificial at +5/+7/+12 frets
    uint8_t Harmonic = 0;
    uint8_t TremoloPicking = 0; // 0 none, 1 eighth, 2 sixteenth, 3 thirty-second

    // Clears the effects that cannot stand beside the one of this effect code (just toggled).
    void ApplyExclusions(int code);
    // True when nothing is set that keeps the object alive (the trill period does not count).
    bool IsEmpty() const;

    static void CopyFrom(const cEffets_Note& source, cEffets_Note& target);
    static void CopyCurve(const cEffet_Bend& source, cEffet_Bend& target);
    static void CopyGraceNote(const cEffet_Appogiature& source, cEffet_Appogiature& target);

    bool operator==(const cEffets_Note& other) const;
};

// Compares two optional owned parts by value.
template <class T> bool SamePart(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
{
    return a ? (b && *a == *b) : !b;
}
