#include "tools/uDiagramGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int CellWidth = 50;
constexpr int CellHeight = 37;
constexpr int CellLeft = 15;
constexpr int CellTop = 10;
constexpr int GridWidth = 362;
// The part of the grid shown at once, and how far above a frame the grid scrolls to show it.
constexpr int VisibleGrid = 151;
constexpr int FrameRoom = 40;
constexpr int ScrollMargin = 111;

// Rounds to the nearest integer, halves to even.
int RoundEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

int TDiagramGeometry::Scale(double distance96) const
{
    return RoundEven(distance96 * pixelsPerInch / 96.0);
}

std::optional<TDiagramGeometry::Cell> TDiagramGeometry::CellAt(TPoint point, int strings) const
{
    // The pointer's hot spot lies a little left of where a fingertip presses.
    const int x = point.X + Scale(4);
    const int left = GridLeft(strings);
    const int right = left + (strings - 1) * StringPitch();
    const int top = GridTop();
    const int bottom = top + 5 * RowPitch();
    if (x < left - StringPitch() / 2 || x > right + StringPitch() / 2 || point.Y < top - 3 * RowPitch() / 2 ||
        point.Y > bottom + RowPitch() / 2) {
        return std::nullopt;
    }
    const int string = strings - RoundEven(double(x - left) / StringPitch());
    const int row = RoundEven(double(point.Y - top - Scale(10)) / RowPitch()) + 1;
    return Cell{std::clamp(string, 1, strings), std::clamp(row, 0, 5)};
}

int TDiagramGeometry::Columns() const
{
    // Cells are as wide as the grid scales, so a row holds seven at any resolution.
    return Scale(GridWidth) / Scale(CellWidth);
}

TPoint TDiagramGeometry::SolutionCell(int index) const
{
    return {Scale(CellLeft) + Scale(CellWidth) * (index % Columns()),
            Scale(CellTop) + Scale(CellHeight) * (index / Columns())};
}

int TDiagramGeometry::SolutionAt(TPoint point) const
{
    const int column = std::max(0, std::min((point.X - Scale(3)) / Scale(CellWidth), Columns() - 1));
    const int row = std::max(0, (point.Y - Scale(3)) / Scale(CellHeight));
    return column + Columns() * row + 1;
}

TRect TDiagramGeometry::HighlightFrame(int solution, int strings) const
{
    const int index = solution - 1;
    const int left = Scale(RoundEven((30 - 5 * strings) / 2.0)) + SolutionCell(index).X;
    const int top = SolutionCell(index).Y;
    return {left, top, left + Scale(5 * strings - 4), top + Scale(26)};
}

int TDiagramGeometry::SolutionScrollRange(int count, int visibleHeight) const
{
    const int range = Scale(CellHeight) * ((count - 1) / Columns()) + Scale(FrameRoom);
    return std::min(std::max(range, visibleHeight), Scale(SolutionImageHeight96));
}

int TDiagramGeometry::ScrollToShow(int solution, int position) const
{
    const int y = Scale(CellHeight) * ((solution - 1) / Columns());
    if (position + Scale(VisibleGrid) < y + Scale(FrameRoom)) {
        return y - Scale(ScrollMargin);
    }
    return y < position ? y : position;
}
