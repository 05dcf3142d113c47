#include "render/uImpression.h"

#include "platform/ui/Graphics.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "score/Variables.h"
#include "score/uMesurePiste.h"
#include "score/uPiste.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

TZoneImpression ParamImp;
TZoneImpression ParamImp_US1;
TZoneImpression ParamImp_US2;
TZoneImpression ParamImp_US3;
TZoneImpression ParamImp_Mem;

TCanvas* PrintCanvas = nullptr;
int PageWidthPx = 0;
int PageHeightPx = 0;
int SystemFirstBar = 1;
double PaperWidthMM = 0;
double PaperHeightMM = 0;

namespace {

// The resolution every print font of the current render is realised at.
int FontPixelsPerInch = 96;
// The resolution texts are measured at for the layout: the preview's at zoom 1.
constexpr int LayoutPixelsPerInch = 96;

void SetMinBeatWidth(int ticks, double width)
{
    ParamImp.MinBeatWidth_Prt[static_cast<std::size_t>(Rnd(ticks / 5.0))] = width;
}

// The em in pixels of a print font of a base size: the em the layout measures it at (a whole
// number of points at zoom 1 and LayoutPixelsPerInch), scaled to the page as every length is and
// rounded down. A size rounded to whole points at the page's own zoom and resolution would not
// follow the layout: at the preview's small zooms a point is a third of the em, and texts drew up
// to a third wider than the room the layout gave them. Rounded down, no text is wider than its room.
int PrintFontEm(double size)
{
    TFont measured;
    measured.SetPixelsPerInch(LayoutPixelsPerInch);
    measured.SetSize(Rnd(size * ParamImp.Proportion));
    const double scale = static_cast<double>(FontPixelsPerInch) / LayoutPixelsPerInch * ParamImp.Zoom;
    // The margin keeps an exact product (an em of 5 at zoom 0.2) from a floating error below it.
    return static_cast<int>(std::floor(-measured.Height() * scale + 1e-9));
}

void SetPrintFont(TCanvas& canvas, const std::string& face, double size, TFontStyles style, TColor colour)
{
    TFont& font = canvas.Font();
    font.SetName(face);
    font.SetPixelsPerInch(FontPixelsPerInch);
    font.SetHeight(-PrintFontEm(size));
    font.SetStyle(style);
    font.SetColor(colour);
}

} // namespace

void ResetPrintLayout()
{
    static_cast<TPrintConstants&>(ParamImp) = TPrintConstants();
    ParamImp.CurrentBar = 1;
    ComputePrintSpacing();
}

void ComputePrintSpacing()
{
    double b = ParamImp.CoefEspAff_Prt / 10.0 + 0.5;
    if (b > 1)
        b *= b;
    ParamImp.SpacingUnit_Prt = 5 * b;
    ParamImp.BarLeftPad_Prt = 5 * b;
    ParamImp.BarRightPad_Prt = 0;
    ParamImp.MinBeatWidth_Prt.fill(0);
    // Durations in ticks, a quarter note being 480: plain, dotted, and in triplets (two thirds).
    // Other tuplets set no minimum.
    for (const int ticks : {30, 45, 60, 90, 120, 180}) // sixty-fourth to dotted sixteenth
        SetMinBeatWidth(ticks, 5 * b);
    for (const int ticks : {240, 360, 160}) // eighth, dotted, triplet
        SetMinBeatWidth(ticks, 6 * b);
    for (const int ticks : {480, 320}) // quarter, triplet
        SetMinBeatWidth(ticks, 7 * b);
    for (const int ticks : {720, 640}) // dotted quarter, half triplet
        SetMinBeatWidth(ticks, 8 * b);
    for (const int ticks : {960, 1440, 1280}) // half, dotted half, whole triplet
        SetMinBeatWidth(ticks, 9 * b);
    SetMinBeatWidth(1920, 10 * b);
}

void PreparePrintCanvas()
{
    TCanvas& canvas = *PrintCanvas;
    TFont& font = canvas.Font();
    if (ParamImp.ScreenRendering)
        font.SetPixelsPerInch(96);
    FontPixelsPerInch = font.PixelsPerInch();
    font.SetName("Small Fonts");
    font.SetSize(8);
    font.SetStyle(0);
    canvas.TextOut(0, 0, "");

    const int g = ParamImp.GlobalProportions_Prt;
    ParamImp.Proportion = g == 0 ? 1 : g > 0 ? 1 + g / 20.0 : 1 / (1 + std::abs(g) / 20.0);
    ParamImp.Scale = FontPixelsPerInch / 25.4L * ParamImp.Proportion;
}

double NotationStaffOffset(int step)
{
    return ParamImp.NotationStepZero_Prt - std::trunc(step * ParamImp.NotationLineGap_Prt / 2);
}

double PrintChordScale()
{
    const int k = ParamImp.ChordSize_Prt;
    return k == 0 ? 1 : k > 0 ? 1 + k / 40.0 : 1 / (1 + std::abs(k) / 40.0);
}

double PrintPaperWidth()
{
    return PaperWidthMM / ParamImp.Proportion;
}

double PrintPaperHeight()
{
    return PaperHeightMM / ParamImp.Proportion;
}

TLayoutMeasuring::TLayoutMeasuring()
    : canvas(PrintCanvas), scale(ParamImp.Scale), zoom(ParamImp.Zoom), pixelsPerInch(FontPixelsPerInch)
{
    FontPixelsPerInch = LayoutPixelsPerInch;
    measuring.Font().SetPixelsPerInch(LayoutPixelsPerInch);
    PrintCanvas = &measuring;
    ParamImp.Zoom = 1;
    ParamImp.Scale = LayoutPixelsPerInch / 25.4L * ParamImp.Proportion;
}

TLayoutMeasuring::~TLayoutMeasuring()
{
    PrintCanvas = canvas;
    ParamImp.Scale = scale;
    ParamImp.Zoom = zoom;
    FontPixelsPerInch = pixelsPerInch;
}

int PrintPixelsPerInch()
{
    return FontPixelsPerInch;
}

int PrintLength(double length)
{
    return Rnd(static_cast<double>(length * ParamImp.Scale));
}

int PrintColumn(double x)
{
    return Rnd(static_cast<double>((x + ParamImp.MargeGaucheLignes) * ParamImp.Scale));
}

int PrintRow(double y)
{
    return Rnd(static_cast<double>(y * ParamImp.Scale));
}

void SelectPrintFont(TCanvas& canvas, const char* holder, const TMyFont& setting, double factor)
{
    const TFont* held = MainFormLink.FontHolder(holder);
    const std::string face = held ? held->Name() : setting.Name;
    const TFontStyles style =
        held ? held->Style()
             : (setting.Bold ? TFontStyles{fsBold} : 0) | (setting.Italic ? TFontStyles{fsItalic} : 0);
    const int points = held ? held->Size() : setting.Size;
    SetPrintFont(canvas, face, points * factor, style, held ? held->Color() : setting.Col);
}

void SelectPrintFont(TCanvas& canvas, const TPrintFixedFont& font)
{
    SetPrintFont(canvas, font.Face, font.Size, font.Style, clBlack);
}

void SelectPrintGlyphFont(TCanvas& canvas, double size)
{
    SetPrintFont(canvas, GlyphFont, size, 0, clBlack);
}

void PrintText(TCanvas& canvas, int x, int y, const std::string& text, bool opaque)
{
    TBrush& brush = canvas.Brush();
    if (opaque || (Config && Config->BlackBlocks)) {
        brush.SetStyle(bsSolid);
        brush.SetColor(clWhite);
    } else {
        brush.SetStyle(bsClear);
    }
    canvas.TextOut(x, y, text);
}

TPrintValues& PrintValuesOf(cAccord& beat)
{
    if (!beat.Print())
        beat.Print() = std::make_unique<TPrintValues>();
    return *beat.Print();
}

double PrintBeatX(cAccord& beat)
{
    return PrintValuesOf(beat).PrintX;
}

int PrintStringCount(const cMesurePiste& cell)
{
    return std::clamp(cell.Track->StringCount, 1, MaxStrings);
}

void BlackInk(TCanvas& canvas, int penWidth)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(std::max(1, penWidth));
    canvas.Brush().SetColor(clBlack);
    canvas.Brush().SetStyle(bsSolid);
}

void FillBlack(TCanvas& canvas, int left, int top, int right, int bottom)
{
    BlackInk(canvas);
    canvas.FillRect(TRect{left, top, right, bottom});
}

void TextRightAligned(TCanvas& canvas, int x, int top, const std::string& text, bool opaque)
{
    PrintText(canvas, x - canvas.TextWidth(text), top, text, opaque);
}

void TextCentred(TCanvas& canvas, int x, int top, const std::string& text)
{
    PrintText(canvas, x - Rnd(canvas.TextWidth(text) / 2.0), top, text);
}

int CentredTop(TCanvas& canvas, double y, const std::string& text)
{
    return PrintRow(y) - Rnd(canvas.TextHeight(text) / 2.0);
}

std::pair<int, int> InkRows(TCanvas& canvas, const std::string& text)
{
    // A music-font glyph stands centred in a cell many times its height (a vibrato wave's cell is ten
    // times the wave), so what keeps clear of the glyph keeps clear of its ink. Drawn once for each
    // font and text.
    const TFont& font = canvas.Font();
    using Key = std::tuple<std::string, int, int, std::string>;
    static std::map<Key, std::pair<int, int>> measured;
    const Key key{font.Name(), font.Height(), static_cast<int>(font.Style()), text};
    if (const auto found = measured.find(key); found != measured.end()) {
        return found->second;
    }
    const TSize cell = canvas.TextExtent(text);
    TBitmap scratch;
    // Wider than the cell, for a slanted or overhanging glyph.
    const int width = 2 * std::max(1, cell.cx);
    scratch.SetSize(width, std::max(1, cell.cy));
    TCanvas& drawn = scratch.Canvas();
    drawn.Brush().SetColor(clWhite);
    drawn.Brush().SetStyle(bsSolid);
    drawn.FillRect(TRect{0, 0, width, scratch.Height()});
    drawn.Font().Assign(font);
    drawn.Font().SetColor(clBlack);
    drawn.Brush().SetStyle(bsClear);
    drawn.TextOut(cell.cx / 2, 0, text);
    std::pair<int, int> rows{0, cell.cy - 1};
    bool inked = false;
    for (int y = 0; y < scratch.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (drawn.Pixels(x, y) != clWhite) {
                rows = {inked ? rows.first : y, y};
                inked = true;
                break;
            }
        }
    }
    return measured.emplace(key, rows).first->second;
}
