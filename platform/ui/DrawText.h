#pragma once

// Captions with accelerator markers, as menus and buttons show them: "&File" shows "File" with
// the F underlined, "&&" shows one "&". Also the font figures that menu rows are sized by, and
// text turned to read from top to bottom on vertical toolbars.

#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

#include <string>

// Format flags. A line is placed at the left, centre or right of the rectangle, and at its top or
// vertically centred. With DT_WORDBREAK (and without DT_SINGLELINE) the text breaks into lines
// between words, a word that would pass the rectangle's right edge starting the next line (a word
// wider than the rectangle stays whole); the lines run down from the top, each placed as a single
// line is, and are not centred vertically. Otherwise the text is one line.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
// "&" is an ordinary character.
inline constexpr unsigned DT_NOPREFIX = 0x0800;
// The markers are removed but the accelerator is not underlined.
inline constexpr unsigned DT_HIDEPREFIX = 0x00100000;

// The bytes of the UTF-8 character that starts with lead.
size_t Utf8SequenceLength(char lead);

// A caption without its markers, and where its accelerator character lies in it (byte offset and
// length; length 0 when it has none). The last marked character is the accelerator.
struct TStrippedText
{
    std::string text;
    size_t accelerator = 0;
    size_t acceleratorLength = 0;
};
TStrippedText StripAccelerators(const std::string& caption);
// Whether key, a letter as its upper case or a digit, is the caption's accelerator, in either
// case.
bool IsAccelerator(unsigned key, const std::string& caption);

// Figures of the canvas's font: the character height (ascent + descent), the ascent, the descent
// and the external leading, the space the font's designer asks for between lines.
struct TTextMetric
{
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int ExternalLeading = 0;
};
TTextMetric GetTextMetric(const TCanvas& canvas);

// Draws text in rect with the canvas's font, in the font's colour, over the brush when it is
// solid. An underline one pixel tall lies one row below the baseline, from the accelerator's left
// edge to one pixel before its right edge. Returns the height of the text.
int DrawText(TCanvas& canvas, const std::string& text, const TRect& rect, unsigned format);
// The rectangle DrawText would fill with the same arguments: rect's top-left corner, the widest
// line's width and the lines' height.
TRect CalcTextRect(const TCanvas& canvas, const std::string& text, const TRect& rect, unsigned format);

// Draws the caption turned a quarter to the right, so that it reads from top to bottom with the
// tops of the letters facing right, centred in rect, with its markers removed and, unless
// hidePrefix, its accelerator underlined at the rows (now columns) DrawText would use. The brush
// is not used: only the letters are drawn.
void DrawRotatedText(TCanvas& canvas, const std::string& caption, const TRect& rect, bool hidePrefix);
