/*
 * Sets up one laid-out cell over a white bitmap and measures what element painters leave on it.
 * SetUp sizes and clears the bitmap; a test then adds notes with Play, runs Prepare so the
 * painters find their inputs, draws, and reads the result back through InkIn or TopLeftPixels.
 * Notes added after Prepare need another Prepare before drawing.
 */
#include "PainterFixture.h"

#include "render/uDessinPartition.h"

#include <algorithm>

void PainterFixture::SetUp()
{
    LayoutFixture::SetUp();
    Bitmap.SetSize(700, 450);
    ClearBitmap();
}

void PainterFixture::ClearBitmap()
{
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
    canvas.Font().SetColor(clBlack);
    canvas.Pen().SetColor(clBlack);
}

cNote* PainterFixture::Play(cAccord* beat, int string, int fret)
{
    cNote* note = &beat->NoteAt(string);
    note->Kind = 1;
    note->Fret = static_cast<int8_t>(fret);
    beat->Status = 1;
    beat->CopyDurationToNote(note);
    return note;
}

void PainterFixture::Prepare()
{
    cMesurePiste* cell = Cell();
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        beat->PropagateDuration();
    }
    cell->UpdateCompleteness();
    Affichage->LayoutBar(cell->Bar);
    // Assigned after LayoutBar so that 1 holds whatever the layout left there, and before
    // BeatScreenX is called.
    cell->Bar->Stretch = 1;
    Affichage->ComputeVerticalMetrics(cell->Track);
    Affichage->ComputeBeams(cell);
    cPartition::ComputeStaffPositions(*cell);
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        beat->ScreenX = BeatScreenX(*cell, *beat, 0);
    }
}

std::vector<TColor> PainterFixture::TopLeftPixels(int width, int height) const
{
    std::vector<TColor> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(PixelAt(x, y));
        }
    }
    return pixels;
}

InkBox PainterFixture::InkIn(int left, int top, int right, int bottom, TColor only) const
{
    // Starts inside out so the first ink pixel sets all four sides: for columns 82 to 90, Left
    // starts at 91 and Right at 81, and ink at column 83 makes both 83.
    InkBox box{right + 1, bottom + 1, left - 1, top - 1};
    bool found = false;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const TColor pixel = PixelAt(x, y);
            // As a filter, clInvalidPixel means any colour but white.
            if (pixel == clWhite || pixel == clInvalidPixel || (only != clInvalidPixel && pixel != only)) {
                continue;
            }
            found = true;
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x);
            box.Bottom = std::max(box.Bottom, y);
        }
    }
    return found ? box : InkBox{};
}
