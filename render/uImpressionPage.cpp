#include "render/uImpressionPage.h"

#include "platform/ui/Graphics.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "render/uImpressionCellule.h"
#include "render/uImpressionEtiquettes.h"
#include "render/uImpressionNotes.h"
#include "render/uImpressionPortee.h"
#include "render/uImpressionRythme.h"
#include "render/uTextRuns.h"
#include "score/Variables.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

bool IsPrinted(const cPiste& track)
{
    if (Affichage->MultitrackView)
        return track.ShownInMultitrack != 0;
    return CurrentScore->CursorCell && &track == CurrentScore->CursorCell->Track;
}

// A printed system's bars, for the beat texts that run on over them: what stands at the texts' height
// is a text or a chord diagram of a later beat (a chord's name stands under the texts), and by their
// bar lines an alternate ending by its bar's start line, whose bracket rises over the texts of its own
// bar, and a repeat count before its bar's end line where it stands as high as a text. A system's bars
// carry no numbers but its first.
class TPrintTextRuns
{
public:
    const TBarTextRoom& Room(const cMesure& bar) const { return bar.PrintTextRoom; }
    static double Content(const cMesure& bar, double factor)
    {
        return bar.PrintTextRoom.RunsOn() ? bar.PrintTextRoom.Base * factor : bar.PrintContentWidth;
    }
    double Lead(const cMesure& bar) const { return ParamImp.BarLeftPad_Prt + bar.PrintHeadWidth; }
    double Trail(const cMesure& bar) const { return ParamImp.BarRightPad_Prt + bar.PrintTailWidth; }
    bool EndingAt(const cMesure& bar) const { return bar.AlternateEnding > 0; }
    double EndLineLimit(const cMesure& bar, bool) const
    {
        if (bar.RepeatEnd <= 1 || !CountsMeetTexts())
            return NoLimit;
        const TLayoutMeasuring measuring;
        SelectPrintFont(*PrintCanvas, "FontRenv_Prt", ParamImp.FontRenv_Prt);
        return -PrintCanvas->TextWidth(RepeatCountText(bar)) / static_cast<double>(ParamImp.Scale);
    }

private:
    // Measured once, when a text first runs on over a repeat's end.
    bool CountsMeetTexts() const
    {
        if (!counts) {
            const TLayoutMeasuring measuring;
            const TZoneImpression& p = ParamImp;
            TCanvas& canvas = *PrintCanvas;
            const double scale = p.Scale;
            SelectPrintFont(canvas, "FontTxt_Prt", p.FontTxt_Prt);
            const double textHeight = canvas.TextHeight("C") / scale;
            SelectPrintFont(canvas, "FontRenv_Prt", p.FontRenv_Prt);
            const double countHeight = canvas.TextHeight("2x") / scale;
            // A text stands at its raise, or higher over its beat's chord mark; the count stands under
            // it unless their cells share some row there.
            counts = p.TextRaise_Prt + p.EspTexte_Prt / 3.0 - p.RepeatCountRaise_Prt <
                     (textHeight + countHeight) / 2;
        }
        return *counts;
    }

    mutable std::optional<bool> counts;
};

cMesurePiste* PrintedFrom(cMesurePiste* cell)
{
    while (cell && !IsPrinted(*cell->Track))
        cell = cell->NextInBar;
    return cell;
}

template <class TVisit> void ForEachPrintedBeat(const cMesure& bar, TVisit visit)
{
    for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell))
        for (int n = 1; n <= cell->BeatCount; ++n)
            visit(*cell->Beats[static_cast<std::size_t>(n)]);
}

void ScaleContent(cMesure& bar, double factor)
{
    ForEachPrintedBeat(bar, [&](cAccord& beat) { PrintValuesOf(beat).PrintX *= factor; });
    bar.PrintContentWidth *= factor;
}

// The blank between a key signature's last sign and the first chord's signs, in print units.
constexpr double SignatureClearance_Prt = 1;

double FixedWidth(const cMesure& bar)
{
    return ParamImp.BarLeftPad_Prt + ParamImp.BarRightPad_Prt + bar.PrintHeadWidth + bar.PrintTailWidth;
}

// How far below a band's first string line its staff ends: the notation staff's bottom line when
// it is shown, else the last string line.
double StaffDepth(const cPiste& track)
{
    if (Affichage->ShowNotation)
        return ParamImp.NotationTop_Prt + 4 * ParamImp.NotationLineGap_Prt;
    return (track.StringCount - 1) * ParamImp.StringGap_Prt;
}

double TrackBottom(const cMesurePiste& cell)
{
    return ParamImp.PenY + StaffDepth(*cell.Track);
}

// The lines, repeats, ending, signatures and staff of one printed cell of bar j, whose drawing
// starts at x; returns where the bar ends. The bar number stands over the first cell drawn, so
// that every page's part of a system split between pages has it, by the left margin: over the
// tuning letters when they indent the score's first system.
double DrawBarFrame(cMesurePiste& cell, int j, int lastOfSystem, double x, bool firstDrawn)
{
    cMesure& bar = *cell.Bar;
    const int barCount = CurrentScore->BarCount;
    if (j == 1 && ParamImp.AffTriplet_Prt && !cell.Track->Drum)
        DrawPrintTuning(cell, x);
    if (j == SystemFirstBar && ParamImp.AffNum_Prt && firstDrawn)
        DrawPrintBarNumber(j, 0);

    const double y = ParamImp.PenY;
    if (bar.RepeatStart)
        DrawPrintRepeatSign(cell, beStart, y, x);
    else if (j == 1)
        DrawPrintFinalBar(cell, beStart, y, x);
    else if (j == SystemFirstBar)
        DrawPrintBarLine(cell, bwThin, bsRightOfX, false, y, x);
    if (bar.AlternateEnding > 0)
        DrawPrintAlternateEnding(cell, j, bar.AlternateEnding, y, x);
    const cMesure* previous = bar.Previous;
    const bool timeSignature = j == 1 || !previous || previous->Numerator != bar.Numerator ||
                               previous->Denominator != bar.Denominator;
    if (timeSignature)
        DrawPrintTimeSignature(cell, j, bar.Numerator, bar.Denominator, y, x);
    DrawPrintClefAndKey(cell, y, x);

    const double contentStart = x + ParamImp.BarLeftPad_Prt + bar.PrintHeadWidth;
    for (int n = 1; n <= cell.BeatCount; ++n)
        PrintValuesOf(*cell.Beats[static_cast<std::size_t>(n)]).PrintX += contentStart;
    if (firstDrawn)
        bar.PrintContentWidth += contentStart;
    const double xe = bar.PrintContentWidth + ParamImp.BarRightPad_Prt + bar.PrintTailWidth;

    const cMesure* next = bar.Next;
    if (bar.RepeatEnd >= 1) {
        DrawPrintRepeatSign(cell, beEnd, y, xe);
    } else if (j == barCount) {
        DrawPrintFinalBar(cell, beEnd, y, xe);
    } else if (j == lastOfSystem) {
        DrawPrintBarLine(cell, bwThin, bsLeftOfX, false, y, xe);
    } else if (!(next && next->RepeatStart)) {
        const bool keyChange = Affichage->ShowNotation && cell.NextInTrack && next && next->Key != bar.Key;
        DrawPrintBarLine(cell, bwThin, bsLeftOfX, bar.DoubleBar || keyChange, y, xe);
    }
    // The string lines inside the staff break off behind the time signature's digits, a blank column
    // each side, which they would cross.
    if (timeSignature) {
        const TRect digits = PrintTimeSignatureBox(cell, x);
        DrawPrintStaffLines(cell, y, x, xe, digits.Left - 1, digits.Right);
    } else {
        DrawPrintStaffLines(cell, y, x, xe);
    }
    return xe;
}

// Room between the notation staff's lowest ink and the lyrics under it, in print units.
constexpr double LyricsUnderNotation = 1.3;

// The lyric lines of each track of a system stand on one line across its bars, under the lowest
// the track's notation staff reaches in any of them, so that no stem or beam crosses them.
void PlaceSystemLyrics(int a, int i)
{
    for (cPiste* track = CurrentScore->FirstTrack; track; track = track->Next)
        track->PrintLyricsTop = 0;
    if (!Affichage->ShowNotation)
        return;
    for (int j = a; j <= i; ++j)
        for (cMesurePiste* cell = FirstPrintedCell(*CurrentScore->Bars[static_cast<std::size_t>(j)]); cell;
             cell = NextPrintedCell(*cell))
            cell->Track->PrintLyricsTop =
                std::max(cell->Track->PrintLyricsTop, PrintNotationBottom(*cell) + LyricsUnderNotation);
}

// A system's first string line stands at least this far under the last lyric line of the system
// before it, in print units, besides what it prints above its staff.
constexpr double LyricsClearance = 1;

// How far what a system prints reaches above a band's first string line (the effect row at least;
// texts, chord names and diagrams, an ending) and below it (its staff with the stems hanging from it,
// its rhythm row and the tuplet numbers under it, its lyrics), in print units.
struct TBandReach
{
    double Above = 0;
    double Below = 0;
};

// The reach of each band of the system from bar a, fitted but not drawn: SystemFirstBar stays the
// last drawn system's, which the painters look back at.
std::vector<TBandReach> SystemReach(int a, std::size_t bandCount)
{
    const TZoneImpression& p = ParamImp;
    const int drawnFirstBar = SystemFirstBar;
    const int last = DrawPrintSystem(a, false);
    SystemFirstBar = drawnFirstBar;
    const TLayoutMeasuring measuring;
    std::vector<TBandReach> reaches(bandCount, TBandReach{p.BandHeadroom_Prt, 0});
    for (int j = a; j <= last; ++j) {
        for (std::size_t band = 0; band < bandCount; ++band) {
            cMesurePiste& cell = *PrintedCellAt(j, band);
            reaches[band].Above = std::max(reaches[band].Above, PrintHeadroom(cell));
            // The staff and the stems under it count too: a system with no lyrics would otherwise
            // let the next one's diagrams and ending rise into its rhythm row.
            const double staff =
                Affichage->ShowNotation ? PrintNotationBottom(cell) : StaffDepth(*cell.Track);
            reaches[band].Below = std::max({reaches[band].Below, staff, PrintRhythmBottom(cell),
                                            PrintTupletsBottom(cell), PrintLyricsBottom(cell)});
        }
    }
    return reaches;
}

void DrawSystem(int a, int i, TBandRange bands, double indent)
{
    const double y0 = ParamImp.PenY;
    double x = indent;
    double lowest = 0;
    const auto drawn = [&](int band) { return band >= bands.First && band < bands.End; };
    for (int j = a; j <= i; ++j) {
        cMesure& bar = *CurrentScore->Bars[static_cast<std::size_t>(j)];
        ParamImp.CurrentBar = j;
        double xe = x;
        bool firstDrawn = true;
        int band = 0;
        for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell), ++band) {
            if (!drawn(band))
                continue;
            xe = DrawBarFrame(*cell, j, i, x, firstDrawn);
            firstDrawn = false;
            lowest = std::max(lowest, TrackBottom(*cell));
            ParamImp.PenY += cell->Track->PrintHeight;
        }
        x = xe;
        ParamImp.PenY = y0;
    }

    if (Affichage->MultitrackView) {
        TCanvas& canvas = *PrintCanvas;
        // Just left of the staves, measured from the page edge, or of the tuning letters that the
        // score's first system starts them after: the letters belong to the system.
        const int left = PrintLength(ParamImp.MargeGaucheLignes - 4 * ParamImp.ThinBarLine_Prt);
        const int width = std::max(1, PrintLength(2 * ParamImp.ThinBarLine_Prt));
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clBlack);
        canvas.FillRect(TRect{left, PrintRow(y0), left + width, PrintRow(lowest) + 1});
    }

    for (int j = a; j <= i; ++j) {
        ParamImp.PenY = y0;
        int band = 0;
        for (cMesurePiste* cell = FirstPrintedCell(*CurrentScore->Bars[static_cast<std::size_t>(j)]); cell;
             cell = NextPrintedCell(*cell), ++band) {
            if (!drawn(band))
                continue;
            DrawPrintCell(*cell, j);
            ParamImp.PenY += cell->Track->PrintHeight;
        }
    }
    ParamImp.PenY = y0;
}

// The score's first system starts its staves after the tuning letters, which so stay inside the
// left margin.
double TuningIndent()
{
    double indent = 0;
    for (const cMesurePiste* cell = FirstPrintedCell(*CurrentScore->Bars[1]); cell;
         cell = NextPrintedCell(*cell))
        indent = std::max(indent, PrintTuningReach(*cell));
    return indent;
}

bool HasCapo()
{
    const cMesurePiste* cursor = CurrentScore->CursorCell;
    return cursor && cursor->Track->Capo != 0;
}

} // namespace

cMesurePiste* PrintedCellAt(int barNumber, std::size_t band)
{
    cMesurePiste* cell = FirstPrintedCell(*CurrentScore->Bars[static_cast<std::size_t>(barNumber)]);
    for (; band > 0 && cell; --band)
        cell = NextPrintedCell(*cell);
    return cell;
}

cMesurePiste* FirstPrintedCell(const cMesure& bar)
{
    return PrintedFrom(bar.FirstCell);
}

cMesurePiste* NextPrintedCell(const cMesurePiste& cell)
{
    if (!Affichage->MultitrackView)
        return nullptr;
    return PrintedFrom(cell.NextInBar);
}

void LayoutPrintBar(cMesure& bar, bool lineStart)
{
    const double p = Affichage->MultitrackView ? 2 : ParamImp.CoefPImp;
    bar.PrintContentWidth = 0;
    double longest = 0;
    ForEachPrintedBeat(bar, [&](cAccord& beat) { longest = std::max(longest, beat.Ticks); });

    for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell)) {
        double x = 0;
        for (int n = 1; n <= cell->BeatCount; ++n) {
            cAccord& beat = *cell->Beats[static_cast<std::size_t>(n)];
            PrintValuesOf(beat).PrintX = x;
            if (beat.Ticks > 0)
                x += ParamImp.SpacingUnit_Prt * std::pow(p, std::log2(beat.Ticks / longest));
        }
        bar.PrintContentWidth = std::max(bar.PrintContentWidth, x);
    }

    // The shortest beats get room for their symbols: the whole bar widens until every beat has its
    // least space.
    double widen = 1;
    for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell))
        for (int n = 1; n <= cell->BeatCount; ++n) {
            cAccord& beat = *cell->Beats[static_cast<std::size_t>(n)];
            const double end = n < cell->BeatCount ? PrintValuesOf(*beat.Next).PrintX : bar.PrintContentWidth;
            const double gap = end - PrintValuesOf(beat).PrintX;
            const auto index = static_cast<std::size_t>(std::max(0, Rnd(beat.Ticks / 5)));
            if (gap > 0 && index < ParamImp.MinBeatWidth_Prt.size())
                widen = std::max(widen, ParamImp.MinBeatWidth_Prt[index] / gap);
        }
    if (widen > 1)
        ScaleContent(bar, widen);
    // Then the texts of the beats get their room, so that none is printed over another; until the bar
    // is placed on its system it ends its texts inside it.
    {
        const TLayoutMeasuring measuring;
        PrintLabelSpacing(bar);
    }
    TBarTextRoom& room = bar.PrintTextRoom;
    room.Base = bar.PrintContentWidth;
    room.Factor = room.Full;
    if (room.Full > 1)
        ScaleContent(bar, room.Full);

    bar.PrintLyricScale = 1;
    bar.PrintHeadWidth = 0;
    bar.PrintTailWidth = 0;
    if (bar.RepeatStart)
        bar.PrintHeadWidth = ParamImp.RepeatStartIndent_Prt;
    else if (!bar.Previous)
        bar.PrintHeadWidth = ParamImp.FirstBarIndent_Prt;
    bar.PrintHeadWidth += bar.FirstCell->SignatureWidthPrint(
        PrintTimeSignatureWidth(bar.Numerator, bar.Denominator), lineStart);
    // The header holds one column of the first chord's signs; a close chord's further columns
    // widen it, or they would run into the key signature. Where the signature's signs reach further
    // than the header allows for (a system opening on six sharps), the header widens until the
    // first chord's signs stand clear of its last one.
    if (Affichage->ShowNotation) {
        double further = 0;
        for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell))
            if (cell->FirstBeat) {
                cPartition::ComputeFirstBeatStaffPositions(*cell);
                const double columns = PrintFurtherSignColumnsWidth(*cell->FirstBeat);
                further = std::max(further, columns);
                const double signsStart = ParamImp.BarLeftPad_Prt + bar.PrintHeadWidth - columns -
                                          PrintHeadsAndSignsReach(*cell->FirstBeat);
                const double keyEnd = PrintClefAndKeyEnd(*cell, lineStart);
                if (keyEnd > 0)
                    further = std::max(further, keyEnd + SignatureClearance_Prt - signsStart);
            }
        bar.PrintHeadWidth += further;
    }
    if (bar.RepeatEnd > 0)
        bar.PrintTailWidth = ParamImp.RepeatEndTrail_Prt;
    else if (!bar.Next)
        bar.PrintTailWidth = ParamImp.LastBarTrail_Prt;
}

int DrawPrintSystem(int firstBar, bool draw, TBandRange bands)
{
    const int a = firstBar;
    const int barCount = CurrentScore->BarCount;
    const double indent = a == 1 ? TuningIndent() : 0;
    const double lineWidth =
        PrintPaperWidth() - ParamImp.MargeGaucheLignes - ParamImp.MargeDroiteLignes - indent;
    const int forced = ParamImp.ForcerNbMesuresParLigne;
    const auto barAt = [](int n) -> cMesure& { return *CurrentScore->Bars[static_cast<std::size_t>(n)]; };

    // A bar's last beat texts may run on over the bars after it in the system: once a bar follows one
    // that asks for it, the system's content is summed anew with the width each bar takes there.
    const TPrintTextRuns runs;
    bool running = false;
    LayoutPrintBar(barAt(a), true);
    double content = barAt(a).PrintContentWidth;
    double fixed = FixedWidth(barAt(a));
    int i = a;
    // A forced count is checked before the next bar is taken: checked after, one bar a system would
    // take two.
    const auto widthOn = [&](int last, double before) {
        return running ? LineContent(runs, barAt(a), barAt(last)) : before + barAt(last).PrintContentWidth;
    };
    if (forced > 0) {
        while (i - a + 1 < forced && i < barCount) {
            ++i;
            LayoutPrintBar(barAt(i));
            running = running || barAt(i - 1).PrintTextRoom.RunsOn();
            content = widthOn(i, content);
            fixed += FixedWidth(barAt(i));
        }
    } else {
        // The system takes the most bars that fit. A bar that overflows it may still narrow the one
        // before it, whose texts run on over it, enough for a later one to fit: bars are tried as long
        // as those up to them would fit at their least widths.
        int tried = a;
        double triedContent = content;
        double triedFixed = fixed;
        double least = TPrintTextRuns::Content(barAt(a), barAt(a).PrintTextRoom.Compact);
        while (tried < barCount && least + triedFixed <= lineWidth) {
            ++tried;
            LayoutPrintBar(barAt(tried));
            running = running || barAt(tried - 1).PrintTextRoom.RunsOn();
            triedContent = widthOn(tried, triedContent);
            triedFixed += FixedWidth(barAt(tried));
            least += TPrintTextRuns::Content(barAt(tried), barAt(tried).PrintTextRoom.Compact);
            if (triedContent + triedFixed <= lineWidth) {
                i = tried;
                content = triedContent;
                fixed = triedFixed;
            } else if (!running && !barAt(tried).PrintTextRoom.RunsOn()) {
                // No bar of the system can narrow for the bars after it.
                break;
            }
        }
    }
    // The room a text finds over the next bars holds on a system stretched to the line, not on one
    // squeezed into it (a forced count of bars too wide for it): there every text ends inside its bar.
    if (running && content + fixed > lineWidth) {
        running = false;
        content = 0;
        for (int j = a; j <= i; ++j)
            content += barAt(j).PrintContentWidth;
    }

    // A score's last system keeps its natural spacing rather than stretch far; every other system
    // fills the line, compressed when its bars overflow. Fixed widths never scale; when they alone
    // overflow a forced system its beats stay at their bars' starts rather than run backwards.
    const bool natural = i == barCount && lineWidth / (content + fixed) > 4.0 / 3.0;
    if (running) {
        // The texts of a stretched system run on further, and their bars narrow.
        const double textStretch =
            natural ? 1 : SettledStretch(runs, barAt(a), barAt(i), lineWidth - fixed, content);
        content = 0;
        for (int j = a; j <= i; ++j) {
            TBarTextRoom& room = barAt(j).PrintTextRoom;
            const double factor = LineFactor(runs, barAt(j), barAt(i), textStretch);
            ScaleContent(barAt(j), factor / room.Factor);
            room.Factor = factor;
            content += barAt(j).PrintContentWidth;
        }
    }
    if (!natural) {
        const double factor = content == 0 ? 1 : std::max(0.0, (lineWidth - fixed) / content);
        for (int j = a; j <= i; ++j)
            ScaleContent(barAt(j), factor);
    }
    // A bar is widened for its lyrics at their least size only: the size they take is chosen once
    // the system has placed its beats, full when that leaves them room.
    for (int j = a; j <= i; ++j)
        barAt(j).PrintLyricScale = SqueezedPrintLyricScale(barAt(j));
    SystemFirstBar = a;
    PlaceSystemLyrics(a, i);
    if (draw)
        DrawSystem(a, i, bands, indent);
    return i;
}

double DrawChordGrid()
{
    ParamImp.ChordGridHeight_Prt = 0;
    if (!ParamImp.AffListChord_Prt || ChordTable.empty())
        return 0;
    const double d = ParamImp.DiagramGap_Prt * 5 * PrintChordScale();
    const double pitch = d + d * 2 / 3;

    double top = ParamImp.MargeHautePart + 50 + ParamImp.Esp_Titre_Auteur_Prt / 4.0 +
                 ParamImp.Esp_Auteur_Tab_Prt / 4.0;
    if (!(ParamImp.AffTriplet_Prt &&
          (CurrentScore->Informations->TripletFeel || (HasCapo() && !Affichage->MultitrackView))))
        top -= 8;
    const double width = PrintPaperWidth() - ParamImp.MargeDroiteLignes - ParamImp.MargeGaucheLignes;
    // A zone narrower than one diagram still takes one per row.
    const int perRow = std::max(1, static_cast<int>(width / pitch));
    const int count = static_cast<int>(ChordTable.size());
    const int lastRow = (count - 1) / perRow;
    const cMesurePiste& cell = *CurrentScore->CellAt(1, 1);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int column = i % perRow + 1;
        const int inRow = row < lastRow ? perRow : count - perRow * lastRow;
        const double x = width / 2 + ParamImp.MargeGaucheLignes - pitch * ((inRow + 1) / 2.0 - column);
        DrawPrintChordDiagram(cell, ChordTable[static_cast<std::size_t>(i)], true, top + row * pitch, x);
    }
    ParamImp.ChordGridHeight_Prt = pitch * lastRow + 15;
    // A row's names stand in the gap that parts it from the row under it.
    return top + lastRow * pitch + d * 2 / 3;
}

void DrawPrintFrame(double left, double right, double top, double bottom)
{
    const TZoneImpression& p = ParamImp;
    const double pageWidth = static_cast<double>(PageWidthPx / p.Scale);
    const double pageHeight = static_cast<double>(PageHeightPx / p.Scale);
    TCanvas& canvas = *PrintCanvas;
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(PrintLength(p.MargeGaucheLignes - left / p.Proportion),
                     PrintLength(p.MargeHautePart - top / p.Proportion),
                     PrintLength(pageWidth - p.MargeDroiteLignes + right / p.Proportion),
                     PrintLength(pageHeight - p.MargeBassePart + bottom / p.Proportion));
}

int RenderPrintPage(TCanvas& canvas, int width, int height, TPaperSize paper, int requestedPage,
                    const std::function<void()>& clearPage)
{
    TZoneImpression& p = ParamImp;
    PrintCanvas = &canvas;
    // The pages before the requested one are only fitted, their systems not drawn, and the little
    // else they draw (header, footer) goes to a canvas that keeps nothing: it would be cleared anyway,
    // and a printer cannot clear a page it has drawn on. The requested page's painters look back at
    // an earlier system only through SystemFirstBar.
    TCanvas offPage;
    const auto canvasFor = [&](int page) { return page == requestedPage ? &canvas : &offPage; };
    const double left = p.MargeGaucheLignes;
    const double right = p.MargeDroiteLignes;
    const double top = p.MargeHautePart;
    const double bottom = p.MargeBassePart;

    PageWidthPx = width;
    PageHeightPx = height;
    PaperWidthMM = paper.Width;
    PaperHeightMM = paper.Height;
    PreparePrintCanvas();
    p.Scale *= p.Zoom;
    clearPage();

    if (!p.FullPage) {
        p.MargeDroiteLignes = PaperWidthMM + p.MargeDroiteLignes - p.MargeGaucheLignes - p.Largeur_Prt;
        p.MargeBassePart = PaperHeightMM + p.MargeBassePart - p.MargeHautePart - p.Hauteur_Prt;
        if (p.Center_Prt) {
            p.MargeGaucheLignes = p.MargeDroiteLignes = (p.MargeGaucheLignes + p.MargeDroiteLignes) / 2;
            p.MargeHautePart = p.MargeBassePart = (p.MargeHautePart + p.MargeBassePart) / 2;
        }
    }

    std::vector<cPiste*> bands;
    // The bands' heights when nothing below one meets what the next prints above it.
    std::vector<double> plainHeights;
    for (cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        track->PrintHeight = p.EspPortees_Prt / 2.0 + p.SystemBase_Prt +
                             (track->StringCount - 1) * p.StringGap_Prt +
                             (Affichage->ShowNotation ? p.NotationBand_Prt : 0);
        if (IsPrinted(*track)) {
            bands.push_back(track);
            plainHeights.push_back(track->PrintHeight);
        }
    }

    // The margins stay true millimetres at any proportion while everything else scales.
    p.MargeGaucheLignes /= p.Proportion;
    p.MargeDroiteLignes /= p.Proportion;
    p.MargeHautePart /= p.Proportion;
    p.MargeBassePart /= p.Proportion;
    int page = 1;
    offPage.Font().SetPixelsPerInch(PrintPixelsPerInch());
    PrintCanvas = canvasFor(page);

    p.PenY = p.MargeHautePart;
    DrawPageHeader();
    const double chordGridEnd = DrawChordGrid();
    p.PenY = p.MargeHautePart + 55 + p.Esp_Titre_Auteur_Prt / 2.0 + p.Esp_Auteur_Tab_Prt / 2.0;
    if (!(p.AffTriplet_Prt && (CurrentScore->Informations->TripletFeel || HasCapo())))
        p.PenY -= 8;
    p.PenY += p.ChordGridHeight_Prt;

    // A band's marks stand above its first string line (chord diagrams, texts, an ending over them)
    // and below its staff (rhythm, lyrics): a page takes a band only when they stay inside the
    // margins and clear of the footer.
    const int barCount = CurrentScore->BarCount;
    int bar = 1;
    // What the system from bar on prints around each band; set as each system is fitted.
    std::vector<TBandReach> reaches;
    // Where a page's first band stands when it is that band of the system from bar on.
    const auto pageTop = [&](std::size_t band) { return p.MargeHautePart + reaches[band].Above; };
    const double pageEnd = PrintPaperHeight() - p.MargeBassePart - PageFooterHeight();
    // The bands from first on that fit on the page when the first stands at y; returns the end.
    const auto fitting = [&](std::size_t first, double y) {
        std::size_t end = first;
        while (end < bands.size() &&
               y + std::max(StaffDepth(*bands[end]) + p.BandFootroom_Prt, reaches[end].Below) <= pageEnd)
            y += bands[end++]->PrintHeight;
        return end;
    };
    const bool framed = !p.FullPage && p.TracerCadre_Prt;
    bool pageHoldsBands = false;
    // Where what the page prints above the next band ends, 0 when nothing does: the lowest the band
    // drawn last prints (its stems, rhythm or lyrics), or on the first page the chord list.
    double printedEnd = chordGridEnd > 0 ? chordGridEnd : 0;
    // Ends the page; false when it was the requested one, which ends the render. The next page
    // starts with that band of the system from bar on.
    const auto nextPage = [&](std::size_t band) {
        if (framed)
            DrawPrintFrame(left, right, top, bottom);
        DrawPageFooter(page);
        if (page == requestedPage)
            return false;
        ++page;
        PrintCanvas = canvasFor(page);
        clearPage();
        p.PenY = pageTop(band);
        pageHoldsBands = false;
        printedEnd = 0;
        return true;
    };

    bool requestedPageDone = false;
    while (bar <= barCount && !requestedPageDone) {
        if (bands.empty()) {
            bar = DrawPrintSystem(bar, false) + 1;
            continue;
        }
        reaches = SystemReach(bar, bands.size());
        // Within the system too, a band's stems, lyrics and tuplet numbers stay clear of the texts,
        // diagrams and ending of the band under it.
        for (std::size_t band = 0; band < bands.size(); ++band) {
            bands[band]->PrintHeight = plainHeights[band];
            if (band + 1 < bands.size())
                bands[band]->PrintHeight = std::max(
                    plainHeights[band], reaches[band].Below + LyricsClearance + reaches[band + 1].Above);
        }
        // A system sits as low as what it prints above its staff needs, under the stems, lyrics or
        // chord list before it.
        if (printedEnd > 0)
            p.PenY = std::max(p.PenY, printedEnd + LyricsClearance + reaches[0].Above);
        // A system stays whole on a page, the next one when it fits there (under the title and chord
        // list of the first page too); only a system taller than a page is split between its bands,
        // from where it starts down.
        if (fitting(0, p.PenY) < bands.size() && fitting(0, pageTop(0)) == bands.size() && !nextPage(0))
            break;
        std::size_t first = 0;
        int last = bar;
        while (first < bands.size()) {
            std::size_t end = fitting(first, p.PenY);
            if (end == first && pageHoldsBands) {
                if (!nextPage(first)) {
                    requestedPageDone = true;
                    break;
                }
                continue;
            }
            // A band taller than a whole page still takes one.
            end = std::max(end, first + 1);
            last =
                DrawPrintSystem(bar, page == requestedPage, {static_cast<int>(first), static_cast<int>(end)});
            for (; first < end; ++first) {
                printedEnd = p.PenY + reaches[first].Below;
                p.PenY += bands[first]->PrintHeight;
            }
            pageHoldsBands = true;
        }
        if (!requestedPageDone)
            bar = last + 1;
    }
    if (bar > barCount) {
        if (framed)
            DrawPrintFrame(left, right, top, bottom);
        // A score that fits on one page has no footer.
        if (page > 1)
            DrawPageFooter(page);
    }

    p.MargeGaucheLignes = left;
    p.MargeDroiteLignes = right;
    p.MargeHautePart = top;
    p.MargeBassePart = bottom;
    PrintCanvas = &canvas;
    if (bar <= barCount)
        return 0;
    // A page past the last shows the last.
    if (page < requestedPage)
        return RenderPrintPage(canvas, width, height, paper, page, clearPage);
    return page;
}
