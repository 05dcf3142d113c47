#include "toolbars/TB2DockDrag.h"

#include <gtest/gtest.h>

namespace {
// Grabbed at the top-left corner, or at the bottom-right one, of a window 101 x 21: the grab moves
// over 100 x 20 pixels.
const TTBDragGrab GrabbedAtStart{Point(0, 0), TSize{101, 21}};
const TTBDragGrab GrabbedAtEnd{Point(100, 20), TSize{101, 21}};
} // namespace

TEST(DragOutline, TheCursorKeepsItsRelativePlaceInAnOutlineOfAnotherSize)
{
    // Grabbed a quarter along and a quarter down; an 81 x 41 outline moves 80 x 40 under it.
    const TTBDragGrab grab{Point(10, 5), TSize{41, 21}};
    EXPECT_EQ(DragOutlineAt(Point(100, 100), TSize{81, 41}, grab), Rect(80, 90, 161, 131));
    // Rounded half away from zero: 3 * 10 / 40 = 0.75 -> 1.
    EXPECT_EQ(DragOutlineAt(Point(100, 100), TSize{4, 3}, grab), Rect(99, 99, 103, 102));
}

TEST(DragOutline, AWindowOnePixelWideOrHighDividesByOneNotByZero)
{
    const TTBDragGrab thin{Point(0, 0), TSize{1, 1}};
    EXPECT_EQ(DragOutlineAt(Point(100, 100), TSize{50, 20}, thin), Rect(100, 100, 150, 120));
    const TTBDragGrab thinGrabbedInside{Point(1, 1), TSize{1, 1}};
    EXPECT_EQ(DragOutlineAt(Point(100, 100), TSize{50, 20}, thinGrabbedInside), Rect(51, 81, 101, 101));
    const TRect dock = Rect(0, 0, 400, 30);
    EXPECT_TRUE(DockHitTest(dock, false, Point(-28, 10), Rect(-28, 10, 22, 30), thin));
    EXPECT_FALSE(DockHitTest(dock, false, Point(-29, 10), Rect(-29, 10, 21, 30), thin));
}

TEST(DockHitTest, TheSnapZoneIsSplitByWhereTheWindowWasGrabbed)
{
    // A top dock (0, 0)-(400, 30) grown by 3: (-3, -3)-(403, 33); the zone of 25 lies before it
    // when grabbed at the start, after it when grabbed at the end.
    struct Case
    {
        bool vertical;
        TTBDragGrab grab;
        TPoint cursor;
        bool hit;
    };
    const Case cases[] = {
        {false, GrabbedAtStart, Point(-28, 10), true},
        {false, GrabbedAtStart, Point(-29, 10), false},
        {false, GrabbedAtStart, Point(402, 10), true},
        {false, GrabbedAtStart, Point(403, 10), false},
        {false, GrabbedAtStart, Point(10, -28), true},
        {false, GrabbedAtStart, Point(10, -29), false},
        {false, GrabbedAtStart, Point(10, 32), true},
        {false, GrabbedAtStart, Point(10, 33), false},
        {false, GrabbedAtEnd, Point(-3, 10), true},
        {false, GrabbedAtEnd, Point(-4, 10), false},
        {false, GrabbedAtEnd, Point(427, 10), true},
        {false, GrabbedAtEnd, Point(428, 10), false},
        {false, GrabbedAtEnd, Point(10, 57), true},
        {false, GrabbedAtEnd, Point(10, 58), false},
        // A side dock also wants the cursor level with its grown rectangle.
        {true, GrabbedAtStart, Point(10, -3), true},
        {true, GrabbedAtStart, Point(10, -4), false},
        {true, GrabbedAtEnd, Point(10, 32), true},
        {true, GrabbedAtEnd, Point(10, 33), false},
    };
    const TRect dock = Rect(0, 0, 400, 30);
    for (const Case& c : cases) {
        // An outline over the dock: only the cursor decides.
        EXPECT_EQ(DockHitTest(dock, c.vertical, c.cursor, Rect(0, 0, 50, 20), c.grab), c.hit)
            << c.vertical << " " << c.cursor.X << "," << c.cursor.Y;
    }
    // The cursor in the dock, the outline for the dock off it.
    EXPECT_FALSE(DockHitTest(dock, false, Point(10, 10), Rect(500, 500, 600, 520), GrabbedAtStart));
}

TEST(RowAtDragOffset, OuterQuartersOfARowMakeANewRowAndItsMiddleJoinsIt)
{
    struct Case
    {
        std::vector<TTBDragRow> rows;
        bool draggedFullSize;
        int offset;
        TTBDropRow drop;
    };
    const std::vector<TTBDragRow> one{{26, false}};
    const std::vector<TTBDragRow> two{{26, false}, {26, false}};
    const Case cases[] = {
        // A 26-pixel row: 6 pixels insert before it, 14 join it, 6 insert after it.
        {one, false, 0, {0, true}},
        {one, false, 5, {0, true}},
        {one, false, 6, {0, false}},
        {one, false, 19, {0, false}},
        {one, false, 20, {1, false}},
        {one, false, 25, {1, false}},
        // Between two rows the quarters meet: a new row before the second.
        {two, false, 20, {1, true}},
        {two, false, 31, {1, true}},
        {two, false, 32, {1, false}},
        {two, false, 46, {2, false}},
        // A full-size row is joined by nobody: its halves insert before and after it.
        {{{26, true}}, false, 12, {0, true}},
        {{{26, true}}, false, 13, {1, false}},
        // A full-size window splits every row in halves.
        {one, true, 12, {0, true}},
        {one, true, 13, {1, false}},
        // A row of no thickness is passed over.
        {{{0, false}, {26, false}}, false, 3, {1, true}},
        {{}, false, 0, {0, false}},
    };
    for (const Case& c : cases) {
        const TTBDropRow drop = RowAtDragOffset(c.rows, c.offset, c.draggedFullSize);
        EXPECT_EQ(drop.Row, c.drop.Row) << c.rows.size() << " rows, offset " << c.offset;
        EXPECT_EQ(drop.Insert, c.drop.Insert) << c.rows.size() << " rows, offset " << c.offset;
    }
}
