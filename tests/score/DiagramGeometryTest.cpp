/*
 * Checks how a geometry built for one screen resolution turns pointer presses into grid cells and
 * numbered solutions, and solutions into pixel positions, frames and scroll offsets. The tests
 * share no state, and the expected pixels are written out, so a change of size or rounding shows
 * up. Solution cells are counted from 0, while pressed, framed and scrolled-to solutions are
 * counted from 1.
 */
#include "tools/uDiagramGeometry.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using Cell = TDiagramGeometry::Cell;

TEST(DiagramGeometryTest, APressReachesAStringAndARowInsideTheBand)
{
    struct Case
    {
        int PixelsPerInch;
        int Strings;
        TPoint Press;
        // Strings are numbered from the right, so the leftmost is the string count. Strings lie 20
        // pixels apart at 96 dpi and a press reaches half that: x 19 counts as 23, ten short of
        // 33, and still gives string 6.
        std::optional<Cell> Reached;
    };
    // At 96 dpi the grid of six strings spans x 33..133 and y 33..133; the pointer counts 4 pixels
    // to the right. At 144 dpi: x 50..200, y 50..200, 6 pixels.
    const Case cases[] = {
        {96, 6, {29, 43}, Cell{6, 1}},     {96, 6, {129, 123}, Cell{1, 5}},
        {96, 6, {129, 23}, Cell{1, 0}}, // above the nut: the open row
        {96, 6, {18, 50}, std::nullopt},   {96, 6, {19, 50}, Cell{6, 1}},
        {96, 6, {139, 50}, Cell{1, 1}},    {96, 6, {140, 50}, std::nullopt},
        {96, 6, {60, 2}, std::nullopt},    {96, 6, {60, 3}, Cell{4, 0}},
        {96, 6, {60, 143}, Cell{4, 5}},    {96, 6, {60, 144}, std::nullopt},
        {96, 7, {19, 43}, Cell{7, 1}},     {96, 4, {49, 43}, Cell{4, 1}},
        {144, 6, {44, 65}, Cell{6, 1}},    {144, 6, {194, 185}, Cell{1, 5}},
        {144, 6, {28, 100}, std::nullopt}, {144, 6, {29, 100}, Cell{6, 2}},
        {144, 6, {100, 4}, std::nullopt},  {144, 6, {100, 216}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TDiagramGeometry(c.PixelsPerInch).CellAt(c.Press, c.Strings), c.Reached)
            << c.PixelsPerInch << " dpi, " << c.Strings << " strings, press at " << c.Press.X << ","
            << c.Press.Y;
    }
}

TEST(DiagramGeometryTest, SolutionCellsAndPressesMeetInRowsOfSeven)
{
    const TDiagramGeometry at96(96);
    const TDiagramGeometry at144(144);
    EXPECT_EQ(at96.Columns(), 7);
    EXPECT_EQ(at144.Columns(), 7);
    EXPECT_EQ(at96.SolutionCell(0), (TPoint{15, 10}));
    EXPECT_EQ(at96.SolutionCell(8), (TPoint{65, 47}));
    // 299 is row 42, column 5: 15 + 5 * 50 = 265 and 10 + 42 * 37 = 1564.
    EXPECT_EQ(at96.SolutionCell(299), (TPoint{265, 1564}));
    EXPECT_EQ(at144.SolutionCell(8), (TPoint{97, 71}));

    EXPECT_EQ(at96.SolutionAt({65, 47}), 9);
    EXPECT_EQ(at96.SolutionAt({2, 2}), 1);
    EXPECT_EQ(at96.SolutionAt({500, 2}), 7); // right of the last column: the last column
    EXPECT_EQ(at96.SolutionAt({52, 39}), 1);
    EXPECT_EQ(at96.SolutionAt({53, 40}), 9);
    EXPECT_EQ(at144.SolutionAt({97, 71}), 9);
}

TEST(DiagramGeometryTest, HighlightFrameAndScrolling)
{
    const TDiagramGeometry at96(96);
    EXPECT_EQ(at96.HighlightFrame(9, 6), (TRect{65, 47, 91, 73}));
    EXPECT_EQ(at96.HighlightFrame(9, 7), (TRect{63, 47, 94, 73}));
    // Four strings span 15 pixels against 25 for six, so the frame is centred: 15 + 10 / 2 = 20.
    EXPECT_EQ(at96.HighlightFrame(1, 4), (TRect{20, 10, 36, 36}));
    EXPECT_EQ(TDiagramGeometry(144).HighlightFrame(9, 6), (TRect{97, 71, 136, 110}));

    EXPECT_EQ(at96.SolutionScrollRange(300, 151), 1594);
    EXPECT_EQ(at96.SolutionScrollRange(1, 151), 151);
    // The range is at least the view height, 151, and stops at 2000.
    EXPECT_EQ(at96.SolutionScrollRange(400, 151), 2000);

    EXPECT_EQ(at96.ScrollToShow(9, 0), 0);
    EXPECT_EQ(at96.ScrollToShow(36, 0), 74);
    EXPECT_EQ(at96.ScrollToShow(1, 200), 0);
    // Solution 36 is already in view at offset 100, so nothing moves.
    EXPECT_EQ(at96.ScrollToShow(36, 100), 100);
}

} // namespace
