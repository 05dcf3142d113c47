#pragma once

// The painters of the printed music's frame: page header and footer, tuning names, bar numbers,
// staff lines, bar lines, repeats, endings, time signatures, clefs and keys, and the printed chord
// diagram. They draw on PrintCanvas with the conventions of the print layout: x in print units from
// the left margin, y from the page top, y being the first string line of the track's band (PenY).
// The system layout decides when each is called; each only draws.

#include "platform/ui/Graphics.h"

struct ChordRecord;
class cMesurePiste;

enum TPrintBarWeight
{
    bwThin = 1,
    bwThick = 2
};

// Which side of x a bar line lies on.
enum TPrintBarSide
{
    bsLeftOfX = 1,
    bsRightOfX = 2
};

// The thick-thin lines and repeat signs that open or close.
enum TPrintBarEnd
{
    beStart = 1,
    beEnd = 2
};

void DrawPageHeader();
void DrawPageFooter(int page);
// The height the footer takes above the bottom margin, in print units, whether or not the page has
// one: 0 when page numbers are not printed.
double PageFooterHeight();
// How far the tuning letters printed before the cell's staff in the score's first bar reach left of
// it, in print units; 0 when none are printed.
double PrintTuningReach(const cMesurePiste& cell);
void DrawPrintTuning(const cMesurePiste& cell, double x);
void DrawPrintBarNumber(int barNumber, double x);
// The string lines inside the staff break off over the pixel columns from gapLeft to gapRight, both
// included, where a time signature's digits stand; none where gapLeft is after gapRight.
void DrawPrintStaffLines(const cMesurePiste& cell, double y, double xStart, double xEnd, int gapLeft = 1,
                         int gapRight = 0);
void DrawPrintBarLine(const cMesurePiste& cell, TPrintBarWeight weight, TPrintBarSide side, bool doubled,
                      double y, double x);
// A filled black circle of that radius centred at (x, y), x from the left margin.
void DrawPrintDot(double radius, double y, double x);
void DrawPrintFinalBar(const cMesurePiste& cell, TPrintBarEnd kind, double y, double x);
void DrawPrintRepeatSign(const cMesurePiste& cell, TPrintBarEnd kind, double y, double x);
// How far above the first string line at PenY the cell's texts, chord marks and ending reach, in
// print units; 0 when it has none of them.
double PrintHeadroom(const cMesurePiste& cell);
void DrawPrintAlternateEnding(const cMesurePiste& cell, int barNumber, int ending, double y, double x);
// The room a time signature takes at the start of a bar: wider when a number has more digits.
double PrintTimeSignatureWidth(int numerator, int denominator);
// The pixels of the time signature that the cell's bar opens with, its drawing starting at x: the cells
// of its two numbers' texts.
TRect PrintTimeSignatureBox(const cMesurePiste& cell, double x);
void DrawPrintTimeSignature(const cMesurePiste& cell, int barNumber, int numerator, int denominator, double y,
                            double x);
void DrawPrintClefAndKey(const cMesurePiste& cell, double y, double x);
// How far right of the start of a bar its clef and key signature reach on the notation staff, in print
// units; 0 when it prints neither. A system's first bar prints the clef and the whole key.
double PrintClefAndKeyEnd(const cMesurePiste& cell, bool systemStart);
// How far left of the x it is drawn at a printed chord diagram's grid starts, and how far further left
// its base fret's number or a name wider than the grid reaches, in print units, measured in their
// fonts with PrintCanvas.
struct TPrintDiagramLeft
{
    double Grid;
    double Reach;
};
TPrintDiagramLeft PrintDiagramLeft(const cMesurePiste& cell, const ChordRecord& chord, bool withName);
// The pixels of what a printed diagram drawn at (x, y) prints: its marks, grid, fingering row and name.
TRect PrintChordDiagramBox(const cMesurePiste& cell, const ChordRecord& chord, bool withName, double y,
                           double x);
// x from the page edge: the caller adds the left margin.
void DrawPrintChordDiagram(const cMesurePiste& cell, const ChordRecord& chord, bool withName, double y,
                           double x);
