#pragma once

#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/midi/MidiFixture.h"
#include "tests/score/ScoreFixture.h"

#include <ostream>
#include <vector>

// One generated event: its time and its bytes.
struct TEvent
{
    double Time = 0;
    int Status = 0;
    int Data1 = 0;
    int Data2 = 0;

    bool operator==(const TEvent&) const = default;
};
void PrintTo(const TEvent& event, std::ostream* out);
using TEvents = std::vector<TEvent>;

// The engine over a score of one six-string track on port 1 (channel 1, effect channel 2), whose
// bars a case fills beat by beat.
class EventsFixture : public MidiFixture
{
protected:
    void SetUp() override;

    cPiste& Track() { return *CurrentScore->FirstTrack; }
    cMesurePiste& Cell(int bar = 1) { return *CurrentScore->CellAt(bar, 1); }
    cPile& Queue() { return *Midi->Piles[1]; }
    // Appends an empty bar.
    void AddBar();
    // Appends a beat of the duration code to the cell of the bar and track: a beat of notes whose
    // strings are still empty.
    cAccord* AddBeat(int code, int bar = 1, int track = 1);
    // Makes the string's note a note of the kind at the fret.
    static cEffets_Note& Effects(cNote* note);
    static cEffets_Accord& Effects(cAccord* beat);

    // The events of one beat generated at the time into the first list of port 1.
    TEvents Generate(cAccord* beat, double time = 0, int bar = 1);
    // The events of the first track over the whole bar.
    TEvents GenerateBar(int bar = 1);
    // Takes every event out of a list.
    static TEvents Take(cBasePile& list);
    // The events whose status has the kind (0x90, 0x80, 0xE0 ...) in its upper half.
    static TEvents OfKind(const TEvents& events, int kind);
};
