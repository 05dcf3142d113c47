#pragma once

#include <climits>
#include <cstddef>
#include <functional>

class TCanvas;
class cMesure;
class cMesurePiste;

// The printed pages: bars laid out on paper, fitted and justified into systems, systems stacked into
// pages. A page is always rendered from bar 1, so no page table goes stale when the score changes.

// The printed cells of a bar, top to bottom: in single-track view the cursor's track, in multitrack
// view every track shown there. Nil when there are no more.
cMesurePiste* FirstPrintedCell(const cMesure& bar);
cMesurePiste* NextPrintedCell(const cMesurePiste& cell);
// The printed cell of a bar in the band counted from 0 top to bottom.
cMesurePiste* PrintedCellAt(int barNumber, std::size_t band);

// Places the beats of the bar's printed cells (PrintX from the content start) and sets its content,
// head and tail widths. A bar that starts a system (lineStart) makes room for the clef and key
// printed again there.
void LayoutPrintBar(cMesure& bar, bool lineStart = false);

// The bands of a system, each the staff of one printed track, counted from 0 top to bottom: those
// from First up to End (excluded).
struct TBandRange
{
    int First = 0;
    int End = INT_MAX;
};

// Fits and justifies the system that starts at bar firstBar and, when draw is set, draws its bands
// in the range from PenY down. Returns the system's last bar number.
int DrawPrintSystem(int firstBar, bool draw, TBandRange bands = {});

// The diagrams of the score's chord list, centred in rows at the top of the first page; sets
// ChordGridHeight_Prt. Returns where the list's names end, 0 when no list is printed.
double DrawChordGrid();

// The frame of the print zone; the user's margins as they were before the render adjusted them.
void DrawPrintFrame(double left, double right, double top, double bottom);

// The paper's size in millimetres.
struct TPaperSize
{
    double Width;
    double Height;
};

// Draws the requested page (from 1) on a page canvas of width x height pixels showing the paper at
// the render's scale (the preview's zoom included), calling clearPage at
// the start of every page laid out on the way. A page past the last renders the last. Returns the
// number of the last page when the render reached the end of the score, else 0. Only the requested
// page is drawn on the canvas, so a printer's canvas can take the pages one by one.
int RenderPrintPage(TCanvas& canvas, int width, int height, TPaperSize paper, int requestedPage,
                    const std::function<void()>& clearPage);
