#pragma once

#include "platform/ui/Graphics.h"
#include "score/uAccord.h"

#include <array>
#include <functional>
#include <string>

class cMesurePiste;
class cPiste;
struct TScorePosition;

// The rhythm under the tablature and the standard-notation staff under it: stems, flags, beams,
// rests, ties, tuplet marks, note heads with their accidentals, dots and ledger lines. The bar
// painter calls them for each beat and after the last beat of a cell, with the row's vertical
// metrics computed and, with the staff shown, the cell's notation entries made.

// The stem, beams from the previous beat and flags of a beat on the rhythm row under the tablature.
void PaintTabRhythm(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int x);
// A rest of the duration code under the tablature at (x, y), and on the staff's middle line when the
// staff is shown.
void PaintRest(TBitmap& bitmap, int x, int y, TColor colour, bool dotted, int durationCode);
// The tie of a tied note from the previous note on its string: an arc under the fret numbers at the
// string's y, and one over the heads on the staff.
void PaintTie(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, const TScorePosition& previous,
              int y);
// The heads of a beat on the staff at x in the canvas's font colour, with ledger lines, dots,
// accidentals, grace heads and the cursor box of the staff.
void PaintNotationHeads(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int x);
// The column of the sign of each notation entry for which carriesSign holds, 0 nearest the heads. As
// engravers do, the signs are placed from the outside in (highest, lowest, second highest, second
// lowest, ...), each in the nearest column where no sign already placed stands within reach, so that
// the signs of a close chord stand staggered rather than one on the other.
std::array<int, MaxStrings + 1> AccidentalColumns(const cAccord& beat,
                                                  const std::function<bool(int)>& carriesSign);
// How far left of the column nearest the heads the signs of a beat reach, in pixels: 0 for a beat with
// one column of signs or none. The beat's notation entries are those last computed.
int FurtherSignColumnsWidth(const cAccord& beat);
// Stems, beams and flags of the cell's beats on the staff; stores each beat's stem direction and end.
void PaintNotationRhythm(TBitmap& bitmap, const cMesurePiste& cell, int contentX);
// Tuplet numbers and brackets under the tablature and on the staff; stores the tuplet grouping.
void PaintTupletMarks(TBitmap& bitmap, const cMesurePiste& cell);
// The lowest y the cell's staff inks in its row: the staff's bottom line, the lowest heads with their
// ledger lines and signs, stems, beams and flags hanging below the staff with their tuplet numbers. The
// cell's beams and staff positions are those last computed.
int NotationInkBottom(const cMesurePiste& cell);

// The notation entries of a beat (0 before ComputeStaffPositions made them) and the note of an
// entry, none when the entry names no string of the beat.
int EntryCount(const cAccord& beat);
const cNote* EntryNote(const cAccord& beat, int entry);
// A beat whose heads stand on the staff: not a rest, and with notation entries.
bool HasHeads(const cAccord& beat);

// Visits the beats of a cell from first to last, both included.
template <class Visit> void ForEachBeatBetween(cAccord* first, const cAccord* last, Visit visit)
{
    for (cAccord* beat = first;; beat = beat->Next) {
        visit(*beat);
        if (beat == last) {
            return;
        }
    }
}

// The duration a note shows on the staff. A note without a duration of its own shows its beat's:
// score files keep the dot of such a note on its beat only, so the note's own fields may lag behind.
struct TShownDuration
{
    int Code;
    bool Dotted;
    double Ticks;
};
TShownDuration ShownDuration(const cAccord& beat, const cNote& note);
// Visits the entries of a beat on the staff whose notes are held past it, whole notes aside, with
// their shown durations. In a beat alone in its group a single note held on is no second voice.
template <class Visit> void ForEachHeldEntry(const cAccord& beat, bool alone, Visit visit)
{
    if (!HasHeads(beat) || (alone && EntryCount(beat) == 1)) {
        return;
    }
    for (int e = 1; e <= EntryCount(beat); ++e) {
        const cNote* note = EntryNote(beat, e);
        if (!note) {
            continue;
        }
        const TShownDuration shown = ShownDuration(beat, *note);
        if (shown.Ticks > beat.Ticks && shown.Code != dcWhole) {
            visit(e, shown);
        }
    }
}
// The glyph of a note's head on the staff: by duration, dead and harmonic notes, drum keys.
std::string HeadGlyph(const cPiste& track, const cAccord& beat, const cNote& note, int string);

// Groups the beats of a cell by tuplet: a group closes when it has at least as many beats as its
// tuplet and its ticks add up to a plain note value. place gets each beat's place in its group,
// close each member of a closed group with the group's size and whether it is bracketed.
void GroupTupletBeats(const cMesurePiste& cell, const std::function<void(cAccord&, int)>& place,
                      const std::function<void(cAccord&, int, bool)>& close);
