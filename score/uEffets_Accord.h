#pragma once

#include "score/uEffets_Note.h"

#include <cstdint>
#include <memory>

// The effects of one beat; owns its tremolo-bar curve.
class cEffets_Accord
{
public:
    std::unique_ptr<cEffet_Bend> TremoloBar;
    uint8_t WideVibrato = 0;
    uint8_t FadeIn = 0;
    uint8_t TapSlapPop = 0; // 0 none, 1 tapping, 2 slap, 3 pop
    uint8_t StrokeDown = 0; // speed; 0 = no stroke
    uint8_t StrokeUp = 0;
    uint8_t Rasgueado = 0;
    uint8_t PickStroke = 0; // 0 none, 1 up, 2 down
    // Summary flags that the file format fills from the notes; the beat harmonic commands toggle them.
    uint8_t NaturalHarmonic = 0;
    uint8_t ArtificialHarmonic = 0;
    uint8_t VibratoSummary = 0;

    // Clears the effects that cannot stand beside the one of this effect code (just toggled).
    void ApplyExclusions(int code);
    // True when nothing is set that keeps the object alive (rasgueado and the summaries do not count).
    bool IsEmpty() const;

    static void CopyCurve(const cEffet_Bend& source, cEffet_Bend& target)
    {
        cEffets_Note::CopyCurve(source, target);
    }

    bool operator==(const cEffets_Accord& other) const;
};
