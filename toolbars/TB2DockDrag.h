#pragma once

// The geometry of dragging a dockable window: where its outline stands under the cursor, whether
// a dock catches it, and which row of that dock a drop goes to.

#include "platform/ui/Types.h"

#include <vector>

// Where the window was grabbed, relative to the outer top-left of what was pressed (the window, or
// its floating frame), and the size of that rectangle.
struct TTBDragGrab
{
    TPoint At;
    TSize Reference;
};

// The outline of a window Size big under the cursor: the cursor keeps its relative place in it.
TRect DragOutlineAt(TPoint Cursor, TSize Size, const TTBDragGrab& Grab);

// Whether a dock whose screen rectangle is DockRect catches the drag, with Outline the window's
// outline were it docked there. The 25-pixel snap zone around the dock is split between its two
// sides in proportion to where the window was grabbed; a side dock also needs the cursor level
// with it.
bool DockHitTest(const TRect& DockRect, bool Vertical, TPoint Cursor, const TRect& Outline,
                 const TTBDragGrab& Grab);

// A row of a dock as a drop sees it.
struct TTBDragRow
{
    int Thickness;
    // It holds a full-size window.
    bool FullSize;
};

struct TTBDropRow
{
    int Row;
    // A new row is made before Row.
    bool Insert;
};

// The row a drop Offset pixels across the dock goes to: the outer quarters of a row (halves of a
// full-size one, or of any row for a full-size window) make a new row, its middle joins it.
TTBDropRow RowAtDragOffset(const std::vector<TTBDragRow>& Rows, int Offset, bool DraggedFullSize);
