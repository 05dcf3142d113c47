#pragma once

// The size bar's four cursors, pictures of the kit's own: a bar with arrows to either side, across
// a vertical bar ("RZSPLIT_HORZ") or a horizontal one ("RZSPLIT_VERT"), each also with a round
// button below for the hot spot ("RZSPLIT_HORZHOTSPOT", "RZSPLIT_VERTHOTSPOT").

#include "platform/ui/Controls.h"

// The screen's cursor slots they take; the program's own cursors keep to slots below 100.
constexpr TCursor crRzSplitHorz = 101;
constexpr TCursor crRzSplitHorzHotSpot = 102;
constexpr TCursor crRzSplitVert = 103;
constexpr TCursor crRzSplitVertHotSpot = 104;

// The cursor over a bar: a vertical bar sizes horizontally. The pictures are made the first time.
TCursor RzSplitCursor(bool VerticalBar, bool HotSpot);
