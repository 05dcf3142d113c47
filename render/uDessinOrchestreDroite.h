#pragma once

#include <cstdint>

class TBitmap;
class cPiste;

// The multitrack overview: the whole score as a grid of 20 x 20 pixel cells, one row per track and one
// column per bar, under a header of bar numbers and marker flags. It paints into the display state's
// two overview bitmaps and copies them onto the main window's paint boxes, which the display state
// links with the overview's scroll bars.

// Paints the header bitmap: bar numbers and marker flags of the visible bars.
void DrawOverviewHeader();
// Paints the header and shows it on its paint box.
void RefreshOverviewHeader();
// Paints the grid bitmap; with a track only that track's row, the other rows keep their pixels.
void DrawOverviewGrid(cPiste* filter);
// Scrolls the grid (to the cursor's bar when keepVisible is 1 and the keep-visible button is down),
// paints it and shows it: only the row of the track numbered `number`, or every row without a track.
void RefreshOverview(cPiste* track, int number, uint8_t keepVisible);
// A two-tone vertical line, shadow on the left and highlight on the right.
void DrawOverviewSeparator(TBitmap& bitmap, int x, int y, int length);
// Remembers where the mouse went down on the header, for the double-click that may follow.
void StoreOverviewClick(int x, int y);
// Inserts or edits, through the marker dialog, the marker of the bar under the last header click.
void EditMarkerAtOverviewClick();
// Moves the cursor to the bar and track under a point of the grid paint box; during playback it
// stops and plays on from there.
void MoveCursorToOverviewCell(int x, int y);
