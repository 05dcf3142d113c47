#pragma once

#include "platform/ui/Types.h"

#include <optional>

// Where things lie in the chord editor's diagram and in its grid of found voicings. Distances are
// laid out for 96 pixels per inch and scaled to the resolution given, rounded to the nearest pixel
// with halves to even.
class TDiagramGeometry
{
public:
    // The grid of found voicings is this tall; 300 voicings in rows of seven fit.
    static constexpr int SolutionImageHeight96 = 2000;

    explicit TDiagramGeometry(int pixelsPerInch = 96) : pixelsPerInch(pixelsPerInch) {}

    int Scale(double distance96) const;

    // The edited diagram: the highest-numbered string at the left, string 1 at the right, five fret
    // rows below the nut.
    int GridLeft(int strings) const { return Scale(33 + 10 * (6 - strings)); }
    int GridTop() const { return Scale(33); }
    int StringPitch() const { return Scale(20); }
    int RowPitch() const { return Scale(20); }
    // The column of a string.
    int StringX(int string, int strings) const
    {
        return GridLeft(strings) + (strings - string) * StringPitch();
    }

    // The string and row (0 the open strings above the nut, 1..5 the frets from the base fret) a press
    // at the point reaches; none outside the band around the grid.
    struct Cell
    {
        int String;
        int Row;

        bool operator==(const Cell&) const = default;
    };
    std::optional<Cell> CellAt(TPoint point, int strings) const;

    // The voicing grid: cells in rows of Columns(), solution index counted from 0.
    int Columns() const;
    TPoint SolutionCell(int index) const;
    // The 1-based solution whose cell a press at the point reaches (not checked against the count).
    int SolutionAt(TPoint point) const;
    // The frame drawn around a selected solution (1-based) of a track of that many strings.
    TRect HighlightFrame(int solution, int strings) const;
    // The scroll range of the grid for that many solutions, at least the visible height.
    int SolutionScrollRange(int count, int visibleHeight) const;
    // The scroll position that shows the frame of the solution, given the current one.
    int ScrollToShow(int solution, int position) const;

private:
    int pixelsPerInch;
};
