#pragma once

#include "platform/ui/Graphics.h"

#include <array>
#include <cmath>
#include <string>

class TScrollBar;
struct TMyFont;

// Small drawing helpers shared by the screen painters.

// Colours shared by the painters, as 0x00BBGGRR (red + 256 x green + 65536 x blue).
inline constexpr TColor PureRed = 0x0000FF;
inline constexpr TColor Yellow = 0x00FFFF;
inline constexpr TColor LightGrey = 0xC0C0C0;

// Layout and painting round to the nearest integer, halves to the even neighbour (the default
// floating-point rounding mode).
inline int Rnd(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// A scroll bar's position; a view without the bar (drawn off screen) is not scrolled.
int Position(const TScrollBar* bar);

// Selects a font by face name at a screen size: every painter measures in pixels at 96 per inch,
// whatever the display, so the point sizes give the same pixels everywhere.
void SetScreenFont(TCanvas& canvas, const std::string& name, int points, TFontStyles style, TColor colour);
// A font setting keeps only what the settings file stores of a live font: face, size in points, bold,
// italic and colour.
TMyFont StoredFont(const TFont& live);
void SetLiveFont(TFont& live, const TMyFont& setting);
// Selects the font of a display setting as the main window's font-holder label keeps it; without a
// main window (a score drawn off screen) the live setting itself serves.
void SelectHolderFont(TCanvas& canvas, const char* holder, const TMyFont& setting);
// The font SelectHolderFont selects: the holder's while the window holds one (the preferences change
// the holders' fonts), else the setting's.
TMyFont HolderFontSetting(const char* holder, const TMyFont& setting);
TColor HolderFontColour(const char* holder, const TMyFont& setting);

// Text whose cell is centred horizontally on x, with its top at y.
void TextCentredOn(TCanvas& canvas, int x, int y, const std::string& text);
// The text as it fits the width in the canvas's font: whole, or cut between two characters and ended
// with an ellipsis; empty when not even the ellipsis fits.
std::string FittedText(TCanvas& canvas, const std::string& text, int width);
// A rectangle given by any two opposite corners; like the canvas's own, it leaves out the right
// column and the bottom row of the normalised rectangle.
void RectangleBetween(TCanvas& canvas, int x1, int y1, int x2, int y2);
// One pixel per column over the columns from..to, its height by the distance from the middle: the
// shallow arcs of ties, slurs and legato. rows[0] is the row at the ends, rows[3] the one in the
// middle. Returns the row of column to. The columns from gapLeft to gapRight (both included) stay
// blank: an arc breaks off there for a sign it passes behind.
int PixelArc(TCanvas& canvas, TColor colour, int from, int to, const std::array<int, 4>& rows,
             int gapLeft = 1, int gapRight = 0);
// A line from (x1, y1) to (x2, y2) that leaves out its end pixel.
void Line(TCanvas& canvas, int x1, int y1, int x2, int y2);

// Brackets an element painter: saves the canvas's font, pen and brush in the display state's one
// slot and restores them at the end of the scope. Element painters never nest.
class TCanvasStateGuard
{
public:
    explicit TCanvasStateGuard(TCanvas& canvas);
    ~TCanvasStateGuard();
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    TCanvas& canvas;
};
