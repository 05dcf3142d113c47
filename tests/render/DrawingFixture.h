#pragma once

#include "LayoutFixture.h"
#include "platform/ui/Graphics.h"

// A laid-out score with a line bitmap to paint rows into, and ways to look at the pixels.
class DrawingFixture : public LayoutFixture
{
protected:
    void SetUp() override;

    // Lays the cursor track out for the current view, as a relayout does.
    void Layout();
    // Sets a normal note on a string of a beat (1-based) of a cell.
    static cNote* PutNote(cMesurePiste* cell, int beat, int string, int fret);
    // A fresh line bitmap of one row, cleared, with the metrics of the cell's track.
    TBitmap& Row(const cMesurePiste* cell);

    // Pixels of the colour inside the rectangle (right and bottom excluded).
    static int Count(const TCanvas& canvas, const TRect& area, TColor colour);
    // Pixels inside the rectangle that differ from the background.
    static int Ink(const TCanvas& canvas, const TRect& area);

    TBitmap Line;
};
