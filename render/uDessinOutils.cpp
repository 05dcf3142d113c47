#include "render/uDessinOutils.h"

#include "platform/vcl/StdCtrls.h"
#include "render/uAffichage.h"
#include "render/uDessinPartition.h"
#include "shell/Main.h"

#include <algorithm>

namespace {

const TFont* HolderFont(const char* holder)
{
    if (!MainForm) {
        return nullptr;
    }
    const auto found = MainForm->FontHolderLabels.find(holder);
    return found != MainForm->FontHolderLabels.end() ? &found->second->Font() : nullptr;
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
    SetScreenFont(canvas, setting.Name, setting.Size,
                  (setting.Bold ? TFontStyles{fsBold} : 0) | (setting.Italic ? TFontStyles{fsItalic} : 0),
                  setting.Col);
}

TColor HolderFontColour(const char* holder, const TMyFont& setting)
{
    const TFont* font = HolderFont(holder);
    return font ? font->Color() : setting.Col;
}

void TextCentredOn(TCanvas& canvas, int x, int y, const std::string& text)
{
    canvas.TextOut(x - Rnd(canvas.TextWidth(text) / 2.0), y, text);
}

void RectangleBetween(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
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
