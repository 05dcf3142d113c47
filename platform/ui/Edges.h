#pragma once

// The classic three-dimensional look drawn on any canvas, pixel for pixel as the platform the
// toolbars were written for draws it: bevelled edges, the dither that marks a checked button and
// the arrow of a menu entry that opens a submenu.

#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

// Which rings of an edge are drawn, and how: raised rings are light at the top-left and dark at
// the bottom-right, sunken rings the other way round.
inline constexpr unsigned BDR_RAISEDOUTER = 0x01;
inline constexpr unsigned BDR_SUNKENOUTER = 0x02;
inline constexpr unsigned BDR_RAISEDINNER = 0x04;
inline constexpr unsigned BDR_SUNKENINNER = 0x08;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

// Which sides get the edge; BF_MIDDLE fills the inside with the button face, BF_ADJUST gives
// back the inside.
inline constexpr unsigned BF_LEFT = 0x0001;
inline constexpr unsigned BF_TOP = 0x0002;
inline constexpr unsigned BF_RIGHT = 0x0004;
inline constexpr unsigned BF_BOTTOM = 0x0008;
inline constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr unsigned BF_MIDDLE = 0x0800;
inline constexpr unsigned BF_ADJUST = 0x2000;

// Draws the edge along the chosen sides of rect. Each ring is one pixel wide, the outer ring on
// the rectangle's border and the inner one inside it; an edge of a single ring, inner or outer,
// lies on the border. Of a ring the top and left sides stop one pixel short of the far corner,
// which the bottom and right sides draw. With BF_ADJUST, rect becomes what the rings leave inside.
// The canvas's pen and brush are as they were afterwards.
void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags);

// Fills rect with the 8 x 8 dither of a checked button: the pixels whose x + y is even in the
// canvas's coordinates are highlight, the others face, so adjacent fills line up.
void FillDither(TCanvas& canvas, const TRect& rect, TColor face, TColor highlight);

// The menu arrow glyph, in color, centred in box (the size of a menu check mark): a triangle
// pointing right whose four columns are 7, 5, 3 and 1 pixels high.
void DrawMenuArrow(TCanvas& canvas, const TRect& box, TColor color);
