/*
 * Shared drawing steps for the score painters: choosing fonts, saving and restoring canvas state,
 * and drawing small shapes and text. Fonts come from the main window's holder labels when one is
 * found, otherwise from the stored setting, and the functions that select, read or colour a holder
 * font all make that choice through the same lookup. Canvas state goes through one slot in the
 * display state, so a second save before the first restore overwrites what the first one kept.
 */
#include "render/uDessinOutils.h"

#include "platform/ui/StdCtrls.h"
#include "render/uAffichage.h"
#include "render/uDessinPartition.h"
#include "score/Variables.h"

#include <algorithm>
#include <cmath>

namespace {

// The display state's one slot for the canvas attributes an element painter changes: pen and brush
// colour and style, and the font.
void SaveCanvasState(const TCanvas& canvas)
{
    TCanvas& slot = *Affichage->LayoutCanvas;
    slot.Pen().SetColor(canvas.Pen().Color());
    slot.Pen().SetStyle(canvas.Pen().Style());
    slot.Brush().SetColor(canvas.Brush().Color());
    slot.Brush().SetStyle(canvas.Brush().Style());
    // Assigned into the slot's own font, so later font changes on the painter's canvas leave the
    // saved one to restore from.
    slot.Font().Assign(canvas.Font());
}

void RestoreCanvasState(TCanvas& canvas)
{
    const TCanvas& slot = *Affichage->LayoutCanvas;
    canvas.Pen().SetColor(slot.Pen().Color());
    canvas.Pen().SetStyle(slot.Pen().Style());
    canvas.Brush().SetColor(slot.Brush().Color());
    canvas.Brush().SetStyle(slot.Brush().Style());
    canvas.Font().Assign(slot.Font());
}

const TFont* HolderFont(const char* holder)
{
    // A null result is the signal on which the callers fall back to the setting.
    return MainFormLink.FontHolder(holder);
}

} // namespace

void SetScreenFont(TCanvas& canvas, const std::string& name, int points, TFontStyles style, TColor colour)
{
    TFont& font = canvas.Font();
    font.SetName(name);
    font.SetPixelsPerInch(96);
    font.SetSize(points);
    font.SetStyle(style);
    font.SetColor(colour);
}

void SelectHolderFont(TCanvas& canvas, const char* holder, const TMyFont& setting)
{
    if (const TFont* font = HolderFont(holder)) {
        canvas.Font().Assign(*font);
        canvas.Font().SetPixelsPerInch(96);
        return;
    }
    canvas.Font().SetPixelsPerInch(96);
    SetLiveFont(canvas.Font(), setting);
}

TMyFont HolderFontSetting(const char* holder, const TMyFont& setting)
{
    const TFont* font = HolderFont(holder);
    return font ? StoredFont(*font) : setting;
}

TMyFont StoredFont(const TFont& live)
{
    return {live.Name(), live.Size(), (live.Style() & fsBold) != 0, (live.Style() & fsItalic) != 0,
            live.Color()};
}

void SetLiveFont(TFont& live, const TMyFont& setting)
{
    live.SetName(setting.Name);
    live.SetSize(setting.Size);
    // Replaces the whole style set: bold and italic come from the setting, and any other style the
    // live font had is dropped.
    live.SetStyle((setting.Bold ? TFontStyles{fsBold} : 0) | (setting.Italic ? TFontStyles{fsItalic} : 0));
    live.SetColor(setting.Col);
}

TColor HolderFontColour(const char* holder, const TMyFont& setting)
{
    const TFont* font = HolderFont(holder);
    return font ? font->Color() : setting.Col;
}

void TextCentredOn(TCanvas& canvas, int x, int y, const std::string& text)
{
    // Halves round to even, so a text 5 pixels wide starts 2 left of x and one 7 wide starts 4
    // left.
    canvas.TextOut(x - Rnd(canvas.TextWidth(text) / 2.0), y, text);
}

void RectangleBetween(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

int Position(const TScrollBar* bar)
{
    return bar ? bar->Position() : 0;
}

int PixelArc(TCanvas& canvas, TColor colour, int from, int to, const std::array<int, 4>& rows, int gapLeft,
             int gapRight)
{
    // At least 1, because a single column gives Rnd(0.5) = 0 and the distance is divided by this.
    const int half = std::max(1, Rnd((to - from + 1) / 2.0));
    const double centre = (from + to) / 2.0;
    const auto rowAt = [&](int c) {
        // Distance from the middle in percent of the half width. Over columns 0 to 20, half and
        // centre are 10: column 1 gives 90 and takes rows[0], column 3 gives 70 and rows[1],
        // column 6 gives 40 and rows[2], column 7 gives 30 and rows[3].
        const double p = 100 * std::abs(c - centre) / half;
        return p >= 90 ? rows[0] : p >= 70 ? rows[1] : p >= 40 ? rows[2] : rows[3];
    };
    for (int c = from; c <= to; ++c) {
        // The default gap, 1 to 0, is empty: every column is below 1 or above 0, so the arc is
        // unbroken.
        if (c < gapLeft || c > gapRight) {
            canvas.SetPixels(c, rowAt(c), colour);
        }
    }
    return rowAt(to);
}

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

TCanvasStateGuard::TCanvasStateGuard(TCanvas& canvas) : canvas(canvas)
{
    SaveCanvasState(canvas);
}

TCanvasStateGuard::~TCanvasStateGuard()
{
    RestoreCanvasState(canvas);
}

std::string FittedText(TCanvas& canvas, const std::string& text, int width)
{
    if (canvas.TextWidth(text) <= width) {
        return text;
    }
    static const std::string ellipsis = "\u2026";
    std::string shown = text;
    while (!shown.empty()) {
        // Back to the start of the last character: UTF-8 continuation bytes are 10xxxxxx.
        std::size_t end = shown.size() - 1;
        // For a final two-byte character, end steps from its second byte to its first, and the
        // resize drops both.
        while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) {
            --end;
        }
        shown.resize(end);
        if (canvas.TextWidth(shown + ellipsis) <= width) {
            return shown + ellipsis;
        }
    }
    return canvas.TextWidth(ellipsis) <= width ? ellipsis : std::string();
}
