#pragma once

// The effect generators that the beat and note events call: pitch-wheel curves (bend, tremolo bar,
// slides, vibrato), repeated notes (trill, tremolo picking) and the ramps of a mix-table change.
// Pitch-wheel events go to the track's effect channel, where the notes that bend are played.

#include "score/uPartition.h"

class cBasePile;
class cPile;
class cTableMixEvent;

// The kinds of a mix change.
enum TMixKind
{
    mkInstrument = 8,
    mkVolume,
    mkBalance,
    mkChorus,
    mkReverb,
    mkPhaser,
    mkTremolo,
    mkTempo
};

// Wheel units of a bend value (hundredths of a whole tone) and of a number of semitones, for the
// port's pitch-bend range (2 semitones with limit-bend, else 12).
int BendUnits(double value, bool limitBend);
int SemitoneUnits(int semitones, bool limitBend);

// Note effects; the position names the note, time is its start.
void GenerateBend(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time);
void GenerateSlide(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time);
void GenerateSlideIn(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time);
void GenerateTrill(const TScorePosition& position, int pitchOffset, bool beatWide, cBasePile& list, int delay,
                   double time);
void GenerateTremoloPicking(const TScorePosition& position, int pitchOffset, bool beatWide, cBasePile& list,
                            int delay, double time);
// Beat effects (the position's note may be nil): the tremolo bar, and the vibrato of a note (wide
// false) or of the whole beat (wide true), both as long as the beat's longest sounding.
void GenerateTremoloBar(cPile& queue, const TScorePosition& position, cBasePile& list, int delay,
                        double time);
void GenerateVibrato(cPile& queue, const TScorePosition& position, bool wide, cBasePile& list, int delay,
                     double time);

// One change of a mix table on the list's track (kinds 8..14) or of the tempo (kind 15), as a ramp
// over `duration` quarter notes from the old value; with mixOnly at once and at time 0.
void GenerateMixChange(int delay, bool mixOnly, double duration, int newValue, int oldValue, int kind,
                       cBasePile& list, double time);
// Every item of a beat's mix table that changes something, in order: instrument, the six levels
// (on every list of the port for an all-tracks item) and the tempo.
void GenerateMixEvents(cPile& queue, const cTableMixEvent& mix, bool mixOnly, int delay, cBasePile& list,
                       double time);
