#pragma once

// The outline that follows a window dragged by the mouse, in place of an outline drawn straight
// onto the desktop: four thin windows, one an edge, above every other, that take neither the
// activation nor the mouse, so that moving them draws again only the strips they cover or uncover.

#include "platform/ui/Types.h"

#include <memory>

class TDragOutlineEdges;

class TDragOutline
{
public:
    TDragOutline();
    ~TDragOutline();
    TDragOutline(const TDragOutline&) = delete;
    TDragOutline& operator=(const TDragOutline&) = delete;

    // Shows the outline along the inside of Bounds (screen coordinates), Thickness pixels wide, in
    // a half-tone of dark and light pixels set alternately on the screen's own grid, so the pattern
    // does not crawl as the outline moves. An empty rectangle hides it.
    void Move(const TRect& Bounds, int Thickness);

    // Where the outline stands now; an empty rectangle while it is hidden.
    TRect Bounds() const { return bounds; }

    // Inside the layer: the windows of the edges.
    TDragOutlineEdges& Edges() const { return *edges; }

private:
    std::unique_ptr<TDragOutlineEdges> edges;
    TRect bounds;
};
