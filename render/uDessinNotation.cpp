/*
 * Paints a cell's staff notation (heads, accidentals, ledger lines, stems, beams, flags, rests,
 * ties) along with the rhythm signs and tuplet marks under the tablature. A staff height is a step
 * number: an entry's own step plus the track's clef offset, which StaffStepToY turns into a pixel
 * row. PaintNotationRhythm cuts a cell into beamed groups with MakeGroup and hands each group to
 * the painters of stems, held notes, beams and flags; NotationInkBottom repeats that walk to
 * measure the ink without drawing. PaintStems stores each group's stem direction and end in its
 * beats, and PaintTupletMarks reads them back, so with the staff shown the rhythm must be painted
 * before the tuplet marks.
 */
#include "render/uDessinNotation.h"

#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Flags and beams stop at the sixty-fourth; longer codes read from a file are drawn as that.
constexpr int MaxFlags = 4;
// Also the value stored in a beat's StemDirection, which PaintTupletMarks compares with.
constexpr int StemUp = 1;
// The flag characters of one to four flags on an upward and a downward stem.
constexpr std::array<const char*, MaxFlags + 1> UpFlags{"", "H", "I", "J", "K"};
// Both tables are indexed by the flag count itself, so slot 0 is a filler: callers test for at
// least one flag before they look a character up.
constexpr std::array<const char*, MaxFlags + 1> DownFlags{"", "L", "M", "N", "O"};
constexpr int StemDown = 2;

int FlagCount(int code)
{
    // A duration code is its own flag count once clamped: 0 and below give none, 2 gives two, 6
    // gives four. The upper bound also keeps the lookups in the flag tables in range.
    return std::clamp(code, 0, MaxFlags);
}

// Beam counts of whole notes and longer values come out below zero: they join nothing.
int Beams(const cAccord& beat)
{
    // The conversion to int gives std::clamp three arguments of one type.
    return std::clamp(int{beat.BeamCount}, 0, MaxFlags);
}

// The staff cursor's step when the cursor is on the staff in this beat.
bool CursorOnStaffAt(const cAccord& beat)
{
    return CurrentScore->CursorStringNumber < 0 && &beat == CurrentScore->CursorBeat;
}

// Marks the cursor around a head that starts at x - 6. It leaves a black pen and a solid brush
// behind, so the caller sets its own pen and clears the brush before it writes a glyph.
void Box(TCanvas& canvas, TColor fill, int x, int y)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(fill);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(x - 8, y - 2, x + 3, y + 4);
}

// Whether an entry's head carries a sign: only normal notes show one.
bool ShowsAccidental(const cAccord& beat, int entry)
{
    // The entry must exist: callers stay within EntryCount, which is 0 for a beat without
    // notation. The range 1 to 3 also protects the sign table in PaintNotationHeads, which is
    // indexed by the same value.
    const cNote* note = EntryNote(beat, entry);
    const int sign = beat.Notation()->Entries[entry].ShownAccidental;
    return note && note->Kind == nkNormal && sign >= 1 && sign <= 3;
}

// Signs of one chord closer than a seventh would overlap; such signs step left a column each.
constexpr int SignReach = 5;
// Used both to place the signs and to reserve their room in FurtherSignColumnsWidth, so the two
// stay in step.
constexpr int SignColumnWidth = 7;

} // namespace

// Returns a column for each entry, indexed from 1 like the entries; 0 is the column nearest the
// heads and also what an entry without a sign keeps. With signs on steps 30, 32 and 34, the top
// one takes column 0, the bottom one is only 4 steps away and takes column 1, and the middle one
// collides with both and takes column 2. Steps 30 and 36 are 6 apart and share column 0.
std::array<int, MaxStrings + 1> AccidentalColumns(const cAccord& beat,
                                                  const std::function<bool(int)>& carriesSign)
{
    // A beat has an entry a string at most: the entries are held in place rather than in vectors,
    // as the layout asks this of the first beat of every drawn cell.
    std::array<int, MaxStrings> rising{};
    std::size_t signs = 0;
    // Entries run from the lowest head to the highest, so the list is in rising order too. The
    // bound by MaxStrings keeps both arrays from overflowing.
    for (int e = 1; e <= std::min(EntryCount(beat), MaxStrings); ++e) {
        if (carriesSign(e)) {
            rising[signs++] = e;
        }
    }
    const auto step = [&](int e) { return beat.Notation()->Entries[e].StaffStep; };
    std::array<int, MaxStrings + 1> columns{};
    std::array<int, MaxStrings> placed{};
    for (std::size_t i = 0; i < signs; ++i) {
        // Takes the signs from the outside inwards: highest, lowest, second highest, second
        // lowest. The outer signs are the farthest apart and so the likeliest to share the column
        // next to the heads.
        const int e = i % 2 == 0 ? rising[signs - 1 - i / 2] : rising[i / 2];
        const auto blocks = [&](int column) {
            return std::any_of(placed.begin(), placed.begin() + std::ptrdiff_t(i), [&](int p) {
                return columns[p] == column && std::abs(step(p) - step(e)) <= SignReach;
            });
        };
        // Ends after at most i steps, since each sign already placed blocks only its own column.
        while (blocks(columns[e])) {
            ++columns[e];
        }
        placed[i] = e;
    }
    return columns;
}

namespace {

std::array<int, MaxStrings + 1> ScreenSignColumns(const cAccord& beat)
{
    // Also works for a beat without notation: its entry count is 0, so the test is not called and
    // every column comes out 0.
    return AccidentalColumns(beat, [&](int e) { return ShowsAccidental(beat, e); });
}

} // namespace

// The extra width that signs need left of their first column, which is not counted here: a highest
// column of 2 gives 14 pixels, and a beat whose signs all fit in column 0 gives 0.
int FurtherSignColumnsWidth(const cAccord& beat)
{
    if (!beat.Notation()) {
        return 0;
    }
    const std::array<int, MaxStrings + 1> columns = ScreenSignColumns(beat);
    return SignColumnWidth * *std::max_element(columns.begin(), columns.end());
}

namespace {

void PaintLedgerLines(TCanvas& canvas, int x, int low, int high)
{
    // Ledger lines lie on even steps, so an odd outermost step is rounded towards the staff: low
    // 25 becomes 26 and draws 26 and 28, high 43 becomes 42 and draws 40 and 42. The absolute
    // value is needed because the remainder of a negative odd step is -1. Steps 29 to 39 draw
    // nothing.
    low += std::abs(low % 2);
    high -= std::abs(high % 2);
    for (int step = low; step <= 28; step += 2) {
        Line(canvas, x - 9, StaffStepToY(step), x + 4, StaffStepToY(step));
    }
    for (int step = 40; step <= high; step += 2) {
        Line(canvas, x - 9, StaffStepToY(step), x + 4, StaffStepToY(step));
    }
}

} // namespace

// The null check here is what lets callers loop from 1 to the count without testing Notation
// themselves.
int EntryCount(const cAccord& beat)
{
    return beat.Notation() ? beat.Notation()->Count : 0;
}

// A rest counts as headless whatever entries it holds, so it gets no stem and does not affect the
// height of its group.
bool HasHeads(const cAccord& beat)
{
    return beat.Status != btRest && EntryCount(beat) > 0;
}

// Entries and strings both count from 1. The beat must have notation; an entry whose string is out
// of range gives null, as does a string without a note, so callers test the result.
const cNote* EntryNote(const cAccord& beat, int entry)
{
    const int string = beat.Notation()->Entries[entry].String;
    return string >= 1 && string <= MaxStrings ? beat.Strings[string] : nullptr;
}

// A note with its own duration overrides the beat's length, dot and ticks together. Ticks above
// the beat's are what marks a note as held past its beat.
TShownDuration ShownDuration(const cAccord& beat, const cNote& note)
{
    if (note.OwnDuration) {
        return {note.Duration, note.Dotted != 0, note.Ticks};
    }
    return {beat.Duration, beat.Dotted != 0, beat.Ticks};
}

// The order of the tests is the priority: on a drum track the pitch, open string plus fret, and
// the variant decide alone; elsewhere a harmonic wins over a dead note, and both win over the
// duration. A half note played as a harmonic therefore shows "U", not "A".
std::string HeadGlyph(const cPiste& track, const cAccord& beat, const cNote& note, int string)
{
    if (track.Drum) {
        return std::string(1, GetDrumNoteHeadGlyph(track.Tuning[string] + note.Fret, note.DrumVariant));
    }
    if (note.Effects && note.Effects->Harmonic) {
        return "U";
    }
    if (note.Kind == nkDead) {
        return "C";
    }
    const int code = ShownDuration(beat, note).Code;
    return code == dcWhole ? "=" : code == dcHalf ? "A" : "B";
}

void PaintNotationHeads(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int x)
{
    const cPartition& score = *CurrentScore;
    const cPiste& track = *cell.Track;
    const bool playing = IsPlaying();
    const int clefOffset = cPartition::NotationOctave(track);
    const int count = EntryCount(beat);
    const bool cursorHere = CursorOnStaffAt(beat);
    // On the staff the cursor is kept as a negative string number, so subtracting it gives a step:
    // with a clef offset of 0, -30 stands on step 30.
    const int cursorStep = clefOffset - score.CursorStringNumber;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    // Read before the first SetScreenFont: the heads take the colour the caller left in the font.
    const TColor colour = canvas.Font().Color();

    // Painted first so that ledger lines and heads come out on top of the box.
    if (cursorHere && !playing) {
        Box(canvas, Yellow, x, StaffStepToY(cursorStep));
    }
    SetScreenFont(canvas, GlyphFont, 21, 0, colour);
    // A font's text height is the same for all its characters: measured once for the common heads.
    const int headHeight = canvas.TextHeight("B");
    canvas.Pen().SetColor(ParamEcran.ColLines);
    if (count > 0 || cursorHere) {
        // Step 38 lies inside the staff, so during playback an empty cursor beat asks for no
        // ledger lines.
        const int parked = playing ? 38 : cursorStep;
        int low = count > 0 ? beat.Notation()->Entries[1].StaffStep + clefOffset : parked;
        int high = count > 0 ? beat.Notation()->Entries[count].StaffStep + clefOffset : parked;
        // The cursor may stand beyond the heads; widening the range gives it ledger lines of its
        // own.
        if (count > 0 && cursorHere && !playing) {
            low = std::min(low, cursorStep);
            high = std::max(high, cursorStep);
        }
        PaintLedgerLines(canvas, x, low, high);
    }

    const std::array<int, MaxStrings + 1> signColumns = ScreenSignColumns(beat);
    for (int e = 1; e <= count; ++e) {
        const TNotationEntry& entry = beat.Notation()->Entries[e];
        const cNote* note = EntryNote(beat, e);
        // On a drum track a tied note gets no head, and its dot and sign are skipped with it.
        if (!note || (track.Drum && note->Kind == nkTied)) {
            continue;
        }
        const int y = StaffStepToY(entry.StaffStep + clefOffset);
        if (note == score.CursorNote && score.CursorStringNumber > 0 && !playing) {
            Box(canvas, LightGrey, x, y);
        }
        // With a solid brush the text's background would cover the staff lines and the cursor box;
        // Box has just set one when this entry holds the cursor.
        canvas.Brush().SetStyle(bsClear);
        const std::string head = HeadGlyph(track, beat, *note, entry.String);
        // A head without a drawn shape of its own never moves to the other side of the stem.
        const int off = entry.DisplacedHead && head != "." ? 0 : -6;
        const bool open = head == "a" || head == "b";
        if (open) {
            SetScreenFont(canvas, GlyphFont, 20, 0, colour);
        }
        const int h = open ? canvas.TextHeight(head) : headHeight;
        if (head == "=") {
            canvas.TextOut(x + off - 2, y - Rnd(h / 2.0) + 1, head);
        } else if (open) {
            canvas.TextOut(x + off - 1, y - Rnd(h / 2.0) - 1, head);
        } else {
            canvas.TextOut(x + off, y - Rnd(h / 2.0) + 1, head);
        }

        // The following entries are centred with headHeight, which was measured at size 21, so
        // that size has to be back before the next pass.
        if (open) {
            SetScreenFont(canvas, GlyphFont, 21, 0, colour);
        }
        if (ShownDuration(beat, *note).Dotted) {
            canvas.Pen().SetColor(colour);
            canvas.Brush().SetColor(colour);
            canvas.Brush().SetStyle(bsSolid);
            // Even steps lie on a line, where the dot would be hard to see, so it is raised 4
            // pixels into the space above. On an odd step it stands at the head's own y.
            const int top = entry.StaffStep % 2 == 0 ? y - 4 : y;
            canvas.Rectangle(x + off + 8, top, x + off + 10, top + 2);
            canvas.Brush().SetStyle(bsClear);
            canvas.Pen().SetColor(ParamEcran.ColLines);
        }
        if (ShowsAccidental(beat, e)) {
            static constexpr std::array<const char*, 4> signs{"", "D", "E", "F"};
            const std::string sign = signs[entry.ShownAccidental];
            SetScreenFont(canvas, GlyphFont, 19, 0, colour);
            // Left of the left column of heads, x - 6, even for a head moved right of the stem.
            const int signX = x - 6 - 6 - SignColumnWidth * signColumns[e];
            // A sign in column 0 starts at x - 12, one in column 2 at x - 26.
            canvas.TextOut(signX, y - Rnd(canvas.TextHeight(sign) / 2.0) + 1, sign);
            SetScreenFont(canvas, GlyphFont, 21, 0, colour);
        }
        // A negative step means the entry has no grace note.
        if (entry.GraceStaffStep >= 0) {
            SetScreenFont(canvas, GlyphFont, 28, 0, colour);
            const int yg = StaffStepToY(entry.GraceStaffStep + clefOffset);
            canvas.TextOut(x + off - 8, yg - Rnd(canvas.TextHeight("G") / 2.0), "G");
            SetScreenFont(canvas, GlyphFont, 21, 0, colour);
        }
    }
}

namespace {

// One group of the staff: beats joined by beams, from first to last.
struct TStemGroup
{
    // The group only points at the cell's beats. They are not const because PaintStems writes the
    // stem direction and end into them.
    cAccord* First;
    cAccord* Last;
    int Direction;
    // Top and Bottom come without the clef offset; each painter adds it before converting to
    // pixels.
    int Top;    // highest step of the heads, for stems up
    int Bottom; // lowest step, for stems down
};

int BeatX(const cAccord& beat, const cMesurePiste& cell, int contentX)
{
    // Staff rhythm positions are computed from the layout rather than read from ScreenX: a LayoutX
    // of 40 with a stretch of 1.25 and a contentX of 100 gives 150.
    return Rnd(beat.LayoutX * cell.Bar->Stretch + contentX);
}

template <class Visit> void ForEachBeat(const TStemGroup& group, Visit visit)
{
    ForEachBeatBetween(group.First, group.Last, visit);
}

// A note held past its beat sounds as a second voice: when it is not the lowest head the stems of
// the whole group go down to leave room for its own stem up.
bool HasHeldUpperNote(const cAccord& beat)
{
    for (int e = 2; e <= EntryCount(beat); ++e) {
        const cNote* note = EntryNote(beat, e);
        if (note && ShownDuration(beat, *note).Ticks > beat.Ticks) {
            return true;
        }
    }
    return false;
}

// Follows the beats for as long as the last one has a beam to its successor, so beam counts of 1,
// 1, 0 make a group of three. An empty beat ends the group early, while a rest may stand inside
// it. One beat with a held upper note turns the stems of the whole group down.
TStemGroup MakeGroup(cAccord* first)
{
    TStemGroup group{first, first, StemUp, 0, 0};
    while (group.Last->Next && group.Last->BeamCount > 0 && group.Last->Next->Status != btEmpty) {
        group.Last = group.Last->Next;
    }
    bool any = false;
    ForEachBeat(group, [&](const cAccord& beat) {
        if (HasHeads(beat) && HasHeldUpperNote(beat)) {
            group.Direction = StemDown;
        }
        if (HasHeads(beat)) {
            // The first beat with heads sets both limits outright; compared with the initial 0,
            // Bottom would stay at 0 for any positive steps.
            group.Top = any ? std::max(group.Top, beat.HighestStaffPosition()) : beat.HighestStaffPosition();
            group.Bottom =
                any ? std::min(group.Bottom, beat.LowestStaffPosition()) : beat.LowestStaffPosition();
            any = true;
        }
    });
    return group;
}

// Every stem of a group ends at the same row, set by the group's outermost head, so that the beams
// lie level. Each stem starts at the head farthest from that end and so runs through the whole
// chord.
void PaintStems(TCanvas& canvas, const cMesurePiste& cell, const TStemGroup& group, int contentX,
                int clefOffset)
{
    const bool up = group.Direction == StemUp;
    const int stemEndY =
        up ? StaffStepToY(group.Top + clefOffset) - 22 : StaffStepToY(group.Bottom + clefOffset) + 22;
    bool anyStem = false;
    ForEachBeat(group, [&](const cAccord& beat) {
        if (!HasHeads(beat) || beat.AllNotesWhole()) {
            return;
        }
        int x = BeatX(beat, cell, contentX);
        int y0 = StaffStepToY((up ? beat.LowestStaffPosition() : beat.HighestStaffPosition()) + clefOffset);
        int yEnd = stemEndY;
        // A downward stem runs along the left edge of the heads, at x - 6, and an upward one along
        // the right edge, at x. The shift of 4 applies to both ends, which puts the end 26 under
        // the lowest head.
        if (!up) {
            y0 += 4;
            yEnd += 4;
            x -= 6;
        } else if (cell.Track->Drum) {
            y0 -= 3;
        }
        Line(canvas, x, y0, x, yEnd);
        anyStem = true;
    });
    // Needs a second pass, because only after the first is it known whether any stem was drawn.
    // Rests inside the group receive the direction and end too, since a tuplet can begin on one.
    // In a group without stems, a beat with entries stores the row of its highest head instead.
    ForEachBeat(group, [&](cAccord& beat) {
        beat.StemDirection = group.Direction;
        if (anyStem) {
            beat.StemEndY = up ? stemEndY : stemEndY + 4;
        } else if (EntryCount(beat) > 0) {
            beat.StemEndY = StaffStepToY(beat.HighestStaffPosition() + clefOffset);
        }
    });
}

// Notes held past their beat get a stem of their own, pointing away from the group's stems.
void PaintHeldNotes(TCanvas& canvas, const cMesurePiste& cell, const TStemGroup& group, int contentX,
                    int clefOffset)
{
    const bool up = group.Direction == StemUp;
    ForEachBeat(group, [&](const cAccord& beat) {
        // The held note's stem starts at its own head, not at the group's limits: downward on the
        // left when the group points up, upward on the right otherwise.
        ForEachHeldEntry(beat, group.First == group.Last, [&](int e, const TShownDuration& shown) {
            const int x = BeatX(beat, cell, contentX) - 6;
            const int y = StaffStepToY(beat.Notation()->Entries[e].StaffStep + clefOffset);
            const int flags = FlagCount(shown.Code);
            canvas.Brush().SetStyle(bsClear);
            if (up) {
                Line(canvas, x, y + 4, x, y + 26);
                if (flags > 0) {
                    // Each further flag moves the character 3 pixels away from the head: one flag
                    // is written at y - 10, two at y - 7. The upward case mirrors this with y - 58
                    // and y - 61.
                    canvas.TextOut(x, y + 26 - 39 + 3 * flags, DownFlags[flags]);
                }
            } else {
                Line(canvas, x + 6, y + 1, x + 6, y - 23);
                if (flags > 0) {
                    canvas.TextOut(x + 6, y - 23 - 32 - 3 * flags, UpFlags[flags]);
                }
            }
            // PaintFlags fills its short beams with the brush, so the solid style has to be back
            // after each glyph.
            canvas.Brush().SetStyle(bsSolid);
        });
    });
}

// Each beat draws the beams that join it to the next one, as many as its own beam count. A beam is
// two rows thick with one blank row between beams, stacked from the stem's end towards the heads:
// for stems up, 21 and 20 rows above the highest head, then 18 and 17.
void PaintBeams(TCanvas& canvas, const cMesurePiste& cell, const TStemGroup& group, int contentX,
                int clefOffset)
{
    const bool up = group.Direction == StemUp;
    ForEachBeat(group, [&](const cAccord& beat) {
        if (!beat.Next) {
            return;
        }
        int x1 = BeatX(beat, cell, contentX);
        int x2 = BeatX(*beat.Next, cell, contentX) + 1;
        if (!up) {
            x1 -= 6;
            x2 -= 6;
        }
        for (int i = 1; i <= Beams(beat); ++i) {
            const int yb = up ? StaffStepToY(group.Top + clefOffset) - 21 + 3 * (i - 1)
                              : StaffStepToY(group.Bottom + clefOffset) + 26 - 3 * (i - 1);
            Line(canvas, x1, yb, x2, yb);
            Line(canvas, x1, up ? yb + 1 : yb - 1, x2, up ? yb + 1 : yb - 1);
        }
    });
}

// Flags of lone beats, and the short beams of beamed beats that are shorter than their neighbours.
void PaintFlags(TCanvas& canvas, const cMesurePiste& cell, const TStemGroup& group, int contentX,
                int clefOffset)
{
    const bool up = group.Direction == StemUp;
    const TColor colour = canvas.Pen().Color();
    ForEachBeat(group, [&](const cAccord& beat) {
        const int flags = FlagCount(beat.Duration);
        if (!HasHeads(beat) || flags == 0 || beat.AllNotesWhole()) {
            return;
        }
        int x = BeatX(beat, cell, contentX);
        // BeamSide 1 sends a short beam left towards the previous beat, any other value right.
        int xs = beat.BeamSide == 1 ? x - 6 : x + 6;
        if (!up) {
            x -= 6;
            xs -= 6;
        }
        // A beat without a beam to its successor gets flag characters, except when it closes its
        // group: the closing beat, which a lone beat is as well, gets them only with BeamSide 2
        // and short beams otherwise.
        const bool single = Beams(beat) == 0 && (&beat != group.Last || beat.BeamSide == 2);
        if (single) {
            const std::string flag = up ? UpFlags[flags] : DownFlags[flags];
            const int half = Rnd(canvas.TextHeight(flag) / 2.0);
            canvas.Brush().SetStyle(bsClear);
            if (up) {
                canvas.TextOut(x, StaffStepToY(group.Top + clefOffset) - 21 - 3 * flags - half, flag);
            } else {
                canvas.TextOut(x, StaffStepToY(group.Bottom + clefOffset) + 21 + 3 * flags - half, flag);
            }
            canvas.Brush().SetStyle(bsSolid);
            return;
        }
        canvas.Brush().SetColor(colour);
        // Counts from the first beam again rather than from the first missing one. The first
        // pieces fall on the rows PaintBeams has already filled, so a sixteenth closing a group
        // after an eighth shows one shared beam and one short one.
        for (int i = 1; i <= flags; ++i) {
            const int y1 = up ? StaffStepToY(group.Top + clefOffset) - 21 + 3 * (i - 1)
                              : StaffStepToY(group.Bottom + clefOffset) + 27 - 3 * (i - 1);
            RectangleBetween(canvas, x, y1, xs, up ? y1 + 2 : y1 - 2);
        }
    });
}

} // namespace

void PaintNotationRhythm(TBitmap& bitmap, const cMesurePiste& cell, int contentX)
{
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TColor colour = BarColour(cell, ParamEcran.ColRythm);
    const int clefOffset = cPartition::NotationOctave(*cell.Track);
    SetScreenFont(canvas, GlyphFont, 21, 0, colour);
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(bsSolid);

    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (beat->Status != btNotes || EntryCount(*beat) == 0) {
            continue;
        }
        // All four painters get the same group, so the stem ends, beams and flags are measured
        // from the same outermost heads.
        const TStemGroup group = MakeGroup(beat);
        PaintStems(canvas, cell, group, contentX, clefOffset);
        PaintHeldNotes(canvas, cell, group, contentX, clefOffset);
        PaintBeams(canvas, cell, group, contentX, clefOffset);
        PaintFlags(canvas, cell, group, contentX, clefOffset);
        // The loop's own step then leaves the group, so no beat is painted twice.
        beat = group.Last;
    }
}

int NotationInkBottom(const cMesurePiste& cell)
{
    // A head's ink, or the sign before it, reaches this far under its step's y; stems pointing down
    // end 26 under the group's lowest head, with their beams, flags 3 further each, and a tuplet's
    // number stands under them down to 37.
    constexpr int HeadDepth = 8;
    constexpr int StemDepth = 27;
    constexpr int TupletDepth = 37;
    const int clefOffset = cPartition::NotationOctave(*cell.Track);
    // Starts from the staff's own bottom, so the result is never above it even for a cell without
    // notes.
    int bottom = ParamEcran.NotationBottomY;
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (beat->Status != btNotes || EntryCount(*beat) == 0) {
            continue;
        }
        const TStemGroup group = MakeGroup(beat);
        const int lowest = StaffStepToY(group.Bottom + clefOffset);
        ForEachBeat(group, [&](const cAccord& member) {
            if (HasHeads(member)) {
                bottom =
                    std::max(bottom, StaffStepToY(member.LowestStaffPosition() + clefOffset) + HeadDepth);
            }
            // Repeats the distances used by the rhythm painters, so a change to the stem length or
            // flag spacing there has to be made here too. A sixteenth with its stem down reaches
            // 27 + 6 = 33 rows under the lowest head of its group; in a timed tuplet 37 is taken
            // instead.
            if (group.Direction == StemDown && HasHeads(member)) {
                bottom = std::max(bottom, lowest + (IsTimedTuplet(member.Tuplet)
                                                        ? TupletDepth
                                                        : StemDepth + 3 * FlagCount(member.Duration)));
            }
        });
        beat = group.Last;
    }
    return bottom;
}

// Paints one beat at a time, growing upwards from UnderTabY: the stem, the beams back to the
// previous beat, then this beat's short beams and its dot. Because beams run backwards, the
// previous beat's ScreenX must already be set. Whole notes draw nothing.
void PaintTabRhythm(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int x)
{
    const TParamEcran& p = ParamEcran;
    if (beat.Duration == dcWhole) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TColor colour = BarColour(cell, p.ColRythm);
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(bsSolid);
    const int e = p.EpCroches;
    const bool rest = beat.Status == btRest;
    int xs = x - 1;
    int xr = xs + 6;
    int yb = p.UnderTabY;

    // The stem starts under the highest played string, the lowest string when none above it plays.
    int top = yb - 7;
    // A half note keeps the short stem of 7 rows, which tells it from a quarter.
    if (beat.Duration != dcHalf) {
        const int n = std::clamp(cell.Track->StringCount, 1, MaxStrings);
        int string = n;
        // The last string is the default and need not be tested. Only normal and dead notes count,
        // so a beat of tied notes alone gets its stem from under the lowest string.
        for (int s = 1; s < n; ++s) {
            const cNote* note = beat.Strings[s];
            if (note && (note->Kind == nkNormal || note->Kind == nkDead)) {
                string = s;
                break;
            }
        }
        top = p.StringY(string) + 7;
    }
    if (!rest) {
        Line(canvas, xs, top, xs, yb + 1);
    }
    if (beat.Previous) {
        int y = yb;
        // A beam is EpCroches rows thick with one blank row above it. With a thickness of 2 and
        // UnderTabY at 200, the first rectangle goes from 199 to 201 and the second from 196 to
        // 198.
        for (int i = 0; i < Beams(*beat.Previous); ++i) {
            canvas.Rectangle(beat.Previous->ScreenX, y - e + 1, xs + 1, y + 1);
            y -= e + 1;
        }
    }
    if (beat.BeamSide == 1) {
        xs -= 6;
        xr -= 6;
    }
    // A rest within a beamed run still carries the beam from the beat before it, but gets no stem,
    // short beams or dot.
    if (rest) {
        return;
    }
    // Starts again at the lowest beam, so the pieces that match a full beam merge with it and only
    // the surplus stands out. Afterwards yb is the row where the next beam would go, and the dot
    // takes that place.
    for (int i = 0; i < FlagCount(beat.Duration); ++i) {
        canvas.Rectangle(xs + 1, yb - e + 1, xr, yb + 1);
        yb -= e + 1;
    }
    if (beat.Dotted) {
        // The 3 extra pixels mirror the dot around the stem at x - 1: it covers x + 3 and x + 4 on
        // the right, x - 6 and x - 5 on the left. Without them it would touch the stem.
        if (beat.BeamSide == 1) {
            xs -= 3;
            xr -= 3;
        }
        canvas.Rectangle(xs + 4, yb - e + 1, xr, yb + 1);
    }
}

namespace {

// The rest symbols around one y; the dot, when there is one, is given by its corners.
void PaintRestSymbol(TCanvas& canvas, TColor colour, int x, int y, int code, bool dotted, bool onStaff)
{
    const int s = onStaff ? 1 : 0; // the staff's rests are one pixel narrower on each side
    switch (code) {
    case dcWhole:
        // On the staff the whole rest hangs down from y and the half rest rises from it; under the
        // tablature the directions are reversed.
        RectangleBetween(canvas, x - 4 + s, y, x + 5 - s, onStaff ? y + 4 : y - 5);
        if (dotted) {
            RectangleBetween(canvas, x + 6 - s, onStaff ? y + 2 : y - 2, x + 8 - s, onStaff ? y + 4 : y);
        }
        return;
    case dcHalf:
        RectangleBetween(canvas, x - 4 + s, y + 1, x + 5 - s, onStaff ? y - 3 : y + 6);
        if (dotted) {
            RectangleBetween(canvas, x + 6 - s, onStaff ? y - 1 : y + 1, x + 8 - s, onStaff ? y - 3 : y + 3);
        }
        return;
    case dcQuarter: {
        static constexpr std::array<TPoint, 16> shape{{{0, -8},
                                                       {3, -5},
                                                       {3, -3},
                                                       {1, 0},
                                                       {1, 2},
                                                       {3, 5},
                                                       {0, 5},
                                                       {1, 9},
                                                       {-2, 6},
                                                       {-2, 4},
                                                       {-1, 3},
                                                       {2, 3},
                                                       {-1, 0},
                                                       {-1, -1},
                                                       {2, -4},
                                                       {1, -7}}};
        std::vector<TPoint> points;
        for (const TPoint& point : shape) {
            points.push_back(TPoint{x + point.X, y + point.Y});
        }
        canvas.Polygon(points);
        if (dotted) {
            canvas.Rectangle(x + 4, y + 8, x + 6, y + 10);
        }
        return;
    }
    default: {
        const int xr = x + 4;
        const int yr = y - 8;
        Line(canvas, xr, yr, xr - 5, yr + 17);
        // Each hook sits 4 rows lower and one column further left than the one before, which
        // follows the slant of the long stroke. A sixteenth rest has its hooks at y - 8 and y - 4.
        for (int l = 0; l < FlagCount(code); ++l) {
            const int yl = yr + 4 * l;
            Line(canvas, xr - l, yl, xr - l - 6, yl + 2);
            for (int row = 0; row < 3; ++row) {
                canvas.SetPixels(xr - l - 4, yl + row, colour);
                canvas.SetPixels(xr - l - 3, yl + row, colour);
            }
            canvas.SetPixels(xr - l - 5, yl + 1, colour);
        }
        if (dotted) {
            canvas.Rectangle(xr - 1, yr + 16, xr + 1, yr + 18);
        }
        return;
    }
    }
}

} // namespace

void PaintRest(TBitmap& bitmap, int x, int y, TColor colour, bool dotted, int durationCode)
{
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(bsSolid);
    // A code outside the known range is drawn as the nearest known rest instead of reaching the
    // symbol painter as it is.
    const int code = std::clamp<int>(durationCode, dcWhole, dcSixtyFourth);
    PaintRestSymbol(canvas, colour, x - 1, y, code, dotted, false);
    // The staff's copy ignores y and stands at a fixed height in the staff.
    if (Affichage->ShowNotation) {
        PaintRestSymbol(canvas, colour, x - 1, ParamEcran.NotationTopY + 14, code, dotted, true);
    }
}

void PaintTie(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, const TScorePosition& previous,
              int y)
{
    // A tie without a note to come from draws nothing.
    if (!previous.Beat || !previous.Note) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TColor colour = BarColour(cell, ParamEcran.ColRythm);
    const cNote& note = *previous.Note;
    std::string text = note.Kind == nkDead ? "X" : std::to_string(note.Fret);
    if (note.Ghost) {
        text = "(" + text + ")";
    }
    // The text is only measured, so its style has to match the way the fret was written: bold, or
    // plain for a ghost note. The arc starts at half that width past the previous beat, so a text
    // 14 pixels wide starts it 7 pixels in.
    canvas.Font().SetStyle(note.Ghost ? 0 : TFontStyles{fsBold});
    const int w = canvas.TextWidth(text);
    PixelArc(canvas, colour, previous.Beat->ScreenX + Rnd(w / 2.0), beat.ScreenX - 1,
             {y + 5, y + 6, y + 7, y + 8});

    if (!Affichage->ShowNotation) {
        return;
    }
    // A tie from a tied note continues the arc from the note that was played.
    const TScorePosition played = note.Kind == nkTied ? cPartition::FindPrevPlayedNote(previous) : previous;
    // The arc on the tablature is already drawn at this point; only the one on the staff is
    // dropped when no played note is found.
    if (!played.Beat || !played.Note || !played.Beat->Notation()) {
        return;
    }
    const int clefOffset = cPartition::NotationOctave(*cell.Track);
    // Together with the offsets below, this puts the arc 3 to 6 rows above the played head's step.
    const int y0 = StaffStepToY(played.Beat->StaffPositionOfString(played.Note->String) + clefOffset) + 2;
    PixelArc(canvas, colour, played.Beat->ScreenX + 1, beat.ScreenX - 2, {y0 - 5, y0 - 6, y0 - 7, y0 - 8});
}

// Numbers the beats through place and reports each completed group through close. A group is
// complete once it has enough beats and their ticks add up to a plain value: three beats of 320 in
// a tuplet of 3 pass 640, which is not plain, and close at 960 with a count of 3. The cell must
// have at least one beat, and place may be called twice for a beat, the later number being the
// valid one.
void GroupTupletBeats(const cMesurePiste& cell, const std::function<void(cAccord&, int)>& place,
                      const std::function<void(cAccord&, int, bool)>& close)
{
    static constexpr std::array<double, 7> plainValues{60, 120, 240, 480, 960, 1920, 3840};
    cAccord* first = cell.FirstBeat;
    int n = 1;
    double sum = first->Ticks;
    // The 4 and 8 some files hold time the plain value: their beats group as plain ones.
    const auto timed = [](const cAccord& beat) {
        return IsTimedTuplet(beat.Tuplet) ? beat.Tuplet : int{tuNone};
    };
    int tuplet = timed(*first);
    place(*first, 1);
    for (cAccord* beat = first->Next; beat; beat = beat->Next) {
        ++n;
        place(*beat, n);
        sum += beat->Ticks;
        // A beat of another tuplet kind starts a new group at 1. The beats before it are left
        // without a call to close, so they get no bracket.
        if (timed(*beat) != tuplet) {
            place(*beat, 1);
            n = 1;
            sum = beat->Ticks;
            tuplet = timed(*beat);
            continue;
        }
        // Fractional ticks, such as sevenths of 960, may miss the plain value by a trace when
        // added up; rounding to four decimals lets the exact comparison work.
        const double rounded = std::nearbyint(sum * 10000) / 10000;
        // The count keeps a group open when a plain value comes too early: six beats of 160 in a
        // tuplet of 6 reach 480 after three beats but close only at 960.
        if (n >= tuplet && std::find(plainValues.begin(), plainValues.end(), rounded) != plainValues.end()) {
            cAccord* member = beat;
            // Walks backwards from the closing beat over exactly the n beats counted.
            for (int i = 0; i < n && member; ++i, member = member->Previous) {
                close(*member, n, tuplet != tuNone);
            }
            n = 0;
            sum = 0;
        }
    }
}

namespace {

struct TTupletLabel
{
    std::string Text;
    int Width;
};

// The line is drawn first and the label over it: with a solid brush the label's background cuts
// the gap in which the number stands. yTop is the row of the long line and may lie below the feet,
// in which case the bracket opens upwards.
void PaintBracket(TCanvas& canvas, int x1, int x2, int yTop, int yFoot, int yEnd, const TTupletLabel& label,
                  int labelX, int labelY)
{
    canvas.Polyline({TPoint{x1, yFoot}, TPoint{x1, yTop}, TPoint{x2, yTop}, TPoint{x2, yEnd}});
    canvas.TextOut(labelX - Rnd(label.Width / 2.0) - 2, labelY, label.Text);
}

// The screen's own grouping fields of each beat.
void GroupTuplets(const cMesurePiste& cell)
{
    // Every beat gets an index, but size and bracket are written only for closed groups.
    // PaintTupletMarks therefore clears the bracket mark beforehand, or an earlier painting's mark
    // would survive.
    GroupTupletBeats(
        cell, [](cAccord& beat, int index) { beat.TupletIndex = static_cast<int16_t>(index); },
        [](cAccord& member, int count, bool bracketed) {
            member.TupletSize = static_cast<int16_t>(count);
            member.TupletBracket = bracketed;
        });
}

} // namespace

void PaintTupletMarks(TBitmap& bitmap, const cMesurePiste& cell)
{
    const TParamEcran& p = ParamEcran;
    bool any = false;
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        beat->TupletBracket = 0;
        any = any || IsTimedTuplet(beat->Tuplet);
    }
    if (!any) {
        return;
    }
    GroupTuplets(cell);

    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TColor colour = BarColour(cell, p.ColRythm);
    SetScreenFont(canvas, "Small Fonts", 6, 0, colour);
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(p.ColBackG);
    const bool notation = Affichage->ShowNotation;

    canvas.Brush().SetStyle(bsClear);
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        // Beats of an unfinished group show their number one by one, and bracketed ones wait for
        // the second loop. An empty beat shows its number only under the cursor.
        if (!IsTimedTuplet(beat->Tuplet) || beat->TupletBracket ||
            (beat->Status == btEmpty && beat != CurrentScore->CursorBeat)) {
            continue;
        }
        const std::string number = std::to_string(beat->Tuplet);
        const int left = beat->ScreenX - Rnd(canvas.TextWidth(number) / 2.0) - 1;
        canvas.TextOut(left, p.UnderTabY + 1, number);
        if (notation && beat->Status == btNotes) {
            // Reads what PaintStems stored: the number goes above an upward stem, or below a
            // downward one and 6 pixels left, where that stem runs.
            if (beat->StemDirection == StemUp) {
                canvas.TextOut(left, beat->StemEndY - 10, number);
            } else {
                canvas.TextOut(left - 6, beat->StemEndY, number);
            }
        }
    }

    // PaintBracket relies on this: the label's blanks have to cover the line with the background
    // colour set above.
    canvas.Brush().SetStyle(bsSolid);
    for (const cAccord* first = cell.FirstBeat; first; first = first->Next) {
        // Each group is drawn once, from its first beat.
        if (!first->TupletBracket || first->TupletIndex != 1) {
            continue;
        }
        const cAccord* last = first;
        // Stops at the beat whose index equals the group size, or at the end of the cell.
        while (last->Next && last->TupletIndex < last->TupletSize) {
            last = last->Next;
        }
        const int x1 = first->ScreenX;
        const int x2 = last->ScreenX;
        const int mid = Rnd((x1 + x2) / 2.0);
        const std::string text = std::string(" ").append(std::to_string(first->Tuplet)).append(" ");
        const TTupletLabel label{text, canvas.TextWidth(text)};
        const int u = p.UnderTabY;
        PaintBracket(canvas, x1 - 1, x2 - 1, u + 6, u + 3, u + 2, label, mid, u + 1);
        if (!notation) {
            continue;
        }
        // When the group opens with a rest, the stem data of the beat after it decides where the
        // staff's bracket goes.
        const cAccord* leader = first->Status == btRest && first->Next ? first->Next : first;
        const int o = leader->StemEndY;
        // Above upward stems the line is at the top with its feet pointing down; below downward
        // stems it is reversed and moved 6 pixels left with the stems.
        if (leader->StemDirection == StemUp) {
            PaintBracket(canvas, x1, x2, o - 6, o - 3, o - 2, label, mid, o - 10);
        } else {
            PaintBracket(canvas, x1 - 6, x2 - 6, o + 5, o + 2, o + 1, label, mid - 6, o + 1);
        }
    }
}
