#pragma once

#include "score/uEffets_Note.h"

#include <cstdint>
#include <memory>

enum TTapSlapPop : uint8_t
{
    tsNone = 0,
    tsTapping = 1,
    tsSlap = 2,
    tsPop = 3
};
enum TPickStroke : uint8_t
{
    pkNone = 0,
    pkUp = 1,
    pkDown = 2
};

// The effects of one beat; owns its tremolo-bar curve.
class cEffets_Accord
{
public:
    std::unique_ptr<cEffet_Bend> TremoloBar;
    uint8_t WideVibrato = 0;
    uint8_t FadeIn = 0;
    uint8_t TapSlapPop = tsNone; // a TTapSlapPop
    uint8_t StrokeDown = 0;      // speed; 0 = no stroke
    uint8_t StrokeUp = 0;
    uint8_t Rasgueado = 0;
    uint8_t PickStroke = pkNone; // a TPickStroke
    // Summary flags that the file format fills from the notes; the beat harmonic commands toggle them.
    uint8_t NaturalHarmonic = 0;
    uint8_t ArtificialHarmonic = 0;
    uint8_t VibratoSummary = 0;

    // A score with effects holds tens of thousands: from the pool, like the beats.
    static void* operator new(std::size_t size) { return TObjectPool<cEffets_Accord>::Allocate(size); }
    static void operator delete(void* effects) { TObjectPool<cEffets_Accord>::Release(effects); }

    // Clears the effects that cannot stand beside the one of this effect code (just toggled).
    void ApplyExclusions(TEffectCode code);
    // True when nothing is set that keeps the object alive (rasgueado and the summaries do not count).
    bool IsEmpty() const;

    static void CopyCurve(const cEffet_Bend& source, cEffet_Bend& target)
    {
        cEffets_Note::CopyCurve(source, target);
    }

    bool operator==(const cEffets_Accord& other) const;
};
