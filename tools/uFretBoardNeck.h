#pragma once

#include "platform/ui/Graphics.h"

#include <array>

// The neck pictures of the fretboard view, painted at run time: one per string count 4..7 and look
// (1 Electric, 2 Acoustic, 3 Classic, 4 Basic), with the strings and frets where the view's marks and
// hit test expect them.
namespace Neck {

constexpr int FretColumns = 31; // frets 0..30
constexpr int NoColumn = -100;  // a fret the picture does not reach: outside it
constexpr int LookCount = 4;
constexpr int FewestStrings = 4;
constexpr int MostStrings = 7;

struct TGeometry
{
    int MarkHalfSize;
    int XOffset;
    int FirstStringY;
    int StringSpacing;
    std::array<int, FretColumns> FretX;
};

// The geometry of a look 1..4.
const TGeometry& Geometry(int look);

// The half width a labelled mark of the column may take and still leave the neck showing between
// it and the marks of the neighbouring columns; never less than the mark's half-size.
int LabelRoom(const TGeometry& geometry, int column);

// Makes the picture the neck of that string count 4..7 in that look.
void Paint(TBitmap& picture, int strings, int look);

} // namespace Neck
