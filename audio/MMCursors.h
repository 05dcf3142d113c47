#pragma once

// The audio kit's 31 cursors, in the screen's slots 2001 to 2031, pictures of the kit's own:
//   2001        the pointer; 2002 to 2005 the pointer with a plus, a minus, a cross or a dot
//   2006 - 2013 an arrow pointing east, then round clockwise in eighths (south-east, south, ...)
//   2014 - 2017 a two-headed arrow: across, up and down, and along either diagonal
//   2018        arrows to all four sides
//   2019 - 2021 a cross-hair, alone, with a plus and with a minus
//   2022 - 2024 a magnifying glass, alone, with a plus and with a minus
//   2025, 2026  a text bar, alone and with a plus
//   2027, 2028  a bar with arrows to either side, upright and lying
//   2029 - 2031 a position marker, alone, with a plus and with a minus

#include "platform/ui/Controls.h"

constexpr TCursor crKitFirst = 2001;
constexpr int KitCursorCount = 31;

// Gives the screen the kit's cursors; the pictures are made the first time only.
void LoadKitCursors();
