#include "render/uImpressionPortee.h"

#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "render/uDiagramme2.h"
#include "render/uEtiquettes.h"
#include "render/uImpression.h"
#include "render/uImpressionRythme.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uDiagramme.h"
#include "score/uNoteNames.h"
#include "score/uPartition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The room between an alternate ending's foot and the texts under it, in print units.
constexpr double EndingClearance = 1;

// The y of a string line, string 1 at y.
double StringY(double y, int string)
{
    return y + (string - 1) * ParamImp.StringGap_Prt;
}

double NotationLineY(double y, double lines)
{
    return y + ParamImp.NotationTop_Prt + lines * ParamImp.NotationLineGap_Prt;
}

// The lowest line of the track's band: its last string, or the notation staff's bottom line under it.
double StaffBottom(const cMesurePiste& cell, double y)
{
    return Affichage->ShowNotation ? NotationLineY(y, 4) : StringY(y, cell.Track->StringCount);
}

// The right margin's pixel column, where the author and the footer end.
int RightMarginColumn()
{
    const double scale = static_cast<double>(ParamImp.Scale);
    return Rnd((PageWidthPx / scale - ParamImp.MargeDroiteLignes) * scale);
}

// The horizontal middle of the print zone in pixels, which the title and the track name centre on.
int ZoneMiddle()
{
    const double width = PageWidthPx / static_cast<double>(ParamImp.Scale);
    return Rnd(static_cast<double>((width - ParamImp.MargeDroiteLignes + ParamImp.MargeGaucheLignes) *
                                   ParamImp.Scale / 2));
}

const cPiste* CursorTrack()
{
    return CurrentScore && CurrentScore->CursorCell ? CurrentScore->CursorCell->Track : nullptr;
}

// The cursor's track name, which the single-track view prints with the title.
std::string SingleTrackName()
{
    const cPiste* track = CursorTrack();
    return track && !Affichage->MultitrackView ? track->Name : std::string();
}

// The face of a holder font, for texts drawn in that face at sizes of their own.
std::string HolderFace(const char* holder, const TMyFont& setting)
{
    SelectPrintFont(*PrintCanvas, holder, setting);
    return PrintCanvas->Font().Name();
}

void HolderFaceFont(const std::string& face, double size)
{
    SelectPrintFont(*PrintCanvas, TPrintFixedFont{face.c_str(), size, 0});
}

// Two beamed eighths equal a triplet of a quarter and an eighth: the figure of the triplet feel,
// its origin at the left margin and the heads' top at y1.
void DrawTripletFeel(double y1)
{
    TCanvas& canvas = *PrintCanvas;
    BlackInk(canvas);
    for (const double left : {0.0, 3.0, 8.0, 12.0}) {
        canvas.Ellipse(PrintColumn(left), PrintRow(y1), PrintColumn(left + 1.2), PrintRow(y1 + 0.8));
    }
    const double stemTop = y1 - 1.6;
    const auto line = [&](double width, const std::vector<std::pair<double, double>>& points) {
        BlackInk(canvas, PrintLength(width));
        canvas.MoveTo(PrintColumn(points[0].first), PrintRow(points[0].second));
        for (std::size_t i = 1; i < points.size(); ++i) {
            canvas.LineTo(PrintColumn(points[i].first), PrintRow(points[i].second));
        }
    };
    for (const double x : {1.1, 4.1, 9.1, 13.1}) {
        line(0.2, {{x, y1 + 0.4}, {x, stemTop}});
    }
    line(0.35, {{1.1, stemTop}, {4.1, stemTop}});
    line(0.13, {{13.1, stemTop}, {13.8, y1 - 0.9}, {13.8, y1 - 0.7}, {13.5, y1 - 0.4}});
    BlackInk(canvas, PrintLength(0.15));
    const int left = PrintColumn(9.1);
    const int right = PrintColumn(13.1);
    const int top = PrintRow(y1 - 3.1);
    const int bottom = PrintRow(y1 - 1.1);
    // The upper half, counter-clockwise from the right end to the left one.
    canvas.Arc(left, top, right, bottom, right, (top + bottom) / 2, left, (top + bottom) / 2);

    const std::string face = HolderFace("FontComment_Prt", ParamImp.FontComment_Prt);
    HolderFaceFont(face, 8);
    PrintText(canvas, PrintColumn(5.5), PrintRow(y1 - 2.3), "=");
    HolderFaceFont(face, 5);
    PrintText(canvas, PrintColumn(10.6), PrintRow(y1 - 5.1), "3");
}

// The tunings the tablature reads without names: guitar, seven-string-less bass guitars included.
bool IsStandardTuning(const cPiste& track)
{
    static const std::vector<std::vector<int>> standard{
        {64, 59, 55, 50, 45, 40}, {47, 43, 38, 33, 28, 23}, {43, 38, 33, 28, 23}, {43, 38, 33, 28}};
    const std::vector<int> tuning(track.Tuning.begin() + 1, track.Tuning.begin() + 1 + track.StringCount);
    return std::find(standard.begin(), standard.end(), tuning) != standard.end();
}

// The two rows, in string gaps below the first string line, of a repeat sign's dots. A tablature of
// fewer than four strings has them half a gap either side of its middle: in the two spaces of three
// strings, on the two lines of two, above and below a single line.
std::array<double, 2> RepeatDotRows(int strings)
{
    if (strings >= 6) {
        return {1.5, 3.5};
    }
    if (strings >= 4) {
        return {0.5, 2.5};
    }
    const double middle = (strings - 1) / 2.0;
    return {middle - 0.5, middle + 0.5};
}

// The column where the signatures of a bar start: after the opening lines of the score or of a repeat.
double SignatureColumn(double x)
{
    return x + ParamImp.SignatureIndent_Prt + 1.5;
}

// Chord diagram sizes in print units: the grid pitch and the positions of its marks.
struct TDiagramGrid
{
    double Pitch;
    double Left;
    double Top;
    int Strings;

    double StringX(int string) const { return Left + (Strings - string) * Pitch; }
    double RowMiddle(int row) const { return Top + Pitch / 2 + row * Pitch; }
};

// The diagram draws from the page edge rather than from the left margin.
int PageColumn(double x)
{
    return Rnd(static_cast<double>(x * ParamImp.Scale));
}

void DiagramLine(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    Line(canvas, PageColumn(x1), PrintRow(y1), PageColumn(x2), PrintRow(y2));
}

void DiagramDisc(TCanvas& canvas, double x, double y, double radius, bool filled)
{
    canvas.Brush().SetStyle(filled ? bsSolid : bsClear);
    canvas.Ellipse(PageColumn(x - radius), PrintRow(y - radius), PageColumn(x + radius) + 1,
                   PrintRow(y + radius) + 1);
}

bool BarreCovers(const ChordRecord& chord, int fret, int string)
{
    const int barres = std::min<int>(chord.BarreCount, ChordRecord::MaxBarres);
    for (int b = 1; b <= barres; ++b) {
        const int low = std::min(chord.BarreFirstString[b], chord.BarreLastString[b]);
        const int high = std::max(chord.BarreFirstString[b], chord.BarreLastString[b]);
        if (chord.BarreFret[b] == fret && string >= low && string <= high) {
            return true;
        }
    }
    return false;
}

// The crosses of muted strings, the circles of open strings and the dots of fretted ones.
void DrawDiagramMarks(TCanvas& canvas, const TDiagramGrid& grid, const ChordRecord& chord, double markY)
{
    const double radius = grid.Pitch / 3.5;
    for (int s = 1; s <= grid.Strings; ++s) {
        const int fret = chord.Frets[s];
        const double x = grid.StringX(s);
        if (fret < 0) {
            DiagramLine(canvas, x - radius, markY - radius, x + radius, markY + radius);
            DiagramLine(canvas, x + radius, markY - radius, x - radius, markY + radius);
        } else if (fret == 0) {
            DiagramDisc(canvas, x, markY, radius, false);
        } else if (!BarreCovers(chord, fret, s)) {
            DiagramDisc(canvas, x, grid.RowMiddle(fret - chord.BaseFret), radius, true);
        }
    }
}

void DrawDiagramBarres(TCanvas& canvas, const TDiagramGrid& grid, const ChordRecord& chord)
{
    const double radius = grid.Pitch / 3.5;
    const int barres = std::min<int>(chord.BarreCount, ChordRecord::MaxBarres);
    for (int b = 1; b <= barres; ++b) {
        const double y = grid.RowMiddle(chord.BarreFret[b] - chord.BaseFret);
        const double from = grid.StringX(chord.BarreFirstString[b]);
        const double to = grid.StringX(chord.BarreLastString[b]);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Rectangle(PageColumn(std::min(from, to)), PrintRow(y - radius),
                         PageColumn(std::max(from, to)) + 1, PrintRow(y + radius) + 1);
        DiagramDisc(canvas, from, y, radius, true);
        DiagramDisc(canvas, to, y, radius, true);
    }
}

} // namespace

void DrawPageHeader()
{
    TCanvas& canvas = *PrintCanvas;
    const TZoneImpression& p = ParamImp;
    const cInformations& info = *CurrentScore->Informations;
    const double y0 = p.PenY;
    const double e1 = p.Esp_Titre_Auteur_Prt / 2.0;
    if (p.AffTitre_Prt) {
        SelectPrintFont(canvas, "FontTitle_Prt", p.FontTitle_Prt);
        TextCentred(canvas, ZoneMiddle(), PrintRow(y0), info.Title);
        if (const std::string name = SingleTrackName(); !name.empty()) {
            SelectPrintFont(canvas, "FontTitle_Prt", p.FontTitle_Prt, 0.5);
            canvas.Font().SetStyle(0);
            TextCentred(canvas, ZoneMiddle(), PrintRow(y0 + 10), "(" + name + ")");
        }
    }
    if (p.AffAuteur_Prt) {
        SelectPrintFont(canvas, "FontAuteur_Prt", p.FontAuteur_Prt);
        TextRightAligned(canvas, RightMarginColumn(), PrintRow(y0 + 20 + e1), info.Author);
    }
    if (p.AffComment_Prt) {
        SelectPrintFont(canvas, "FontComment_Prt", p.FontComment_Prt);
        PrintText(canvas, PrintColumn(0), PrintRow(y0 + 20 + e1), info.Instructions);
    }
    if (!p.AffTriplet_Prt) {
        return;
    }
    if (info.TripletFeel) {
        DrawTripletFeel(y0 + 30 + e1);
    }
    const cPiste* track = CursorTrack();
    if (track && track->Capo > 0 && !Affichage->MultitrackView) {
        SelectPrintFont(canvas, "FontComment_Prt", p.FontComment_Prt);
        canvas.Font().SetStyle(0);
        PrintText(canvas, PrintColumn(info.TripletFeel ? 18 : 0), PrintRow(y0 + 27 + e1),
                  "Capo " + std::to_string(track->Capo));
    }
}

void DrawPageFooter(int page)
{
    const TZoneImpression& p = ParamImp;
    if (!p.AffNumP_Prt) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    std::string text = CurrentScore->Informations->Title;
    if (const std::string name = SingleTrackName(); !name.empty()) {
        text += " (" + name + ")";
    }
    text += " - " + std::to_string(page);
    SelectPrintFont(canvas, "FontNumPage_Prt", p.FontNumPage_Prt);
    const double scale = static_cast<double>(p.Scale);
    const int bottom = Rnd((PageHeightPx / scale - p.MargeBassePart) * scale);
    TextRightAligned(canvas, RightMarginColumn(), bottom - canvas.TextHeight(text), text);
}

double PageFooterHeight()
{
    if (!ParamImp.AffNumP_Prt) {
        return 0;
    }
    const TLayoutMeasuring measuring;
    TCanvas& canvas = *PrintCanvas;
    SelectPrintFont(canvas, "FontNumPage_Prt", ParamImp.FontNumPage_Prt);
    // A blank print unit keeps the music clear of the footer's line.
    constexpr double clearance = 1;
    return canvas.TextHeight("0") / static_cast<double>(ParamImp.Scale) + clearance;
}

namespace {

// The tuning letters stand right-aligned this far before the staff, in print units.
constexpr double TuningGap = 2;

void SelectTuningFont(TCanvas& canvas)
{
    SelectPrintFont(canvas, "FontNotes_Prt", ParamImp.FontNotes_Prt);
    canvas.Font().SetSize(canvas.Font().Size() - 1);
    canvas.Font().SetStyle(0);
}

} // namespace

double PrintTuningReach(const cMesurePiste& cell)
{
    const cPiste& track = *cell.Track;
    if (!ParamImp.AffTriplet_Prt || track.Drum || IsStandardTuning(track)) {
        return 0;
    }
    const TLayoutMeasuring measuring;
    TCanvas& canvas = *PrintCanvas;
    SelectTuningFont(canvas);
    int widest = 0;
    for (int s = 1; s <= track.StringCount; ++s) {
        widest = std::max(widest, canvas.TextWidth(PitchClassName(track.Tuning[s], true)));
    }
    return TuningGap + widest / static_cast<double>(ParamImp.Scale);
}

void DrawPrintTuning(const cMesurePiste& cell, double x)
{
    const cPiste& track = *cell.Track;
    if (IsStandardTuning(track)) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    SelectTuningFont(canvas);
    for (int s = 1; s <= track.StringCount; ++s) {
        const std::string name = PitchClassName(track.Tuning[s], true);
        TextRightAligned(canvas, PrintColumn(x - TuningGap),
                         CentredTop(canvas, StringY(ParamImp.PenY, s), name), name);
    }
}

void DrawPrintBarNumber(int barNumber, double x)
{
    if (!ParamImp.AffNum_Prt) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    SelectPrintFont(canvas, FontNumM_Prt);
    const std::string text = std::to_string(barNumber);
    // Centred on x, but never starting in the left margin: a number of two digits centred on a
    // system's start would.
    const int left = std::max(PrintColumn(0), PrintColumn(x) - Rnd(canvas.TextWidth(text) / 2.0));
    PrintText(canvas, left, PrintRow(ParamImp.PenY - 1) - canvas.TextHeight(text), text);
}

void DrawPrintStaffLines(const cMesurePiste& cell, double y, double xStart, double xEnd, int gapLeft,
                         int gapRight)
{
    TCanvas& canvas = *PrintCanvas;
    const int height = PrintLength(ParamImp.LineThickness_Prt) + 1;
    const int left = PrintColumn(xStart);
    const int right = PrintColumn(xEnd) + 1;
    const auto band = [&](double top) {
        FillBlack(canvas, left, PrintRow(top), right, PrintRow(top) + height);
    };
    const int strings = cell.Track->StringCount;
    for (int s = 1; s <= strings; ++s) {
        if (s == 1 || s == strings || gapLeft > gapRight) {
            band(StringY(y, s));
            continue;
        }
        const int top = PrintRow(StringY(y, s));
        FillBlack(canvas, left, top, std::max(left, gapLeft), top + height);
        FillBlack(canvas, std::min(right, gapRight + 1), top, right, top + height);
    }
    if (Affichage->ShowNotation) {
        for (int k = 0; k < 5; ++k) {
            band(NotationLineY(y, k));
        }
    }
}

void DrawPrintBarLine(const cMesurePiste& cell, TPrintBarWeight weight, TPrintBarSide side, bool doubled,
                      double y, double x)
{
    const double t = weight == bwThick ? ParamImp.ThickBarLine_Prt : ParamImp.ThinBarLine_Prt;
    const int width = PrintLength(t) + 1;
    const int top = PrintRow(y);
    const int bottom = PrintRow(StaffBottom(cell, y)) + 1;
    const int px = PrintColumn(x);
    const int left = side == bsRightOfX ? px : px + 1 - width;
    TCanvas& canvas = *PrintCanvas;
    FillBlack(canvas, left, top, left + width, bottom);
    if (doubled && side == bsLeftOfX) {
        const int shift = PrintLength(ParamImp.BarLineGap_Prt + t);
        FillBlack(canvas, left - shift, top, left - shift + width, bottom);
    }
}

void DrawPrintDot(double radius, double y, double x)
{
    TCanvas& canvas = *PrintCanvas;
    BlackInk(canvas);
    const int cx = PrintColumn(x);
    const int cy = PrintRow(y);
    const int r = PrintLength(radius);
    canvas.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
}

void DrawPrintFinalBar(const cMesurePiste& cell, TPrintBarEnd kind, double y, double x)
{
    const double d = kind == beStart ? 1 : -1;
    const TPrintBarSide side = kind == beStart ? bsRightOfX : bsLeftOfX;
    DrawPrintBarLine(cell, bwThick, side, false, y, x);
    DrawPrintBarLine(cell, bwThin, side, false, y,
                     x + d * (ParamImp.ThickBarLine_Prt + ParamImp.BarLineGap_Prt));
}

void DrawPrintRepeatSign(const cMesurePiste& cell, TPrintBarEnd kind, double y, double x)
{
    const TZoneImpression& p = ParamImp;
    DrawPrintFinalBar(cell, kind, y, x);
    const double d = kind == beStart ? 1 : -1;
    const double dotX = x + d * (p.ThickBarLine_Prt + p.BarLineGap_Prt + p.RepeatDot_Prt + p.ThinBarLine_Prt +
                                 p.RepeatDotGap_Prt);
    for (const double row : RepeatDotRows(cell.Track->StringCount)) {
        DrawPrintDot(p.RepeatDot_Prt, y + row * p.StringGap_Prt, dotX);
    }
    if (Affichage->ShowNotation) {
        for (const double lines : {1.5, 2.5}) {
            DrawPrintDot(p.RepeatDotNotation_Prt, NotationLineY(y, lines), dotX);
        }
    }
    const int count = cell.Bar->RepeatEnd;
    if (kind == beEnd && count > 1) {
        TCanvas& canvas = *PrintCanvas;
        SelectPrintFont(canvas, "FontRenv_Prt", p.FontRenv_Prt);
        const std::string text = std::to_string(count) + "x";
        TextRightAligned(canvas, PrintColumn(x), CentredTop(canvas, y - p.RepeatCountRaise_Prt, text), text,
                         true);
    }
}

namespace {

// The foot of an alternate ending's bracket over the cell's first string line at y. Close over the
// tablature: two string gaps up, clear of the effect row, the bends and the bar number of a system's
// first bar; higher only when the bar prints texts, chord names or diagrams, whose tops it then
// clears by a unit with its foot (its label reaches a little below the foot).
double EndingBase(const cMesurePiste& cell, double y)
{
    const TZoneImpression& p = ParamImp;
    double base = y - 2 * p.StringGap_Prt - p.EspPortees_Prt / 2.0;
    if (const std::optional<int> texts = PrintTextsTop(cell)) {
        base = std::min(base, *texts / static_cast<double>(p.Scale) - EndingClearance);
    }
    return base;
}

} // namespace

double PrintHeadroom(const cMesurePiste& cell)
{
    const TZoneImpression& p = ParamImp;
    double top = p.PenY;
    if (const std::optional<int> texts = PrintTextsTop(cell)) {
        top = *texts / static_cast<double>(p.Scale);
    }
    if (cell.Bar->AlternateEnding > 0) {
        top = std::min(top, EndingBase(cell, p.PenY) - p.EndingHook_Prt);
    }
    return p.PenY - top;
}

void DrawPrintAlternateEnding(const cMesurePiste& cell, int /*barNumber*/, int ending, double y, double x)
{
    const TZoneImpression& p = ParamImp;
    const double base = EndingBase(cell, y);
    TCanvas& canvas = *PrintCanvas;
    BlackInk(canvas, PrintLength(p.EndingThickness_Prt));
    const int hookTop = PrintRow(base - p.EndingHook_Prt);
    canvas.MoveTo(PrintColumn(x), PrintRow(base));
    canvas.LineTo(PrintColumn(x), hookTop);
    canvas.LineTo(PrintColumn(x + p.EndingLength_Prt), hookTop);
    SelectPrintFont(canvas, "FontRenv_Prt", p.FontRenv_Prt);
    canvas.Font().SetStyle(0);
    PrintText(canvas, PrintColumn(x + 0.8), PrintRow(base - p.EndingHook_Prt + 0.3),
              AlternateEndingLabel(*cell.Bar, ending));
}

double PrintTimeSignatureWidth(int numerator, int denominator)
{
    TCanvas& canvas = *PrintCanvas;
    SelectPrintGlyphFont(canvas, 25);
    const std::size_t digits = std::max(std::to_string(numerator).size(), std::to_string(denominator).size());
    const double digit = canvas.TextWidth("0") / static_cast<double>(ParamImp.Scale);
    return ParamImp.TimeSignatureWidth_Prt + static_cast<double>(digits - 1) * digit;
}

namespace {

// Where a time signature's numbers stand: each text with the top left pixel of its cell.
struct TSignatureNumber
{
    std::string Text;
    int Left = 0;
    int Top = 0;
};

// Leaves the signature's glyph font on the canvas.
std::array<TSignatureNumber, 2> PlaceTimeSignature(TCanvas& canvas, const cMesurePiste& cell, int barNumber,
                                                   int numerator, int denominator, double y, double x)
{
    const TZoneImpression& p = ParamImp;
    double xc = SignatureColumn(x);
    if (cell.Bar->RepeatStart) {
        xc += p.RepeatStartIndent_Prt;
    } else if (barNumber == 1) {
        xc += p.FirstBarIndent_Prt;
    }
    // A number of two digits ("12/8") grows to the right, its left edge where one digit's is, so
    // that it stays clear of the bar line before it.
    xc += (PrintTimeSignatureWidth(numerator, denominator) - p.TimeSignatureWidth_Prt) / 2;
    // The digits fill a six-string staff, a quarter of its height from each end; a staff of fewer
    // strings takes them smaller by its height, or its two digits would run into each other.
    const double span = (cell.Track->StringCount - 1) * p.StringGap_Prt;
    const double fullSpan = 5 * p.StringGap_Prt;
    SelectPrintGlyphFont(canvas, span >= fullSpan ? 25.0 : std::max(8.0, 25 * span / fullSpan));
    const auto place = [&](int value, double middle) {
        std::string text = std::to_string(value);
        const int left = PrintColumn(xc) - Rnd(canvas.TextWidth(text) / 2.0);
        const int top = CentredTop(canvas, middle, text);
        return TSignatureNumber{std::move(text), left, top};
    };
    return {place(numerator, y + span / 4), place(denominator, y + 3 * span / 4)};
}

} // namespace

void DrawPrintTimeSignature(const cMesurePiste& cell, int barNumber, int numerator, int denominator, double y,
                            double x)
{
    TCanvas& canvas = *PrintCanvas;
    for (const TSignatureNumber& number :
         PlaceTimeSignature(canvas, cell, barNumber, numerator, denominator, y, x)) {
        PrintText(canvas, number.Left, number.Top, number.Text);
    }
}

TRect PrintTimeSignatureBox(const cMesurePiste& cell, double x)
{
    TCanvas& canvas = *PrintCanvas;
    const cMesure& bar = *cell.Bar;
    const TCanvasStateGuard guard(canvas);
    const auto [top, bottom] =
        PlaceTimeSignature(canvas, cell, bar.Number, bar.Numerator, bar.Denominator, ParamImp.PenY, x);
    const TSize upper = canvas.TextExtent(top.Text);
    const TSize lower = canvas.TextExtent(bottom.Text);
    return Rect(std::min(top.Left, bottom.Left), top.Top,
                std::max(top.Left + upper.cx, bottom.Left + lower.cx), bottom.Top + lower.cy);
}

namespace {

// What a bar prints at its start on the notation staff: the clef at the start of a system (and of the
// score), the key signature with it and where the key changes, the old key's cancelling naturals
// after the new key's signs.
struct TClefAndKey
{
    const char* Clef = nullptr;
    double ClefLine = 0;
    double ClefLeft = 0;
    double KeyStart = 0;
    int Signs = 0;
};

// Placed from a bar starting at x; nothing when the staff is hidden or the bar changes neither.
TClefAndKey PlaceClefAndKey(const cMesurePiste& cell, bool systemStart, double x)
{
    TClefAndKey placed;
    const cMesure& bar = *cell.Bar;
    const cMesure* previous = cell.PreviousInTrack ? cell.PreviousInTrack->Bar : nullptr;
    // Every system starts with its clef and whole key, so that each line reads on its own.
    const bool clef = !previous || systemStart;
    const bool keyChange = previous && previous->Key != bar.Key;
    if (!Affichage->ShowNotation || !(clef || keyChange)) {
        return placed;
    }
    const cPiste& track = *cell.Track;
    const double xc = SignatureColumn(x);
    const int octave = cPartition::NotationOctave(track);
    const double repeat = bar.RepeatStart ? 1 : 0;
    placed.KeyStart = xc;
    if (clef) {
        placed.Clef = track.Drum ? "]" : octave == 12 ? ";" : ":";
        placed.ClefLine = track.Drum ? 2 : octave == 12 ? 1 : 3;
        placed.ClefLeft = xc + repeat;
        placed.KeyStart = xc + ParamImp.TimeSignatureWidth_Prt + 3 + repeat;
    }
    if (!track.Drum) {
        placed.Signs = keyChange ? std::max(std::abs(bar.Key), std::abs(previous->Key)) : std::abs(bar.Key);
    }
    return placed;
}

// The key signature's i-th sign: the new key's sharps or flats, then the old key's naturals.
const char* KeySignGlyph(const cMesure& bar, int i)
{
    return i >= std::abs(bar.Key) ? "F" : bar.Key >= 0 ? "D" : "E";
}

} // namespace

void DrawPrintClefAndKey(const cMesurePiste& cell, double y, double x)
{
    const TClefAndKey placed = PlaceClefAndKey(cell, cell.Bar->Number == SystemFirstBar, x);
    if (!placed.Clef && placed.Signs == 0) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    if (placed.Clef) {
        SelectPrintGlyphFont(canvas, 25);
        PrintText(canvas, PrintColumn(placed.ClefLeft),
                  CentredTop(canvas, NotationLineY(y, placed.ClefLine), placed.Clef), placed.Clef);
    }
    SelectPrintGlyphFont(canvas, 20);
    static constexpr std::array<int, 7> flatSteps{34, 37, 33, 36, 32, 35, 31};
    static constexpr std::array<int, 7> sharpSteps{38, 35, 39, 36, 33, 37, 34};
    const cMesure& bar = *cell.Bar;
    const auto& steps = bar.Key > 0 ? sharpSteps : flatSteps;
    const int lowered = cPartition::NotationOctave(*cell.Track) == 12 ? 2 : 0;
    for (int i = 0; i < placed.Signs; ++i) {
        const char* sign = KeySignGlyph(bar, i);
        const double middle = y + NotationStaffOffset(steps[static_cast<std::size_t>(i)] - lowered);
        PrintText(canvas, PrintColumn(placed.KeyStart + 2 * i), CentredTop(canvas, middle, sign), sign);
    }
}

double PrintClefAndKeyEnd(const cMesurePiste& cell, bool systemStart)
{
    const TClefAndKey placed = PlaceClefAndKey(cell, systemStart, 0);
    TCanvas& canvas = *PrintCanvas;
    const TCanvasStateGuard guard(canvas);
    double end = 0;
    if (placed.Clef) {
        SelectPrintGlyphFont(canvas, 25);
        end = placed.ClefLeft + canvas.TextWidth(placed.Clef) / static_cast<double>(ParamImp.Scale);
    }
    if (placed.Signs > 0) {
        SelectPrintGlyphFont(canvas, 20);
        const int last = placed.Signs - 1;
        end = placed.KeyStart + 2 * last +
              canvas.TextWidth(KeySignGlyph(*cell.Bar, last)) / static_cast<double>(ParamImp.Scale);
    }
    return end;
}

namespace {

// The base fret's number of a printed diagram, at the diagram's size.
TPrintFixedFont DiagramNumberFont()
{
    return {"Arial", 6 * PrintChordScale(), 0};
}

bool PrintsDiagramName(const ChordRecord& chord, bool withName)
{
    return withName && !chord.Name.empty() && ParamImp.AffChordsName_Prt;
}

} // namespace

TPrintDiagramLeft PrintDiagramLeft(const cMesurePiste& cell, const ChordRecord& chord, bool withName)
{
    const TZoneImpression& p = ParamImp;
    const double r = p.DiagramGap_Prt * PrintChordScale();
    const int n = std::clamp(cell.Track->StringCount, 1, MaxStrings);
    TCanvas& canvas = *PrintCanvas;
    // The grid stands centred in the width of six strings, shifted by whole print units.
    const double grid = 2.5 * r - Rnd((6 - n) * r / 2);
    double reach = 0;
    if (chord.BaseFret > 1) {
        SelectPrintFont(canvas, DiagramNumberFont());
        reach = 2 * r / 3 + canvas.TextWidth(std::to_string(chord.BaseFret)) / static_cast<double>(p.Scale);
    }
    if (PrintsDiagramName(chord, withName)) {
        SelectPrintFont(canvas, "FontAccDiag_Prt", p.FontAccDiag_Prt);
        reach = std::max(reach,
                         canvas.TextWidth(chord.Name) / 2.0 / static_cast<double>(p.Scale) - (n - 1) * r / 2);
    }
    return {grid, reach};
}

namespace {

// The grid of a printed diagram drawn at (x, y).
TDiagramGrid PrintDiagramGrid(const cMesurePiste& cell, const ChordRecord& chord, bool withName, double y,
                              double x)
{
    const TZoneImpression& p = ParamImp;
    const double r = p.DiagramGap_Prt * PrintChordScale();
    const int n = std::clamp(cell.Track->StringCount, 1, MaxStrings);
    const auto [gridLeft, reach] = PrintDiagramLeft(cell, chord, withName);
    double left = x - gridLeft;
    // By a system's first beat the base fret's number, or a name wider than the grid, would stand in
    // the left margin: the diagram then moves right until they start at the margin.
    left += std::max(0.0, p.MargeGaucheLignes - (left - reach));
    return TDiagramGrid{r, left, y - 5 * r, n};
}

// The top of the fingering row under a printed diagram's grid.
int FingerRowTop(const TDiagramGrid& grid)
{
    return PrintRow(grid.Top + 5.25 * grid.Pitch);
}

} // namespace

TRect PrintChordDiagramBox(const cMesurePiste& cell, const ChordRecord& chord, bool withName, double y,
                           double x)
{
    const TDiagramGrid grid = PrintDiagramGrid(cell, chord, withName, y, x);
    const double r = grid.Pitch;
    const double right = grid.Left + (grid.Strings - 1) * r;
    // The marks reach a radius past the outer strings' lines, and stand over the nut at the first fret.
    const double radius = r / 3.5;
    const double markY = grid.Top - 2 * radius - (chord.BaseFret == 1 ? r / 3 : 0);
    const double reach = PrintDiagramLeft(cell, chord, withName).Reach;
    TRect box = Rect(PageColumn(grid.Left - std::max(reach, radius)), PrintRow(markY - radius),
                     PageColumn(right + radius) + 1, PrintRow(grid.Top + 5 * r) + 1);
    const auto widen = [&box](int left, int right, int bottom) {
        box =
            Rect(std::min(box.Left, left), box.Top, std::max(box.Right, right), std::max(box.Bottom, bottom));
    };
    TCanvas& canvas = *PrintCanvas;
    SelectPrintFont(canvas, DiagramNumberFont());
    int rowTop = FingerRowTop(grid);
    if (chord.ShowFingering) {
        for (int string = 1; string <= grid.Strings; ++string) {
            const std::string finger = FingerText(chord.Fingers[string]);
            const int left = PageColumn(grid.StringX(string)) - Rnd(canvas.TextWidth(finger) / 2.0);
            widen(left, left + canvas.TextWidth(finger), rowTop + canvas.TextHeight(finger));
        }
        rowTop += canvas.TextHeight("T");
    }
    if (PrintsDiagramName(chord, withName)) {
        SelectPrintFont(canvas, "FontAccDiag_Prt", ParamImp.FontAccDiag_Prt);
        const int width = canvas.TextWidth(chord.Name);
        const int left = PageColumn((grid.Left + right) / 2) - Rnd(width / 2.0);
        widen(left, left + width, rowTop + canvas.TextHeight(chord.Name));
    }
    return box;
}

void DrawPrintChordDiagram(const cMesurePiste& cell, const ChordRecord& chord, bool withName, double y,
                           double x)
{
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    const TPrintFixedFont numberFont = DiagramNumberFont();
    const bool named = PrintsDiagramName(chord, withName);
    const TDiagramGrid grid = PrintDiagramGrid(cell, chord, withName, y, x);
    const double r = grid.Pitch;
    const int n = grid.Strings;
    const double right = grid.Left + (n - 1) * r;
    const double bottom = grid.Top + 5 * r;
    BlackInk(canvas, PrintLength(0.12));
    for (int k = 0; k <= 5; ++k) {
        DiagramLine(canvas, grid.Left, grid.Top + k * r, right, grid.Top + k * r);
    }
    for (int k = 0; k < n; ++k) {
        DiagramLine(canvas, grid.Left + k * r, grid.Top, grid.Left + k * r, bottom);
    }
    // Open and muted marks stand above the nut when the diagram starts at the first fret.
    double markY = grid.Top - r * 2 / 3.5;
    if (chord.BaseFret == 1) {
        DiagramLine(canvas, grid.Left, grid.Top - r / 3, right, grid.Top - r / 3);
        markY -= r / 3;
    }
    DrawDiagramMarks(canvas, grid, chord, markY);
    DrawDiagramBarres(canvas, grid, chord);

    SelectPrintFont(canvas, numberFont);
    if (chord.BaseFret > 1) {
        TextRightAligned(canvas, PageColumn(grid.Left - 2 * r / 3), PrintRow(grid.Top - r / 3),
                         std::to_string(chord.BaseFret));
    }
    int rowTop = FingerRowTop(grid);
    if (chord.ShowFingering) {
        for (int string = 1; string <= n; ++string) {
            TextCentred(canvas, PageColumn(grid.StringX(string)), rowTop, FingerText(chord.Fingers[string]));
        }
        rowTop += canvas.TextHeight("T");
    }
    if (named) {
        SelectPrintFont(canvas, "FontAccDiag_Prt", p.FontAccDiag_Prt);
        TextCentred(canvas, PageColumn((grid.Left + right) / 2), rowTop, chord.Name);
    }
}
