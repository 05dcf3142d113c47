/*
 * Readies a score for drawing tests, hands out one shared line bitmap that each call of Row clears
 * again, and reads painted results back by counting pixels.
 */
#include "DrawingFixture.h"

#include "render/uDessinPartition.h"

void DrawingFixture::SetUp()
{
    LayoutFixture::SetUp();
    Affichage->CountVisibleTracks();
}

void DrawingFixture::Layout()
{
    Affichage->RelayoutTrack(Score().CursorCell->Track);
}

cNote* DrawingFixture::PutNote(cMesurePiste* cell, int beat, int string, int fret)
{
    return Play(*cell->Beats[beat], string, fret);
}

TBitmap& DrawingFixture::Row(const cMesurePiste* cell)
{
    // The metrics come first, since the bitmap's height is taken from TrackRowHeight below.
    Affichage->ComputeVerticalMetrics(cell->Track);
    Line.SetSize(PaintBox->Width() + 1, ParamEcran.TrackRowHeight + 1);
    ClearLineBitmap(Line);
    return Line;
}

int DrawingFixture::Count(const TCanvas& canvas, const TRect& area, TColor colour)
{
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            count += canvas.Pixels(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

int DrawingFixture::Ink(const TCanvas& canvas, const TRect& area)
{
    // The area less its background pixels: 10 by 4 with 30 of background leaves 10.
    return area.Width() * area.Height() - Count(canvas, area, ParamEcran.ColBackG);
}
