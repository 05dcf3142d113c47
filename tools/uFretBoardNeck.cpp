#include "tools/uFretBoardNeck.h"

#include <algorithm>
#include <cstdlib>

namespace Neck {

namespace {

constexpr TColor Rgb(int red, int green, int blue)
{
    return red + green * 256 + blue * 65536;
}

// The neck left showing between the marks of two neighbouring frets, so that their labels read apart.
constexpr int MarkGap = 2;
// Half the width of the widest note name ("D#", 15 pixels) in the labels' regular face: where the
// frets leave more room, no mark with a note name grows past it.
constexpr int WidestNameHalf = 7;
// The last fret the pictures draw; the columns past it lie outside them.
constexpr int LastFret = 24;
constexpr int NeckWidth = 624;
// The picture heights of 4..7 strings.
constexpr std::array<int, 4> NeckHeights{56, 70, 83, 96};

constexpr std::array<int, FretColumns> GuitarFrets{
    0,   29,  77,  120,      158,      193,      226,      256,      285,     312, 337,
    364, 387, 410, 432,      453,      473,      493,      513,      533,     550, 568,
    583, 596, 609, NoColumn, NoColumn, NoColumn, NoColumn, NoColumn, NoColumn};

// The schematic neck spaces its frets evenly after the first two.
constexpr std::array<int, FretColumns> EvenFrets()
{
    std::array<int, FretColumns> frets{};
    frets[1] = 19;
    for (int f = 2; f < FretColumns; ++f) {
        frets[std::size_t(f)] = f <= LastFret ? 44 + 25 * (f - 2) : NoColumn;
    }
    return frets;
}

constexpr std::array<TGeometry, LookCount> Geometries{{
    {5, 5, 5, 14, GuitarFrets},
    {5, 5, 5, 14, GuitarFrets},
    {5, 5, 5, 14, GuitarFrets},
    {5, 5, 5, 14, EvenFrets()},
}};

struct TLook
{
    TColor Wood;
    TColor FretWire;
    TColor FretShade;
    TColor String;
    TColor WoundShade; // the second row of the thicker, wound strings; the wood colour for none
    TColor Nut;
    TColor Inlay; // the wood colour for no inlays
};

constexpr std::array<TLook, LookCount> Looks{{
    // Rosewood, nickel frets and strings, pearl dots.
    {Rgb(74, 44, 28), Rgb(196, 198, 204), Rgb(52, 30, 18), Rgb(232, 232, 236), Rgb(150, 150, 156),
     Rgb(244, 240, 226), Rgb(236, 232, 216)},
    // Dark rosewood, bronze strings.
    {Rgb(56, 36, 26), Rgb(206, 200, 184), Rgb(38, 24, 16), Rgb(222, 180, 104), Rgb(160, 118, 56),
     Rgb(240, 234, 214), Rgb(228, 224, 210)},
    // Ebony, nylon trebles and silver basses, no dots.
    {Rgb(36, 30, 26), Rgb(200, 200, 200), Rgb(20, 16, 14), Rgb(248, 244, 228), Rgb(176, 176, 180),
     Rgb(246, 242, 230), Rgb(36, 30, 26)},
    // The schematic neck: black lines on white.
    {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0),
     Rgb(200, 200, 200)},
}};

// The frets before which a position dot sits; the doubled ones get two.
constexpr std::array<int, 10> DottedFrets{3, 5, 7, 9, 12, 15, 17, 19, 21, 24};

bool Doubled(int fret)
{
    return fret % 12 == 0;
}

void HorizontalLine(TCanvas& canvas, int y, int width, TColor colour)
{
    canvas.Pen().SetColor(colour);
    canvas.MoveTo(0, y);
    canvas.LineTo(width, y);
}

void VerticalLine(TCanvas& canvas, int x, int height, TColor colour)
{
    canvas.Pen().SetColor(colour);
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, height);
}

// The largest dot, and the least one, around its centre.
constexpr int DotRadius = 3;
constexpr int LeastDotRadius = 1;

void Dot(TCanvas& canvas, int x, int y, int radius)
{
    canvas.Ellipse(x - radius, y - radius, x + radius + 1, y + radius + 1);
}

} // namespace

int LabelRoom(const TGeometry& geometry, int column)
{
    // The nearest column that the picture shows on either side decides the room.
    const auto& fretX = geometry.FretX;
    int spacing = NeckWidth;
    for (const int neighbour : {column - 1, column + 1}) {
        if (neighbour >= 0 && neighbour < FretColumns && fretX[std::size_t(neighbour)] != NoColumn) {
            spacing = std::min(spacing, std::abs(fretX[std::size_t(neighbour)] - fretX[std::size_t(column)]));
        }
    }
    return std::max(geometry.MarkHalfSize, (spacing - MarkGap - 1) / 2);
}

const TGeometry& Geometry(int look)
{
    return Geometries[std::size_t(look - 1)];
}

void Paint(TBitmap& picture, int strings, int look)
{
    const TGeometry& geometry = Geometry(look);
    const TLook& colours = Looks[std::size_t(look - 1)];
    // The schematic six-string neck is two pixels wider than the others.
    const int width = look == 4 && strings == 6 ? NeckWidth + 2 : NeckWidth;
    const int height = NeckHeights[std::size_t(strings - FewestStrings)];
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(colours.Wood);
    canvas.Brush().SetStyle(bsSolid);
    picture.SetSize(width, height);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.FillRect(Rect(0, 0, width, height));

    const int firstY = geometry.FirstStringY;
    const auto fretX = [&](int f) { return geometry.FretX[std::size_t(f)] + geometry.XOffset; };
    if (colours.Inlay != colours.Wood) {
        canvas.Pen().SetColor(colours.Inlay);
        canvas.Brush().SetColor(colours.Inlay);
        // Every dot lies half-way between two strings, where the labels of the marks on the strings
        // leave it in sight: the single one by the middle of the neck, the pair a third of the
        // strings in from either edge.
        const auto between = [&](int upper) {
            return firstY + upper * geometry.StringSpacing + geometry.StringSpacing / 2;
        };
        const int pairEdge = strings / 3;
        for (int f : DottedFrets) {
            const int x = (fretX(f - 1) + fretX(f)) / 2;
            // A dot keeps to the neck that the labelled marks of the frets on either side leave
            // between them, so that towards the body, where the frets close up, their labels do not
            // cover it. The least dot fits between the marks of two strings whatever their width.
            const auto reach = [&](int column) {
                return std::min(LabelRoom(geometry, column), WidestNameHalf);
            };
            const int free = std::min(x - fretX(f - 1) - reach(f - 1), fretX(f) - reach(f) - x) - 1;
            const int radius = std::clamp(free, LeastDotRadius, DotRadius);
            if (Doubled(f)) {
                Dot(canvas, x, between(pairEdge - 1), radius);
                Dot(canvas, x, between(strings - pairEdge - 1), radius);
            } else {
                Dot(canvas, x, between(strings / 2 - 1), radius);
            }
        }
    }

    canvas.Pen().SetColor(colours.Nut);
    canvas.Brush().SetColor(colours.Nut);
    canvas.Rectangle(fretX(0) - 2, 0, fretX(0) + 3, height);
    for (int f = 1; f <= LastFret; ++f) {
        VerticalLine(canvas, fretX(f), height, colours.FretWire);
        VerticalLine(canvas, fretX(f) + 1, height, colours.FretShade);
    }
    // The lower half of the strings are the wound ones, drawn two pixels thick.
    for (int s = 1; s <= strings; ++s) {
        const int y = firstY + (s - 1) * geometry.StringSpacing;
        HorizontalLine(canvas, y, width, colours.String);
        if (s > strings / 2) {
            HorizontalLine(canvas, y + 1, width, colours.WoundShade);
        }
    }
}

} // namespace Neck
