#include "render/uDessinOrchestreDroite.h"

#include "midi/FS_Common.h"
#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "render/uEtiquettes.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The system's button colours, which the overview's frame and shading take.
constexpr TColor ButtonFace = 0xF0F0F0;
constexpr TColor ButtonShadow = 0xA0A0A0;
constexpr TColor ButtonHighlight = 0xFFFFFF;
constexpr TColor ButtonText = clBlack;

constexpr int CellPitch = 20;

// Cells that fit in a length, the last one partly shown.
int CellsIn(int length)
{
    return length / CellPitch + 1;
}

void HorizontalLine(TCanvas& canvas, TColor colour, int x1, int x2, int y)
{
    canvas.Pen().SetColor(colour);
    canvas.MoveTo(x1, y);
    canvas.LineTo(x2, y);
}

void SetNumberFont(TCanvas& canvas)
{
    SetScreenFont(canvas, "Small Fonts", 6, 0, ButtonText);
}

void FillRect(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom)
{
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(colour);
    canvas.FillRect(TRect{left, top, right, bottom});
}

// The flag at x and the name after it, up to the room's end (the header's end or the next flag).
void DrawMarkerFlag(TCanvas& canvas, int x, int width, int roomEnd, const cMarker& marker)
{
    SetScreenFont(canvas, "Small Fonts", 7, fsBold, marker.Colour);
    // Wipes the names of earlier markers from here on.
    FillRect(canvas, ButtonFace, x - 1, 3, width, 14);
    canvas.Pen().SetColor(marker.Colour);
    for (int k = 0; k < 4; ++k) {
        canvas.MoveTo(x + k, 5 + k);
        canvas.LineTo(x + k, 12 - k);
    }
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(x + 6, 3, FittedText(canvas, marker.Name, roomEnd - (x + 6)));
}

// One row's cells from column 1 on.
void DrawRowCells(TCanvas& canvas, TBitmap& bitmap, const cMesurePiste* cell, int rowTop, bool cursorRow)
{
    const cPartition& score = *CurrentScore;
    const int columns = CellsIn(bitmap.Width());
    const int hpos = Position(Affichage->ScrollBarH_Orchestre_Droite);
    for (int j = 1; j <= columns && hpos + j <= score.BarCount && cell; ++j) {
        const int x = (j - 1) * CellPitch;
        const TColor colour = cell->HasNotes() ? cell->Track->Colour : ButtonFace;
        if (!cursorRow) {
            FillRect(canvas, colour, x, rowTop, x + 18, rowTop + 18);
        } else {
            for (int y = rowTop; y <= rowTop + 18; ++y) {
                HorizontalLine(canvas, ScaleColor(colour, HighlightedRowShade(y - rowTop)), x, x + 18, y);
            }
        }
        if (cell == score.CursorCell) {
            // A sunken square with a black centre.
            canvas.Pen().SetColor(ButtonShadow);
            canvas.MoveTo(x + 3, rowTop + 13);
            canvas.LineTo(x + 3, rowTop + 3);
            canvas.LineTo(x + 14, rowTop + 3);
            canvas.Pen().SetColor(ButtonHighlight);
            canvas.MoveTo(x + 4, rowTop + 14);
            canvas.LineTo(x + 14, rowTop + 14);
            canvas.LineTo(x + 14, rowTop + 3);
            FillRect(canvas, clBlack, x + 4, rowTop + 4, x + 14, rowTop + 14);
        }
        DrawOverviewSeparator(bitmap, x + 19, rowTop + 4, 18);
        if (cell->NextInTrack) {
            cell = cell->NextInTrack;
        }
    }
}

bool Drawing()
{
    return CurrentScore && Affichage && !CurrentScore->NoDraw;
}

// Fits the bars' scroll range to the score's bars in the header's columns; without a header it stays.
// Whoever reads or sets the position fits it first: a bar added or cut since the header's last paint
// changes the range, and a position kept to the old one would leave the cursor's new last bar out of
// sight.
void FitBarRange(TScrollBar& bar)
{
    const TPaintBox* header = Affichage->PaintBox_Orchestre_Droite_Entete;
    if (!header) {
        return;
    }
    const int columns = CellsIn(header->Width());
    const int maximum = std::max(0, CurrentScore->BarCount - columns + 1);
    bar.SetParams(std::min(bar.Position(), maximum), 0, maximum);
    bar.SetLargeChange(std::max(1, columns - 1));
    bar.SetEnabled(maximum > 0);
}

} // namespace

void DrawOverviewHeader()
{
    if (!Drawing() || !Affichage->PaintBox_Orchestre_Droite_Entete) {
        return;
    }
    const cPartition& score = *CurrentScore;
    TBitmap& bitmap = *Affichage->OverviewHeaderBitmap;
    bitmap.SetSize(Affichage->PaintBox_Orchestre_Droite_Entete->Width(),
                   Affichage->PaintBox_Orchestre_Droite_Entete->Height());
    TCanvas& canvas = bitmap.Canvas();
    SetNumberFont(canvas);
    FillRect(canvas, ButtonFace, 0, 0, bitmap.Width(), bitmap.Height());

    const int columns = CellsIn(bitmap.Width());
    int position = 0;
    if (TScrollBar* bar = Affichage->ScrollBarH_Orchestre_Droite) {
        FitBarRange(*bar);
        position = bar->Position();
    }
    // Where the last number written ends; a column before the first, to begin with.
    int numbersEnd = -CellPitch;
    for (int i = 1; i <= columns && position + i <= score.BarCount; ++i) {
        const int x = (i - 1) * CellPitch;
        const int b = position + i;
        if (const cMarker* marker = score.BarByNumber(b)->Marker) {
            // The next flag wipes the header from a column before it.
            int roomEnd = bitmap.Width();
            for (int j = i + 1; j <= columns && position + j <= score.BarCount; ++j) {
                if (score.BarByNumber(position + j)->Marker) {
                    roomEnd = (j - 1) * CellPitch - 1 - LabelGap;
                    break;
                }
            }
            DrawMarkerFlag(canvas, x, bitmap.Width(), roomEnd, *marker);
        }
        SetNumberFont(canvas);
        canvas.Brush().SetStyle(bsClear);
        const std::string number = std::to_string(b);
        const int width = canvas.TextWidth(number);
        const int left = Rnd(x + 10 - width / 2.0) - 2;
        // Four-digit numbers are about as wide as a column: side by side they would read as one
        // number, so one that would run into the number before is left out.
        if (left >= numbersEnd + LabelGap) {
            canvas.TextOut(left, 14, number);
            numbersEnd = left + width;
        }
    }
}

void RefreshOverviewHeader()
{
    TPaintBox* box = Affichage->PaintBox_Orchestre_Droite_Entete;
    if (!Drawing() || !box || box->Width() <= 0) {
        return;
    }
    DrawOverviewHeader();
    const TRect band{0, 1, box->Width(), box->Height() - 1};
    box->Canvas().CopyRect(band, Affichage->OverviewHeaderBitmap->Canvas(), band);
}

void DrawOverviewSeparator(TBitmap& bitmap, int x, int y, int length)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(ButtonShadow);
    canvas.MoveTo(x - 1, y - 4);
    canvas.LineTo(x - 1, y + length - 4);
    canvas.Pen().SetColor(ButtonHighlight);
    canvas.MoveTo(x, y - 4);
    canvas.LineTo(x, y + length - 3);
}

void DrawOverviewGrid(cPiste* filter)
{
    if (!Drawing() || !Affichage->PaintBox_Orchestre_Droite || !CurrentScore->FirstTrack) {
        return;
    }
    const cPartition& score = *CurrentScore;
    TBitmap& bitmap = *Affichage->OverviewGridBitmap;
    bitmap.SetSize(Affichage->PaintBox_Orchestre_Droite->Width(),
                   Affichage->PaintBox_Orchestre_Droite->Height());
    const int width = bitmap.Width();
    const int rows = CellsIn(bitmap.Height());

    int vpos = 0;
    if (TScrollBar* bar = Affichage->ScrollBarV_Orchestre_Droite) {
        const int m = std::max(0, score.TrackCount - rows + 1);
        bar->SetParams(std::min(bar->Position(), m), 0, m == 0 ? 1 : m);
        bar->SetEnabled(m > 0);
        vpos = std::min(bar->Position(), m);
    }
    // The cell of the first visible bar in the first visible track; past either end it stays at the
    // last one.
    const cMesurePiste* q = score.FirstTrack->FirstCell;
    for (int k = Position(Affichage->ScrollBarH_Orchestre_Droite); k > 0 && q && q->NextInTrack; --k) {
        q = q->NextInTrack;
    }
    for (int k = vpos; k > 0 && q && q->NextInBar; --k) {
        q = q->NextInBar;
    }

    TCanvas& canvas = bitmap.Canvas();
    HorizontalLine(canvas, ButtonShadow, 0, width, 0);
    HorizontalLine(canvas, ButtonHighlight, 0, width, 1);
    for (int i = 1; i <= rows && q; ++i) {
        const int a = vpos + i;
        const int rowTop = (i - 1) * CellPitch + 2;
        if (!filter || q->Track == filter) {
            const bool cursorRow = a == score.CursorTrackNumber;
            FillRect(canvas, ButtonFace, 0, rowTop, width + 1, rowTop + CellPitch);
            if (cursorRow) {
                for (int y = rowTop; y < rowTop + CellPitch; ++y) {
                    HorizontalLine(canvas, ScaleColor(ButtonFace, HighlightedRowShade(y - rowTop)), 0, width,
                                   y);
                }
            }
            if (a <= score.TrackCount) {
                HorizontalLine(canvas, ButtonShadow, 0, width, i * CellPitch);
                HorizontalLine(canvas, ButtonHighlight, 0, width, i * CellPitch + 1);
                DrawRowCells(canvas, bitmap, q, rowTop, cursorRow);
            }
        }
        if (q->NextInBar) {
            q = q->NextInBar;
        }
    }
}

void RefreshOverview(cPiste* track, int number, uint8_t keepVisible)
{
    TPaintBox* box = Affichage->PaintBox_Orchestre_Droite;
    if (!Drawing() || !box || box->Width() <= 0 || box->Height() <= 0) {
        return;
    }
    const cPartition& score = *CurrentScore;
    if (TScrollBar* bar = Affichage->ScrollBarH_Orchestre_Droite) {
        FitBarRange(*bar);
        const int columns = CellsIn(box->Width());
        int p = bar->Position();
        if (keepVisible == 1 && Affichage->KeepOverviewBarVisible) {
            const int cursorBar = score.CursorBarNumber;
            if (p >= cursorBar) {
                p = cursorBar - 1;
            }
            if (cursorBar >= columns + p) {
                p = std::min(cursorBar - columns + 1, bar->Max());
            }
        }
        bar->SetPosition(p);
    }
    DrawOverviewGrid(track);
    const TBitmap& bitmap = *Affichage->OverviewGridBitmap;
    TRect band{0, 0, box->Width(), box->Height() + 1};
    if (track) {
        const int top = (number - Position(Affichage->ScrollBarV_Orchestre_Droite) - 1) * CellPitch + 1;
        band = TRect{0, top, box->Width(), top + CellPitch};
        // A row scrolled out of sight has nothing to show.
        if (band.Bottom <= 0 || band.Top >= bitmap.Height()) {
            return;
        }
    }
    box->Canvas().CopyRect(band, bitmap.Canvas(), band);
}

void StoreOverviewClick(int x, int y)
{
    if (!Affichage) {
        return;
    }
    Affichage->LastOverviewClickX = x;
    Affichage->LastOverviewClickY = y;
}

void EditMarkerAtOverviewClick()
{
    // Only the flag and name band answers; the bar numbers below it do not.
    if (!Drawing() || Affichage->LastOverviewClickY > 13) {
        return;
    }
    cPartition& score = *CurrentScore;
    const int b = Position(Affichage->ScrollBarH_Orchestre_Droite) + 1 +
                  (Affichage->LastOverviewClickX + 11) / CellPitch;
    if (b < 1 || b > score.BarCount) {
        return;
    }
    score.EditBarMarker(b);
}

void MoveCursorToOverviewCell(int x, int y)
{
    if (!Drawing() || !CurrentScore->CursorCell) {
        return;
    }
    cPartition& score = *CurrentScore;
    const bool wasPlaying = PausePlayback();
    cPiste* oldTrack = score.CursorCell->Track;
    const int oldNumber = score.CursorTrackNumber;

    const int t = Position(Affichage->ScrollBarV_Orchestre_Droite) + y / CellPitch + 1;
    const int b = Position(Affichage->ScrollBarH_Orchestre_Droite) + x / CellPitch + 1;
    if (t < 1 || b < 1 || t > score.TrackCount || b > score.BarCount) {
        if (wasPlaying) {
            Midi->StartPlayback(CurrentScore);
        }
        return;
    }
    score.DropEmptyBeat();
    score.SetCursorTrack(t);
    score.SetCursorBar(b);
    score.SetCursorBeat(1);
    score.SetCursorString(score.CursorStringNumber);
    score.PendingTensDigit = 0;

    cPiste* track = score.CursorCell->Track;
    if (!Affichage->MultitrackView) {
        Affichage->RedrawAll = 1;
        Affichage->RelayoutTrack(track);
    } else if (track->ShownInMultitrack) {
        Affichage->RelayoutCell(score.CursorCell);
    } else {
        // A track hidden from the multitrack view is shown again, which changes the row count.
        track->ShownInMultitrack = 1;
        Affichage->RedrawAll = 1;
        Affichage->CountVisibleTracks();
        Affichage->RelayoutTrack(track);
    }
    ResumePlaybackOrRefresh(score, wasPlaying);
    if (track != oldTrack) {
        // The fretboard and the percussion assistant follow the cursor's track.
        score.CursorChanged();
        RefreshOverview(oldTrack, oldNumber, 1);
    }
    RefreshOverview(track, score.CursorTrackNumber, 1);
    SelectCurrentTrackInMixer();
}
