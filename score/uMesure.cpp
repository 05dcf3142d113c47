/*
 * Keeps a bar's shared values and passes whole-bar work down to its cells, which hang from
 * FirstCell and are chained by NextInBar. The copy methods nest, each calling the narrower one
 * before adding its own fields. The static cell operations work on one cell and end by bringing
 * its completeness up to date or rely on ClearCell and the cell to do their part. The rest settles
 * how far beat texts widen a bar and numbers alternate endings by walking back through the bars.
 */
#include "score/uMesure.h"

#include "score/Variables.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <algorithm>

const TBarTextRow* TBarTextRoom::Row(const cPiste* track) const
{
    for (const TBarTextRow& row : Rows) {
        if (row.Track == track) {
            return &row;
        }
    }
    return nullptr;
}

void TBarTextRoom::Settle(double compact)
{
    Compact = compact;
    Full = compact;
    for (TBarTextRow& row : Rows) {
        // Runs can only be turned off here, never back on. With compact 1.2, a row needing 1.1
        // stops running on, while one needing 1.5 still does and raises Full to 1.5.
        row.Runs = row.Runs && row.InsideFactor > compact;
        if (row.Runs) {
            Full = std::max(Full, row.InsideFactor);
        }
    }
}

void cMarker::CopyFrom(const cMarker& source)
{
    Name = source.Name;
    Colour = source.Colour;
}

void cMesure::ComputeLength()
{
    // A denominator of 0 can only come from a damaged file; such a bar holds nothing rather than
    // an infinite length.
    Length = Denominator ? static_cast<double>(Numerator) / Denominator * 4 * TicksPerQuarter : 0;
}

void cMesure::CopyMetreAndKey(const cMesure& source)
{
    Numerator = source.Numerator;
    Denominator = source.Denominator;
    Key = source.Key;
    KeyMode = source.KeyMode;
    DoubleBar = source.DoubleBar;
    // Length follows the metre it was computed from, so the copy needs no ComputeLength.
    Length = source.Length;
}

void cMesure::CopyHeader(const cMesure& source)
{
    CopyMetreAndKey(source);
    RepeatStart = source.RepeatStart;
    RepeatEnd = source.RepeatEnd;
    AlternateEnding = source.AlternateEnding;
}

void cMesure::CopyValues(const cMesure& source)
{
    CopyHeader(source);
    LayoutX = source.LayoutX;
    LayoutY = source.LayoutY;
    ContentWidth = source.ContentWidth;
    HeaderWidth = source.HeaderWidth;
    LineStartWidth = source.LineStartWidth;
    LeadingRoom = source.LeadingRoom;
    Stretch = source.Stretch;
    Changed = source.Changed;
    LineNumber = source.LineNumber;
    PrintContentWidth = source.PrintContentWidth;
    PrintHeadWidth = source.PrintHeadWidth;
    PrintTailWidth = source.PrintTailWidth;
}

void cMesure::UpdateCompleteness()
{
    for (cMesurePiste* c = FirstCell; c; c = c->NextInBar) {
        c->UpdateCompleteness();
    }
}

void cMesure::ClearCells()
{
    for (cMesurePiste* c = FirstCell; c; c = c->NextInBar) {
        ClearCell(c);
    }
}

void cMesure::ResetCells()
{
    for (cMesurePiste* c = FirstCell; c; c = c->NextInBar) {
        ResetCell(c);
    }
}

void cMesure::ClearCell(cMesurePiste* cell)
{
    if (!cell) {
        return;
    }
    cell->DeleteAllBeats();
    cell->UpdateCompleteness();
}

uint8_t cMesure::ResetCell(cMesurePiste* cell)
{
    ClearCell(cell);
    // ClearCell accepts null, but from here on the cell must exist.
    cAccord* beat = cell->InsertBeatBefore(nullptr);
    cell->ResetBeat(beat, cell->Track->StringCount);
    // Needed again, as ClearCell's update saw the cell without its new beat.
    return cell->UpdateCompleteness();
}

void cMesure::CopyCell(const cMesurePiste& source, cMesurePiste& target)
{
    // The target is emptied before the source is read, so the two must be different cells.
    ClearCell(&target);
    target.AppendCopiesOf(source);
}

bool cMesure::operator==(const cMesure& other) const
{
    const bool sameMarker = Marker ? (other.Marker && Marker->Name == other.Marker->Name &&
                                      Marker->Colour == other.Marker->Colour)
                                   : !other.Marker;
    return sameMarker && Numerator == other.Numerator && Denominator == other.Denominator &&
           RepeatStart == other.RepeatStart && RepeatEnd == other.RepeatEnd &&
           AlternateEnding == other.AlternateEnding && Key == other.Key && KeyMode == other.KeyMode &&
           DoubleBar == other.DoubleBar && Length == other.Length;
}

// After a repeat start and a bar with ending 1 that closes the repeat, the next bar gets 2: the
// closing bar is where the walk starts, so its RepeatEnd does not stop it.
int GetNextAlternateEndingNumber(const cMesure* bar)
{
    const cMesure* start = bar ? bar->Previous : CurrentScore->LastBar();
    for (const cMesure* m = start; m; m = m->Previous) {
        // A repeat closed before the bar before this one ends that repeat's endings.
        if (m->RepeatEnd > 0 && m != start) {
            return 1;
        }
        // An ending on a bar that also opens a repeat is not counted; the test below then returns
        // 1.
        if (m->AlternateEnding > 0 && !m->RepeatStart) {
            return m->AlternateEnding + 1;
        }
        if (m->RepeatStart) {
            return 1;
        }
    }
    return 1;
}
