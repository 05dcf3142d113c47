#include "render/uDiagramme2.h"

#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <string>
#include <utility>

ChordRecord CurrentChord;
std::array<bool, ChordRecord::MaxBarres + 1> ManualBarres{};

namespace {

constexpr int GridRows = 5;
// The fingering row and the name each take this many rows under the grid.
constexpr int TextRowHeight = 9;

// What sets the three diagram sizes apart besides the marks themselves.
struct TDiagramSize
{
    int Pitch;        // pixels between strings and between frets
    int LeftShift;    // the grid's left edge beyond centring in 6 pitches
    int TopShift;     // the grid's top from the given y
    int LabelGap;     // base fret label: clear columns before the marks, and top from the grid's top
    int LabelTop;     //
    int FingerRowTop; // from the given y
    int MutedHeight;  // a muted string's cross: its height and the x offsets of its two strokes
    int MutedA1, MutedB1, MutedA2, MutedB2;
    int MarkReach; // how far the marks and barres on the lowest string reach left of its line
};

constexpr TDiagramSize Small{5, 0, 0, 2, -2, 26, 4, 1, 2, 1, 2, 1};
constexpr TDiagramSize Medium{6, -1, -7, 2, -2, 24, 5, 1, 3, 2, 2, 2};
constexpr TDiagramSize Large{7, -2, -12, 2, -1, 24, 6, 2, 3, 2, 3, 2};

// Lines that include both ends, so the grid's corners are closed.
void HorizontalLine(TCanvas& canvas, int x1, int x2, int y)
{
    canvas.MoveTo(x1, y);
    canvas.LineTo(x2 + 1, y);
}

void VerticalLine(TCanvas& canvas, int x, int y1, int y2)
{
    canvas.MoveTo(x, y1);
    canvas.LineTo(x, y2 + 1);
}

void Pixels(TCanvas& canvas, TColor colour, std::initializer_list<std::pair<int, int>> points)
{
    for (const auto& [x, y] : points) {
        canvas.SetPixels(x, y, colour);
    }
}

// A cross over the string, its bottom one pixel above b (the grid's top, or the nut).
void PaintMutedMark(TCanvas& canvas, const TDiagramSize& size, int x, int b)
{
    const int top = b - size.MutedHeight;
    Line(canvas, x - size.MutedA1, top, x + size.MutedB1, b - 1);
    Line(canvas, x + size.MutedA2, top, x - size.MutedB2, b - 1);
}

void PaintOpenMark(TCanvas& canvas, const TDiagramSize& size, TColor colour, int x, int b)
{
    switch (size.Pitch) {
    case 5:
        Pixels(canvas, colour, {{x, b - 4}, {x - 1, b - 3}, {x, b - 2}, {x + 1, b - 3}});
        break;
    case 6:
        Pixels(canvas, colour,
               {{x, b - 5},
                {x + 1, b - 5},
                {x + 2, b - 4},
                {x + 2, b - 3},
                {x + 1, b - 2},
                {x, b - 2},
                {x - 1, b - 3},
                {x - 1, b - 4}});
        break;
    default:
        canvas.Brush().SetStyle(bsClear);
        canvas.Ellipse(x - 2, b - 6, x + 3, b - 1);
        break;
    }
}

// rowTop is the y of the fret line above the row.
void PaintFrettedMark(TCanvas& canvas, const TDiagramSize& size, TColor colour, int x, int rowTop)
{
    switch (size.Pitch) {
    case 5:
        Pixels(canvas, colour,
               {{x - 1, rowTop + 2}, {x + 1, rowTop + 2}, {x - 1, rowTop + 3}, {x + 1, rowTop + 3}});
        break;
    case 6:
        Pixels(canvas, colour,
               {{x - 1, rowTop + 2},
                {x + 1, rowTop + 2},
                {x - 1, rowTop + 3},
                {x + 1, rowTop + 3},
                {x - 1, rowTop + 4},
                {x + 1, rowTop + 4},
                {x - 2, rowTop + 3},
                {x + 2, rowTop + 3}});
        break;
    default:
        canvas.Brush().SetStyle(bsSolid);
        canvas.Ellipse(x - 2, rowTop + 2, x + 3, rowTop + 6);
        break;
    }
}

// left and right are the lines of the barre's last and first strings.
void PaintBarre(TCanvas& canvas, const TDiagramSize& size, TColor colour, int left, int right, int rowTop)
{
    switch (size.Pitch) {
    case 5:
        Line(canvas, right + 1, rowTop + 2, left - 2, rowTop + 2);
        Line(canvas, right + 1, rowTop + 3, left - 2, rowTop + 3);
        break;
    case 6:
        canvas.Brush().SetStyle(bsSolid);
        canvas.Rectangle(left - 1, rowTop + 2, right + 2, rowTop + 5);
        Pixels(canvas, colour, {{left - 2, rowTop + 3}, {right + 2, rowTop + 3}});
        break;
    default:
        canvas.Brush().SetStyle(bsSolid);
        canvas.Rectangle(left - 1, rowTop + 2, right + 2, rowTop + 6);
        Pixels(canvas, colour,
               {{left - 2, rowTop + 3},
                {right + 2, rowTop + 3},
                {left - 2, rowTop + 4},
                {right + 2, rowTop + 4}});
        break;
    }
}

int CursorTrackStringCount()
{
    if (!CurrentScore || CurrentScore->CursorTrackNumber < 1 || CurrentScore->CursorTrackNumber > MaxTracks) {
        return 0;
    }
    const cPiste* track = CurrentScore->Tracks[CurrentScore->CursorTrackNumber];
    return track ? track->StringCount : 0;
}

// Counts may come from any file: strings beyond the record's seven are left out rather than drawn.
int DiagramStringCount(int stringCount)
{
    return std::clamp(stringCount == 0 ? CursorTrackStringCount() : stringCount, 0, MaxStrings);
}

// The grid stands centred in the width of six strings.
int GridLeft(const TDiagramSize& size, int x, int n)
{
    return x + Rnd((6 * size.Pitch - size.Pitch * n) / 2.0) + size.LeftShift;
}

// The base fret's number, in the diagram's font, stands left of the grid and clear of the marks and
// barres that reach past its lowest string's line.
int BaseFretLabelLeft(TCanvas& canvas, const TDiagramSize& size, const std::string& label, int xl)
{
    return xl - size.MarkReach - size.LabelGap - canvas.TextWidth(label);
}

bool ShowsFingering(const ChordRecord& chord, bool showFingering, int n)
{
    return showFingering && chord.ShowFingering && n > 0;
}

bool ShowsName(const ChordRecord& chord, bool showName)
{
    return showName && !chord.Name.empty() && ParamEcran.AffChordsName;
}

const TDiagramSize& SizeOfPitch(int pitch)
{
    return pitch <= Small.Pitch ? Small : pitch == Medium.Pitch ? Medium : Large;
}

// The face that stands in for the small bitmap font has wider figures: at the diagram's own size
// the fingers of neighbouring strings would run into one another, so the row takes the largest size,
// down to a smallest one still readable, whose widest finger leaves a blank column to the next string.
void SetFingerRowFont(TCanvas& canvas, const TDiagramSize& size, const ChordRecord& chord, int n,
                      TColor colour)
{
    constexpr int LargestPoints = 7;
    constexpr int SmallestPoints = 5;
    for (int points = LargestPoints;; --points) {
        SetScreenFont(canvas, "Small Fonts", points, 0, colour);
        int widest = 0;
        for (int s = 1; s <= n; ++s) {
            widest = std::max(widest, canvas.TextWidth(FingerText(chord.Fingers[s])));
        }
        if (widest < size.Pitch || points == SmallestPoints) {
            return;
        }
    }
}

void DrawDiagram(const TDiagramSize& size, const ChordRecord& chord, TCanvas& canvas, int x, int stringCount,
                 TColor colour, bool showFingering, bool showName, int y)
{
    // Rows outside the grid are left out rather than drawn.
    const int n = DiagramStringCount(stringCount);
    const int p = size.Pitch;
    const int r = p * (n - 1);
    const int xl = GridLeft(size, x, n);
    const int t = y + size.TopShift;
    const int k = chord.BaseFret == 1 ? 2 : 0;
    const auto stringX = [&](int s) { return xl + r - p * (s - 1); };
    const auto rowOf = [&](int fret) { return fret - chord.BaseFret + 1; };
    const auto rowTop = [&](int row) { return t + p * (row - 1); };

    canvas.Pen().SetColor(colour);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(bsClear);
    SetScreenFont(canvas, "Small Fonts", 7, 0, colour);

    if (n > 0) {
        for (int i = 0; i <= GridRows; ++i) {
            HorizontalLine(canvas, xl, xl + r, t + p * i);
        }
        for (int c = 0; c < n; ++c) {
            VerticalLine(canvas, xl + p * c, t, t + GridRows * p);
        }
        if (chord.BaseFret == 1) {
            HorizontalLine(canvas, xl, xl + r, t - 2);
        }
    }
    for (int s = 1; s <= n; ++s) {
        const int fret = chord.Frets[s];
        if (fret < 0) {
            PaintMutedMark(canvas, size, stringX(s), t - k);
        } else if (fret == 0) {
            PaintOpenMark(canvas, size, colour, stringX(s), t - k);
        } else if (const int row = rowOf(fret); row >= 1 && row <= GridRows) {
            PaintFrettedMark(canvas, size, colour, stringX(s), rowTop(row));
        }
    }
    const int barres = std::min<int>(chord.BarreCount, ChordRecord::MaxBarres);
    for (int b = 1; b <= barres && n > 0; ++b) {
        const int row = rowOf(chord.BarreFret[b]);
        if (row < 1 || row > GridRows) {
            continue;
        }
        const int first = std::clamp<int>(chord.BarreFirstString[b], 1, n);
        const int last = std::clamp<int>(chord.BarreLastString[b], 1, n);
        PaintBarre(canvas, size, colour, stringX(std::max(first, last)), stringX(std::min(first, last)),
                   rowTop(row));
    }
    canvas.Brush().SetStyle(bsClear);
    if (chord.BaseFret > 1) {
        const std::string label = std::to_string(chord.BaseFret);
        canvas.TextOut(BaseFretLabelLeft(canvas, size, label, xl), t + size.LabelTop, label);
    }
    int nameTop = y + size.FingerRowTop;
    if (ShowsFingering(chord, showFingering, n)) {
        SetFingerRowFont(canvas, size, chord, n, colour);
        for (int s = 1; s <= n; ++s) {
            TextCentredOn(canvas, stringX(s), nameTop, FingerText(chord.Fingers[s]));
        }
        SetScreenFont(canvas, "Small Fonts", 7, 0, colour);
        nameTop += TextRowHeight;
    }
    if (ShowsName(chord, showName)) {
        TextCentredOn(canvas, xl + Rnd(r / 2.0), nameTop, chord.Name);
    }
}

} // namespace

void DrawChordDiagram(const ChordRecord& chord, TCanvas& canvas, int x, int stringCount, TColor colour,
                      bool showFingering, bool showName, int y)
{
    DrawDiagram(Small, chord, canvas, x, stringCount, colour, showFingering, showName, y);
}

void DrawChordDiagramMedium(const ChordRecord& chord, TCanvas& canvas, int x, int stringCount, TColor colour,
                            bool showFingering, bool showName, int y)
{
    DrawDiagram(Medium, chord, canvas, x, stringCount, colour, showFingering, showName, y);
}

void DrawChordDiagramLarge(const ChordRecord& chord, TCanvas& canvas, int x, int stringCount, TColor colour,
                           bool showFingering, bool showName, int y)
{
    DrawDiagram(Large, chord, canvas, x, stringCount, colour, showFingering, showName, y);
}

int ChordDiagramLeft(const ChordRecord& chord, TCanvas& canvas, int pitch, int x, int stringCount)
{
    const TDiagramSize& size = SizeOfPitch(pitch);
    const int xl = GridLeft(size, x, DiagramStringCount(stringCount));
    if (chord.BaseFret <= 1) {
        return xl - size.MarkReach;
    }
    SetScreenFont(canvas, "Small Fonts", 7, 0, canvas.Font().Color());
    return std::min(xl - size.MarkReach, BaseFretLabelLeft(canvas, size, std::to_string(chord.BaseFret), xl));
}

int ChordDiagramTop(const ChordRecord& chord, int pitch, int y)
{
    const TDiagramSize& size = SizeOfPitch(pitch);
    // An open string's mark is as high as a muted one's cross, and both stand a nut's rows higher at
    // the first fret.
    const int nut = chord.BaseFret == 1 ? 2 : 0;
    return y + size.TopShift - nut - size.MutedHeight;
}

int ChordDiagramBottom(const ChordRecord& chord, int pitch, int y, int stringCount, bool showFingering,
                       bool showName)
{
    const TDiagramSize& size = SizeOfPitch(pitch);
    int bottom = y + size.TopShift + GridRows * size.Pitch + 1;
    int rowTop = y + size.FingerRowTop;
    if (ShowsFingering(chord, showFingering, DiagramStringCount(stringCount))) {
        rowTop += TextRowHeight;
        bottom = rowTop;
    }
    return ShowsName(chord, showName) ? rowTop + TextRowHeight : bottom;
}

TColumnSpan ChordDiagramColumns(const ChordRecord& chord, TCanvas& canvas, int pitch, int x, int stringCount,
                                bool showName)
{
    const TDiagramSize& size = SizeOfPitch(pitch);
    const int n = DiagramStringCount(stringCount);
    const int r = size.Pitch * (n - 1);
    const int xl = GridLeft(size, x, n);
    // A cross over the highest string reaches furthest right of its line.
    TColumnSpan span{ChordDiagramLeft(chord, canvas, pitch, x, stringCount), xl + r + size.MutedB1 + 1};
    SetScreenFont(canvas, "Small Fonts", 7, 0, canvas.Font().Color());
    if (ShowsName(chord, showName)) {
        const int width = canvas.TextWidth(chord.Name);
        const int left = xl + Rnd(r / 2.0) - Rnd(width / 2.0);
        span = TColumnSpan{std::min(span.Left, left), std::max(span.Right, left + width)};
    }
    return span;
}

void ComputeBarres(int fret1, int fret2, int fret3, int fret4, int fret5, int fret6, int fret7, int baseFret,
                   bool manual, ChordRecord& out)
{
    const std::array<int, MaxStrings + 1> frets{0, fret1, fret2, fret3, fret4, fret5, fret6, fret7};
    out.BarreCount = 0;
    for (int row = 1; row <= GridRows; ++row) {
        const int fret = baseFret + row - 1;
        // An open string cannot be barred, and a barre's fret must fit the record.
        if (fret < 1 || fret > 255) {
            continue;
        }
        int count = 0;
        int last = 0;
        for (int s = 1; s <= MaxStrings; ++s) {
            // A string fretted lower than the barre, or open, would sound under the finger.
            if (frets[s] >= 0 && frets[s] < fret) {
                break;
            }
            if (frets[s] == fret) {
                ++count;
                last = s;
            }
        }
        const bool made =
            manual ? ManualBarres[row] && (count >= 2 || (count == 1 && last != 1)) : count >= 2;
        if (made) {
            ++out.BarreCount;
            out.BarreFret[out.BarreCount] = static_cast<uint8_t>(fret);
            out.BarreFirstString[out.BarreCount] = 1;
            out.BarreLastString[out.BarreCount] = static_cast<uint8_t>(last);
        }
    }
}

std::string FingerText(int finger)
{
    if (finger == 0) {
        return "T";
    }
    if (finger >= 1 && finger <= 4) {
        return std::to_string(finger);
    }
    return "-";
}

void ResetCurrentChordDiagram()
{
    const uint8_t showFingering = CurrentChord.ShowFingering;
    CurrentChord = ChordRecord{};
    CurrentChord.ShowFingering = showFingering;
}
