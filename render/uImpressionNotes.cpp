#include "render/uImpressionNotes.h"

#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "render/uEtiquettes.h"
#include "render/uImpression.h"
#include "render/uImpressionEtiquettes.h"
#include "render/uImpressionPortee.h"
#include "render/uImpressionRythme.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

double Scale()
{
    return static_cast<double>(ParamImp.Scale);
}

// Pixels back to print units, for widths measured on the canvas.
double Units(double pixels)
{
    return pixels / Scale();
}

// The line of string i, string 1 at PenY.
double Row(int string)
{
    return ParamImp.PenY + (string - 1) * ParamImp.StringGap_Prt;
}

// Strings come from files: a beat never has more than the track's strings, nor more than a beat holds.
cNote* NoteOf(const cAccord& beat, int string)
{
    return string >= 1 && string <= MaxStrings ? beat.Strings[string] : nullptr;
}

void SelectNotesFont(TCanvas& canvas)
{
    SelectPrintFont(canvas, "FontNotes_Prt", ParamImp.FontNotes_Prt);
}

// A fret text's width in print units, in the notes font.
double FretWidth(const std::string& text)
{
    SelectNotesFont(*PrintCanvas);
    return Units(PrintCanvas->TextWidth(text));
}

// The widest fret text of a beat, in print units: what grace notes and stroke arrows keep clear of.
double WidestFretText(const cMesurePiste& cell, const cAccord& beat)
{
    double widest = 0;
    for (int s = 1; s <= PrintStringCount(cell); ++s) {
        widest = std::max(widest, FretWidth(FormatFretText(NoteOf(beat, s))));
    }
    return widest;
}

// Text centred on the pixel (x, y).
void TextCentredAt(TCanvas& canvas, int x, int y, const std::string& text)
{
    PrintText(canvas, x - Rnd(canvas.TextWidth(text) / 2.0), y - Rnd(canvas.TextHeight(text) / 2.0), text);
}

void PrintLine(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    canvas.MoveTo(PrintColumn(x1), PrintRow(y1));
    canvas.LineTo(PrintColumn(x2), PrintRow(y2));
}

// A white box that cuts the string line behind a text, columns left..right and rows top..bottom in pixels.
void EraseBehind(TCanvas& canvas, int left, int top, int right, int bottom)
{
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(TRect{left, top, right, bottom});
}

// Rows of the erasing box around a string line: one pixel above it to the line's thickness below.
void EraseAcrossLine(TCanvas& canvas, int left, int right, double row)
{
    EraseBehind(canvas, left, PrintRow(row) - 1, right, PrintRow(row + ParamImp.LineThickness_Prt) + 2);
}

// Arrowheads of two strokes at 45 degrees, their tips at a pixel point.
void UpHead(TCanvas& canvas, double x, double y, double length = 0.8)
{
    const double d = length * Scale() / std::sqrt(2.0);
    canvas.Polyline({TPoint{Rnd(x - d), Rnd(y + d)}, TPoint{Rnd(x), Rnd(y)}, TPoint{Rnd(x + d), Rnd(y + d)}});
}

void DownHead(TCanvas& canvas, double x, double y, double length = 0.8)
{
    const double d = length * Scale() / std::sqrt(2.0);
    canvas.Polyline({TPoint{Rnd(x - d), Rnd(y - d)}, TPoint{Rnd(x), Rnd(y)}, TPoint{Rnd(x + d), Rnd(y - d)}});
}

void RightHead(TCanvas& canvas, double x, double y)
{
    const double d = 0.8 * Scale() / std::sqrt(2.0);
    canvas.Polyline({TPoint{Rnd(x - d), Rnd(y - d)}, TPoint{Rnd(x), Rnd(y)}, TPoint{Rnd(x - d), Rnd(y + d)}});
}

// The quarter of the ellipse inscribed in a box, counter-clockwise from one pixel point to another.
void Quarter(TCanvas& canvas, double left, double top, double right, double bottom, double fromX,
             double fromY, double toX, double toY)
{
    canvas.Arc(Rnd(left), Rnd(top), Rnd(right), Rnd(bottom), Rnd(fromX), Rnd(fromY), Rnd(toX), Rnd(toY));
}

// The effect line's font; the accent and fade-in signs are two points larger.
void SelectEffectTextFont(TCanvas& canvas, const std::string& text)
{
    SelectPrintFont(canvas, FontValEff_Prt);
    if (text == ">" || text == "<") {
        canvas.Font().SetSize(Rnd((FontValEff_Prt.Size + 2) * ParamImp.Proportion * ParamImp.Zoom));
    }
}

std::string HarmonicMark(int harmonic)
{
    return harmonic == hkNatural ? "V" : "U";
}

// The widest bend curve (a bend, its release and a bend again, or a pre-bend's arrow) ends 3.5 right
// of the fret text, its arrowhead half its 0.8 / sqrt 2 and half a pen further; its amount ends inside.
constexpr double BendReach = 3.5 + 0.6 + 0.1;

// A bend amount in hundredths of a tone: whole tones then the quarter, half or three quarters, each
// part in its font; "Full" for one tone.
struct TAmountLabel
{
    std::string Whole;
    std::string Fraction;
    bool Empty() const { return Whole.empty() && Fraction.empty(); }
};

TAmountLabel BendAmountLabel(int amount)
{
    if (amount == 100) {
        return {"Full", ""};
    }
    std::string whole = amount / 100 != 0 ? std::to_string(amount / 100) : std::string();
    switch (amount % 100) {
    case 25:
        return {whole, "\u00BC"};
    case 50:
        return {whole, "\u00BD"};
    case 75:
        return {whole, "\u00BE"};
    default:
        return {whole, ""};
    }
}

// A fraction's glyph stacks its two digits in the height of one: at the effects' size they could not be
// read on paper, so it takes a larger one, where they read as the whole number beside them does.
constexpr TPrintFixedFont FontFraction_Prt{"Arial", 7, 0};

// The whole tones of an amount: in the effects' font, or beside a fraction in the fraction's, where
// the smaller effects' size read as a lesser number than the fraction after it.
void SelectBendWholeFont(TCanvas& canvas, const TAmountLabel& label)
{
    SelectPrintFont(canvas, label.Fraction.empty() ? FontEff_Prt : FontFraction_Prt);
}

// The label of a tremolo-bar move: tones as a plain real number.
std::string WhammyAmountText(int amount)
{
    if (amount == 50) {
        return "1/2";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", amount / 100.0);
    return text;
}

// The position of a note for the score's walks along its string.
TScorePosition PositionOf(cMesurePiste& cell, cAccord& beat, int string)
{
    TScorePosition position{&cell,      &beat, NoteOf(beat, string), cell.Bar->Number, cell.Track->Number,
                            beat.Index, string};
    return position;
}

// Where a line or arc toward the next note ends: 0.5 before that note's text when the note is there
// and further right, else the given default.
double TowardNext(const TScorePosition& next, double start, double otherwise)
{
    if (!next.Note || next.Note->Kind == nkNone) {
        return otherwise;
    }
    const double nextX = PrintBeatX(*next.Beat);
    const double end = nextX - FretWidth(FormatFretText(next.Note)) / 2 - 0.5;
    return nextX > start ? end : otherwise;
}

// The fret a note sounds: a tied note holds the fret of the note it continues, a dead note counts as 0.
int SoundingFret(const TScorePosition& position)
{
    const cNote* note = position.Note;
    if (note && note->Kind == nkTied) {
        note = cPartition::FindPrevPlayedNote(position).Note;
    }
    return !note || note->Kind == nkDead ? 0 : note->Fret;
}

// Where a grace note's text stands, in print units from the page's left margin: it ends before the
// widest fret text of its beat, further left the longer its value. Leaves its font on the canvas.
struct TGracePlace
{
    std::string Text;
    double Left;
    double Right;
};

TGracePlace PlaceGraceNote(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat,
                           const cEffet_Appogiature& grace, double x)
{
    const double widest = WidestFretText(cell, beat);
    SelectNotesFont(canvas);
    canvas.Font().SetSize(Rnd((ParamImp.FontNotes_Prt.Size - 3) * ParamImp.Proportion * ParamImp.Zoom));
    canvas.Font().SetStyle(0);
    TGracePlace place{GraceNoteText(grace), 0, 0};
    place.Right = x - 0.7 - 0.2 * std::min<int>(grace.Duration, gdSixteenth) - widest / 2;
    place.Left = place.Right - Units(canvas.TextWidth(place.Text));
    return place;
}

// The grace note's string line is cut this much beyond its text on each side.
constexpr double GraceNoteCut = 0.3;

void DrawGraceNote(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat,
                   const cEffet_Appogiature& grace, double x, double row)
{
    const TGracePlace place = PlaceGraceNote(canvas, cell, beat, grace, x);
    EraseAcrossLine(canvas, PrintColumn(place.Left - GraceNoteCut), PrintColumn(place.Right + GraceNoteCut),
                    row);
    TextRightAligned(canvas, PrintColumn(place.Right), CentredTop(canvas, row, place.Text), place.Text);
}

// Rest glyphs and blocks on the tablature (or the staff): their sizes and heights in print units.
void DrawRestOnTab(const cMesurePiste& cell, int code, bool dotted, double u)
{
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    const int n = PrintStringCount(cell);
    const double t = p.PenY + (n - 1) * p.StringGap_Prt / 2;
    const double half = p.StringGap_Prt / 2;
    if (code == dcWhole) {
        const double line = n == 4 ? Row(2) : n > 4 ? Row(3) : t;
        FillBlack(canvas, PrintColumn(u - 1.3), PrintRow(line), PrintColumn(u + 1.3), PrintRow(line + half));
        if (dotted) {
            DrawPrintDot(1.5 * p.RhythmDot_Prt, line + 1.125, u + 2.1);
        }
        return;
    }
    if (code == dcHalf) {
        const double line = n > 5 ? Row(4) : n >= 3 ? Row(3) : t;
        FillBlack(canvas, PrintColumn(u - 1.3), PrintRow(line - half), PrintColumn(u + 1.3), PrintRow(line));
        if (dotted) {
            DrawPrintDot(1.5 * p.RhythmDot_Prt, line - 1.125, u + 2.1);
        }
        return;
    }
    SelectPrintGlyphFont(canvas, code == dcQuarter ? 30 : 20);
    const std::string glyph(1, static_cast<char>('P' + code));
    const double middle = code == dcQuarter ? t - 2.8 : t - code / 3.0 * p.StringGap_Prt;
    PrintText(canvas, PrintColumn(u), CentredTop(canvas, middle, glyph), glyph);
    if (dotted) {
        DrawPrintDot(p.RhythmDot_Prt, t + 3, u + 2.4);
    }
}

void DrawRestOnStaff(int code, bool dotted, double u)
{
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    const double v = p.PenY + p.NotationTop_Prt + 2 * p.NotationLineGap_Prt;
    if (code == dcWhole || code == dcHalf) {
        const bool whole = code == dcWhole;
        FillBlack(canvas, PrintColumn(u - 1.1), PrintRow(whole ? v : v - 1), PrintColumn(u + 1.1),
                  PrintRow(whole ? v + 1 : v));
        if (dotted) {
            DrawPrintDot(p.RhythmDot_Prt, whole ? v + 0.75 : v - 0.75, u + 1.7);
        }
        return;
    }
    SelectPrintGlyphFont(canvas, code == dcQuarter ? 22 : 18);
    const std::string glyph(1, static_cast<char>('P' + code));
    const double middle = code == dcQuarter ? v - 2 : v - 1.5 - code / 3.0 * p.NotationLineGap_Prt;
    PrintText(canvas, PrintColumn(u), CentredTop(canvas, middle, glyph), glyph);
    if (dotted) {
        DrawPrintDot(p.RhythmDot_Prt, v + 2.8, u + 1.5);
    }
}

// What the effect line shows of a beat's notes.
struct TNoteMarks
{
    bool Accent = false;
    int Harmonic = hkNone;
    bool Vibrato = false;
    bool PalmMute = false;
    bool Trill = false;

    bool Any() const { return Accent || Harmonic != hkNone || Vibrato || PalmMute || Trill; }
};

TNoteMarks CollectNoteMarks(const cMesurePiste& cell, const cAccord& beat)
{
    TNoteMarks marks;
    // From the last string up, so that the first string's harmonic is the one kept.
    for (int s = PrintStringCount(cell); s >= 1; --s) {
        const cNote* note = NoteOf(beat, s);
        if (!note || note->Kind != nkNormal) {
            continue;
        }
        marks.Accent = marks.Accent || note->Accent;
        if (const cEffets_Note* effects = note->Effects.get()) {
            if (effects->Harmonic != hkNone) {
                marks.Harmonic = effects->Harmonic;
            }
            marks.Vibrato = marks.Vibrato || effects->Vibrato;
            marks.PalmMute = marks.PalmMute || effects->PalmMute;
            marks.Trill = marks.Trill || effects->TrillFret >= 0;
        }
    }
    return marks;
}

void DrawStroke(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const cEffets_Accord& effects,
                double x)
{
    const TZoneImpression& p = ParamImp;
    const double g = p.StringGap_Prt / 3;
    const double lineX = x + 1.5 + WidestFretText(cell, beat) / 2;
    const double top = p.PenY + g;
    const double bottom = Row(PrintStringCount(cell)) - g;
    BlackInk(canvas, PrintLength(0.15));
    PrintLine(canvas, lineX, top, lineX, bottom);
    if (effects.StrokeDown > 0) {
        UpHead(canvas, PrintColumn(lineX), PrintRow(top), 1);
    } else {
        DownHead(canvas, PrintColumn(lineX), PrintRow(bottom), 1);
    }
    if (effects.Rasgueado) {
        SelectPrintFont(canvas, FontValEff_Prt);
        PrintText(canvas, PrintColumn(lineX), PrintRow(Row(PrintStringCount(cell))), "R");
    }
}

// The one text of the effect line: the first that applies of palm mute, fade in, tap/slap/pop,
// harmonic and accent.
std::string EffectText(const TNoteMarks& marks, const cEffets_Accord* effects)
{
    if (marks.PalmMute) {
        return "P.M.";
    }
    if (effects) {
        if (effects->FadeIn) {
            return "<";
        }
        static constexpr std::array<const char*, 4> tapSlapPop{"", "T", "S", "P"};
        if (effects->TapSlapPop >= tsTapping && effects->TapSlapPop <= tsPop) {
            return tapSlapPop[effects->TapSlapPop];
        }
    }
    if (std::string harmonic = HarmonicText(static_cast<THarmonicKind>(marks.Harmonic)); !harmonic.empty()) {
        return harmonic;
    }
    return marks.Accent ? ">" : "";
}

// The waves after a beat's effect text end this many print units before the next beat.
constexpr double WavesStopBeforeNextBeat = 3;

// The tremolo-bar figure stands centred on its beat, this many print units either side, at the height
// of the effect line's text.
constexpr double WhammyReach = 3;

bool PrintsWhammy(const cEffets_Accord* effects)
{
    const cEffet_Bend* bar = effects ? effects->TremoloBar.get() : nullptr;
    return bar && bar->Type >= cvDip && bar->Type <= cvReleaseDown;
}

// How far right of its beat the effect line's text of that width ends, in print units: centred on the
// beat, or a label gap after the tremolo-bar figure.
double EffectTextRight(const cEffets_Accord* effects, double width)
{
    return PrintsWhammy(effects) ? WhammyReach + PrintLabelGap + width : width / 2;
}

// The left pixel column of the effect line's text of a beat at x: centred on the beat, or a label gap
// after the tremolo-bar figure, which it would run into. Measured in the text's font, selected.
int EffectTextLeft(TCanvas& canvas, const std::string& text, const cEffets_Accord* effects, double x)
{
    return PrintsWhammy(effects) ? PrintColumn(x + WhammyReach + PrintLabelGap)
                                 : PrintColumn(x) - Rnd(canvas.TextWidth(text) / 2.0);
}

// The vibrato or trill waves from x (a label gap after the text's right edge when a text shares the
// line, so that the two stay readable) up to 3 units before the next beat.
void DrawWaves(TCanvas& canvas, cAccord& beat, const TNoteMarks& marks, bool wide, double x, double start)
{
    const double line = ParamImp.PenY - ParamImp.EffectRaise_Prt;
    const double next = beat.Next ? PrintBeatX(*beat.Next) : x + 8;
    SelectPrintGlyphFont(canvas, 20);
    const std::string wave = wide ? "[" : "Z";
    const double width = Units(canvas.TextWidth(wave));
    int count =
        width > 0 ? static_cast<int>(std::trunc((next - WavesStopBeforeNextBeat - start) / width)) : 0;
    double at = start;
    // The trill sign stands on the waves' line: 1.4 lower, it would run into the fret numbers.
    if (marks.Trill) {
        PrintText(canvas, PrintColumn(at), CentredTop(canvas, line, "\\"), "\\");
        at += width;
        --count;
    }
    for (int i = 0; i < count; ++i) {
        PrintText(canvas, PrintColumn(at + i * width), CentredTop(canvas, line, wave), wave);
    }
}

// The tremolo-bar figure: polylines in print units around (x, g), and the label's bottom.
void DrawWhammy(TCanvas& canvas, const cEffet_Bend& curve, double x)
{
    const double g = ParamImp.PenY - ParamImp.EffectRaise_Prt + 1;
    BlackInk(canvas, PrintLength(ParamImp.WhammyThickness_Prt));
    const auto line = [&](double x1, double y1, double x2, double y2) {
        PrintLine(canvas, x + x1, g + y1, x + x2, g + y2);
    };
    // The dashed level run of a release, then the broken drop at its end.
    const auto released = [&](double level, double from1, double to1, double from2, double to2) {
        for (const double left : {-3.0, -1.5, 0.0, 1.5}) {
            line(left, level, left + 1, level);
        }
        line(3, from1, 3, to1);
        line(3, from2, 3, to2);
    };
    double labelBottom = 0;
    switch (curve.Type) {
    case cvDip:
        line(-3, -2, 0, 0);
        line(0, 0, 3, -2);
        labelBottom = -0.8;
        break;
    case cvInvertedDip:
        line(-3, 0, 0, -2);
        line(0, -2, 3, 0);
        labelBottom = -1.8;
        break;
    case cvDive:
        line(-3, -2, 3, 0);
        labelBottom = -1.2;
        break;
    case cvReturn:
        line(-3, 0, 3, -2);
        labelBottom = -1.2;
        break;
    case cvReleaseUp:
        released(0, 0, -1, -1.5, -2.5);
        labelBottom = -0.8;
        break;
    case cvReleaseDown:
        released(-2.5, -2.5, -1.5, -1, 0);
        labelBottom = 0;
        break;
    default:
        return;
    }
    SelectPrintFont(canvas, FontValEff_Prt);
    const std::string label = WhammyAmountText(curve.Value);
    TextCentred(canvas, PrintColumn(x), PrintRow(g + labelBottom) - canvas.TextHeight(label), label);
}

// The rows of a slur leaving a note of the string, in print units: the string's (a legato slide's
// half a gap higher, just clear of the slide line's upper end) and the arc's top.
struct TSlurRows
{
    double Row;
    double Top;
};

TSlurRows SlurRows(int string, bool legatoSlide)
{
    const double gap = ParamImp.StringGap_Prt;
    const double row = Row(string) - (legatoSlide ? 0.5 * gap : 0);
    return {row, row - 0.35 * gap};
}

// The bottom row of a hammer-on's or pull-off's label of that height over the arc's top.
int SlurLabelBottom(double top, int height)
{
    return PrintRow(top - 0.3) - Rnd(0.8 * height);
}

// The columns, both included, that a slur from the cell to the next note breaks off over, its arc in
// the rows from top to bottom and the columns from left to right: the digits of a time signature that
// opens a bar the slur enters, and a blank column each side. None (the left after the right) where the
// arc stays clear of them, or where the next note is printed in a later system and the arc leaves it.
std::pair<int, int> PrintSignatureGap(const cMesurePiste& cell, const TScorePosition& next, double start,
                                      int top, int bottom, int left, int right)
{
    if (!next.Beat || PrintBeatX(*next.Beat) <= start) {
        return {1, 0};
    }
    for (const cMesurePiste *before = &cell, *after = cell.NextInTrack; next.Cell != &cell && after;
         before = after, after = after->NextInTrack) {
        if (OpensWithTimeSignature(*after)) {
            // The bar's drawing starts where the one before it ends.
            const cMesure& previous = *before->Bar;
            const double x = previous.PrintContentWidth + ParamImp.BarRightPad_Prt + previous.PrintTailWidth;
            const TRect digits = PrintTimeSignatureBox(*after, x);
            if (digits.Left <= right && digits.Right > left && top < digits.Bottom && bottom >= digits.Top) {
                return {digits.Left - 1, digits.Right};
            }
        }
        if (after == next.Cell) {
            break;
        }
    }
    return {1, 0};
}

// The top of a label over a first-string slur, lifted when it meets the text of the effect line ("P.M.",
// a tap letter, an accent) of a beat the slur spans, from its own to the next note's, to end a blank row
// above that text. Leaves some font of its own choosing on the canvas.
int TopClearOfEffectTexts(TCanvas& canvas, cMesurePiste& cell, cAccord& beat, const TScorePosition& next,
                          const TRect& label)
{
    int top = label.Top;
    cMesurePiste* on = &cell;
    for (cAccord* other = &beat;; other = other->Next) {
        while (!other && on != next.Cell && on->NextInTrack) {
            on = on->NextInTrack;
            other = on->FirstBeat;
        }
        // A beat left of the slur's own note is printed in a later system.
        if (!other || PrintBeatX(*other) < PrintBeatX(beat)) {
            break;
        }
        if (const std::string text = EffectText(CollectNoteMarks(*on, *other), other->Effects().get());
            !text.empty()) {
            SelectEffectTextFont(canvas, text);
            const TSize size = canvas.TextExtent(text);
            const int left = EffectTextLeft(canvas, text, other->Effects().get(), PrintBeatX(*other));
            const int textTop = PrintRow(ParamImp.PenY - ParamImp.EffectRaise_Prt) - Rnd(size.cy / 2.0);
            if (label.Left <= left + size.cx && left <= label.Right && top <= textTop + size.cy &&
                textTop <= top + label.Height()) {
                top = std::min(top, textTop - 1 - label.Height());
            }
        }
        if (other == next.Beat) {
            break;
        }
    }
    return top;
}

// The upper half of the ellipse in the box, from the ray through (right, ends) counter-clockwise to the
// ray through (left, ends), with the canvas's pen, without ink in the columns from gapLeft to gapRight.
// The painter takes a ray's angle as the parameter of the ellipse's point (that of the box less its
// last row and column), so the ray to a point x across is at the angle whose cosine is x's offset from
// the centre over the half width; the pen reaches half its width past the point.
void PrintUpperArc(TCanvas& canvas, const TRect& box, int ends, int gapLeft, int gapRight)
{
    const int left = box.Left;
    const int right = box.Right;
    if (gapLeft > gapRight || gapRight < left || gapLeft > right) {
        canvas.Arc(left, box.Top, right, box.Bottom, right, ends, left, ends);
        return;
    }
    const double centreX = (left + right - 1) / 2.0;
    const double centreY = (box.Top + box.Bottom - 1) / 2.0;
    const double half = std::max(0.5, (right - left - 1) / 2.0);
    const double pen = std::max(1, canvas.Pen().Width()) / 2.0 + 0.5;
    const auto ray = [&](double x) {
        constexpr double far = 1000;
        const double angle = std::acos(std::clamp((x - centreX) / half, -1.0, 1.0));
        return TPoint{Rnd(centreX + far * std::cos(angle)), Rnd(centreY - far * std::sin(angle))};
    };
    if (gapRight + 1 + pen < right) {
        const TPoint to = ray(gapRight + 1 + pen);
        canvas.Arc(left, box.Top, right, box.Bottom, right, ends, to.X, to.Y);
    }
    if (gapLeft - pen > left) {
        const TPoint from = ray(gapLeft - pen);
        canvas.Arc(left, box.Top, right, box.Bottom, from.X, from.Y, left, ends);
    }
}

// The box of the fret text a note prints on a string of a beat at column x, with its trill's fret in
// brackets; none without a note. Measured in the notes font the canvas holds.
std::optional<TRect> FretTextBox(TCanvas& canvas, const cAccord& beat, int string, int x)
{
    const cNote* note = NoteOf(beat, string);
    std::string shown = FormatFretText(note);
    if (shown.empty()) {
        return std::nullopt;
    }
    if (note->Effects && note->Effects->TrillFret != -1) {
        shown += TrillFretText(note->Effects->TrillFret);
    }
    const TSize size = canvas.TextExtent(shown);
    const int left = x - Rnd(size.cx / 2.0);
    const int top = CentredTop(canvas, Row(string), shown);
    return Rect(left, top, left + size.cx, top + size.cy);
}

// The cells, in pixels, of the fret texts that the notes of a bar's beats after a slur's note print
// before the beat it ends on, each with its trill's fret in brackets. Leaves the notes font on the
// canvas.
std::vector<TRect> FretTextsAfter(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat,
                                  const cAccord* until)
{
    std::vector<TRect> texts;
    SelectNotesFont(canvas);
    for (cAccord* other = beat.Next; other && other != until; other = other->Next) {
        const int x = PrintColumn(PrintBeatX(*other));
        for (int string = 1; string <= PrintStringCount(cell); ++string) {
            if (const std::optional<TRect> text = FretTextBox(canvas, *other, string, x)) {
                texts.push_back(*text);
            }
        }
    }
    return texts;
}

// The pixel rows, first and last, of what a beat prints right of its notes: the effect line's text and
// waves, and the arcs of the slurs that leave its notes, with their labels. Leaves the canvas in some
// font of its own choosing.
std::vector<std::pair<int, int>> MarksBesideNotes(TCanvas& canvas, const cMesurePiste& cell,
                                                  const cAccord& beat)
{
    std::vector<std::pair<int, int>> rows;
    const auto add = [&](int top, const std::string& text) {
        rows.emplace_back(top, top + canvas.TextHeight(text) - 1);
    };
    const TNoteMarks marks = CollectNoteMarks(cell, beat);
    const cEffets_Accord* effects = beat.Effects().get();
    const double line = ParamImp.PenY - ParamImp.EffectRaise_Prt;
    if (const std::string text = EffectText(marks, effects); !text.empty()) {
        SelectEffectTextFont(canvas, text);
        add(CentredTop(canvas, line, text), text);
    }
    const bool wide = effects && effects->WideVibrato;
    if (marks.Vibrato || marks.Trill || wide) {
        SelectPrintGlyphFont(canvas, 20);
        for (const std::string& glyph :
             {std::string(wide ? "[" : "Z"), std::string(marks.Trill ? "\\" : "")}) {
            if (!glyph.empty()) {
                // The wave's ink, not its glyph's cell, which reaches far over it.
                const int top = CentredTop(canvas, line, glyph);
                const auto [inkTop, inkBottom] = InkRows(canvas, glyph);
                rows.emplace_back(top + inkTop, top + inkBottom);
            }
        }
    }
    const double gap = ParamImp.StringGap_Prt;
    for (int string = 1; string <= PrintStringCount(cell); ++string) {
        const cNote* note = NoteOf(beat, string);
        const cEffets_Note* noteEffects = note ? note->Effects.get() : nullptr;
        if (!noteEffects || (!noteEffects->HammerOn && noteEffects->Slide != skLegato)) {
            continue;
        }
        const TSlurRows slur = SlurRows(string, noteEffects->Slide == skLegato);
        rows.emplace_back(PrintRow(slur.Top), PrintRow(slur.Row + 0.15 * gap));
        if (noteEffects->HammerOn) {
            SelectPrintFont(canvas, FontEff_Prt);
            const int height = canvas.TextHeight("H.O.");
            const int bottom = SlurLabelBottom(slur.Top, height);
            rows.emplace_back(bottom - height, bottom - 1);
        }
    }
    return rows;
}

// Where a bend's curve and its amount stand, in pixels: its box from the fret text's right (L to R,
// the note's line A up two string gaps to T), narrowed for a release, the curve rising to its middle
// My; its amount, when it has one, in LabelBox, right-aligned half a unit before LabelRight.
struct TBendPlace
{
    double L = 0;
    double R = 0;
    double A = 0;
    double T = 0;
    double W = 0;
    double Mx = 0;
    double My = 0;
    double LabelRight = 0;
    TAmountLabel Label;
    TRect LabelBox;
    bool PastChord = false; // the amount moved right past the beat's chord
    int WholeWidth = 0;

    // The curve with its arrowheads (tips at half height or on the line, wings an arrowhead's length
    // further) and the amount.
    std::vector<TRect> Boxes() const
    {
        const int wing = Rnd(0.8 * Scale() / std::sqrt(2.0)) + 1;
        std::vector<TRect> boxes{Rect(Rnd(L), Rnd(My), Rnd(LabelRight) + wing, Rnd(A) + 1)};
        if (!Label.Empty()) {
            boxes.push_back(LabelBox);
        }
        return boxes;
    }
};

bool PrintedBend(int bendType)
{
    return bendType >= cvBend && bendType <= cvPreBendRelease;
}

TBendPlace PlaceBend(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, int string, int bendType,
                     int bendAmount, double x)
{
    TBendPlace bend;
    SelectNotesFont(canvas);
    const double halfText = canvas.TextWidth(FormatFretText(NoteOf(beat, string))) / 2.0;
    bend.L = PrintColumn(x - 1.5) + halfText;
    bend.R = PrintColumn(x + 2.5) + halfText;
    bend.A = PrintRow(Row(string));
    bend.T = PrintRow(Row(string) - 2 * ParamImp.StringGap_Prt);
    bend.W = bend.R - bend.L;
    if (bendType == cvBendRelease || bendType == cvBendReleaseBend) {
        bend.L += bend.W / 4;
        bend.R -= bend.W / 4;
        bend.W = bend.R - bend.L;
    }
    bend.Mx = (bend.L + bend.R) / 2;
    if (bendType == cvPreBend) {
        bend.R += bend.W / 4;
    }
    bend.My = (bend.A + bend.T) / 2;
    bend.LabelRight = bendType == cvBendRelease       ? bend.R + bend.W / 2
                      : bendType == cvBendReleaseBend ? bend.R + bend.W
                                                      : bend.R;
    bend.Label = BendAmountLabel(bendAmount);
    if (bend.Label.Empty()) {
        return bend;
    }
    // Over the middle of the curve, or higher, clear of the waves and slurs beside the beat's notes, and
    // a label gap over the curve's top, where the arrow's tip stands on the string line above the note.
    std::vector<std::pair<int, int>> marks = MarksBesideNotes(canvas, cell, beat);
    const int gap = PrintLength(PrintLabelGap);
    const int tip = Rnd(bend.My);
    marks.emplace_back(tip - gap + 1, tip + PrintLength(ParamImp.LineThickness_Prt));
    // The lines of the strings above the bend's own: an amount between them stood struck through, in
    // the staff, where it reads as one of its numbers.
    for (int above = 1; above < string; ++above) {
        const int line = PrintRow(Row(above));
        marks.emplace_back(line - gap + 1, line + PrintLength(ParamImp.LineThickness_Prt));
    }
    // The bends of the strings above on the beat stand where the amount would, over the middle of its
    // curve: it rises over their curves and amounts, a label gap clear.
    for (int above = 1; above < string; ++above) {
        const cNote* note = NoteOf(beat, above);
        const cEffet_Bend* other = note && note->Effects ? note->Effects->Bend.get() : nullptr;
        if (other && PrintedBend(other->Type)) {
            for (const TRect& box :
                 PlaceBend(canvas, cell, beat, above, other->Type, other->Value, x).Boxes()) {
                marks.emplace_back(box.Top - gap + 1, box.Bottom + gap - 2);
            }
        }
    }
    SelectBendWholeFont(canvas, bend.Label);
    const TSize whole = canvas.TextExtent(bend.Label.Whole);
    SelectPrintFont(canvas, FontFraction_Prt);
    const TSize fraction = canvas.TextExtent(bend.Label.Fraction);
    bend.WholeWidth = whole.cx;
    const TSize size{whole.cx + fraction.cx, std::max(bend.Label.Whole.empty() ? 0 : whole.cy,
                                                      bend.Label.Fraction.empty() ? 0 : fraction.cy)};
    const int right = Rnd(bend.LabelRight - 0.5 * Scale());
    // Over the curves above, the amount reaches the rows of the strings above: it rises over their fret
    // texts where they reach its columns (a two-digit fret, a trill's fret in brackets).
    SelectNotesFont(canvas);
    for (int above = 1; above < string; ++above) {
        const std::optional<TRect> text = FretTextBox(canvas, beat, above, PrintColumn(x));
        if (text && text->Right + gap > right - size.cx && text->Left < right + gap) {
            marks.emplace_back(text->Top - gap + 1, text->Bottom + gap - 2);
        }
    }
    int top = Rnd(bend.My - 1.2 * Scale() - size.cy / 2.0);
    top -= RiseClearOf(top, top + size.cy - 1, marks);
    bend.LabelBox = Rect(right - size.cx, top, right, top + size.cy);
    // The chord the beat prints stands over the staff down to the rows the amount rises into: where they
    // meet, the amount moves right, a label gap past the chord.
    if (const std::optional<TRect> chord = PrintChordBox(cell, beat, x)) {
        const TRect& box = bend.LabelBox;
        if (box.Left < chord->Right + gap && box.Right > chord->Left - gap && box.Top < chord->Bottom + gap &&
            box.Bottom > chord->Top - gap) {
            const int shift = chord->Right + gap - box.Left;
            bend.LabelBox = Rect(box.Left + shift, box.Top, box.Right + shift, box.Bottom);
            bend.PastChord = true;
        }
    }
    return bend;
}

// The bends of a slur's own beat and of the beats it passes, with their amounts, which its label keeps
// clear of where the arc leaves room. Leaves the canvas in some font of its own choosing.
std::vector<TRect> BendsAlongSlur(TCanvas& canvas, const cMesurePiste& cell, cAccord& beat,
                                  const cAccord* until)
{
    std::vector<TRect> bends;
    for (cAccord* other = &beat; other && other != until; other = other->Next) {
        for (int string = 1; string <= PrintStringCount(cell); ++string) {
            const cNote* note = NoteOf(*other, string);
            const cEffet_Bend* bend = note && note->Effects ? note->Effects->Bend.get() : nullptr;
            if (bend && PrintedBend(bend->Type)) {
                const std::vector<TRect> boxes =
                    PlaceBend(canvas, cell, *other, string, bend->Type, bend->Value, PrintBeatX(*other))
                        .Boxes();
                bends.insert(bends.end(), boxes.begin(), boxes.end());
            }
        }
    }
    return bends;
}

} // namespace

void DrawPrintTabNote(cMesurePiste& cell, int beatIndex, int string)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    if (beat.Status == btRest) {
        if (string == 1) {
            DrawPrintRest(cell, beatIndex, beat.Duration, beat.Dotted != 0);
        }
        return;
    }
    if (string < 1 || string > PrintStringCount(cell)) {
        return;
    }
    cNote* note = NoteOf(beat, string);
    const cEffets_Note* effects = note ? note->Effects.get() : nullptr;
    const cEffet_Appogiature* grace = effects ? effects->GraceNote.get() : nullptr;
    if (!note || (note->Kind == nkNone && !grace)) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    const TZoneImpression& p = ParamImp;
    const double x = PrintBeatX(beat);
    const double row = Row(string);
    // A tie from nothing, or from a dead note, is printed as a letter instead of the fret.
    bool tiedFromNothing = false;
    if (note->Kind == nkTied) {
        const TScorePosition previous = cPartition::FindPrevNote(PositionOf(cell, beat, string));
        tiedFromNothing = !previous.Note || previous.Note->Kind == nkDead;
        if (!tiedFromNothing) {
            DrawPrintTie(cell, cell.Bar->Number, beatIndex, previous, string);
        }
    }
    const std::string text = tiedFromNothing ? std::string("L") : FormatFretText(note);
    SelectNotesFont(canvas);
    const double w = Units(canvas.TextWidth(text));
    // The fret, and a trill's fret in brackets after it.
    std::string shown = text;
    if (!text.empty() && effects && effects->TrillFret != -1) {
        shown += TrillFretText(effects->TrillFret);
    }
    if (!text.empty()) {
        // The box clears the string line behind the whole text, the trill's fret included.
        const double boxed = Units(canvas.TextWidth(shown));
        EraseAcrossLine(canvas, PrintColumn(x - p.FretBoxMargin_Prt - boxed / 2),
                        PrintColumn(x + p.FretBoxMargin_Prt + boxed / 2) + 1, row);
        TextCentredAt(canvas, PrintColumn(x), PrintRow(row), shown);
    }
    if (!effects) {
        return;
    }
    if (effects->Harmonic > hkNone) {
        SelectPrintGlyphFont(canvas, 16);
        const std::string mark = HarmonicMark(effects->Harmonic);
        TextRightAligned(canvas, PrintColumn(x - p.FretBoxMargin_Prt - w / 2), CentredTop(canvas, row, mark),
                         mark);
    }
    if (effects->Staccato) {
        SelectNotesFont(canvas);
        DrawPrintDot(0.3, row - Units(canvas.TextHeight(text)) / 2, x);
    }
    if (grace) {
        DrawGraceNote(canvas, cell, beat, *grace, x, row);
    }
    if (!p.AffEff_Prt) {
        return;
    }
    if (effects->HammerOn || effects->Slide == skLegato) {
        DrawPrintSlur(cell, beat, shown, string, x);
    }
    if (effects->Slide != skNone) {
        DrawPrintSlide(cell, beat, text, string, x);
    }
    if (effects->Bend) {
        DrawPrintBend(cell, string, beatIndex, effects->Bend->Type, effects->Bend->Value, x);
    }
}

void DrawPrintRest(cMesurePiste& cell, int beatIndex, int durationCode, bool dotted)
{
    const int code = std::clamp(durationCode, int{dcWhole}, int{dcSixtyFourth});
    const double u = PrintBeatX(*cell.Beats[static_cast<std::size_t>(beatIndex)]);
    DrawRestOnTab(cell, code, dotted, u);
    if (Affichage->ShowNotation) {
        DrawRestOnStaff(code, dotted, u);
    }
}

void DrawPrintTie(cMesurePiste& cell, int /*barNumber*/, int beatIndex, const TScorePosition& previous,
                  int string)
{
    const TZoneImpression& p = ParamImp;
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    const double end = PrintBeatX(beat);
    // A note printed in an earlier system leaves the tie to start just before the tied note.
    const double start = previous.Cell->Bar->Number < SystemFirstBar
                             ? end - 5
                             : PrintBeatX(*previous.Beat) + FretWidth(FormatFretText(previous.Note)) / 2;
    TCanvas& canvas = *PrintCanvas;
    BlackInk(canvas, PrintLength(p.TieThickness_Prt));
    const double b = p.TupletBracket_Prt * 0.75;
    const double top = p.PenY + (string - 1 + 0.4) * p.StringGap_Prt;
    const int left = PrintColumn(start);
    const int right = PrintColumn(end);
    // The lower half, counter-clockwise from the left end to the right one.
    canvas.Arc(left, PrintRow(top - b), right, PrintRow(top + b), left, PrintRow(top), right, PrintRow(top));
    canvas.SetPixels(right, PrintRow(top), clBlack);
    if (!Affichage->ShowNotation || !previous.Beat) {
        return;
    }
    const int step = previous.Beat->StaffPositionOfString(string) + cPartition::NotationOctave(*cell.Track);
    const double yt = p.PenY + NotationStaffOffset(step) + 0.7 - b;
    // The upper half, counter-clockwise from the right end to the left one.
    canvas.Arc(left, PrintRow(yt - b), right, PrintRow(yt + b), right, PrintRow(yt), left, PrintRow(yt));
}

void DrawPrintSlide(cMesurePiste& cell, cAccord& beat, const std::string& fretText, int string, double x)
{
    const cNote* note = NoteOf(beat, string);
    if (!note || !note->Effects) {
        return;
    }
    const int d = note->Effects->Slide;
    const TScorePosition here = PositionOf(cell, beat, string);
    const TScorePosition next = d == skShift || d == skLegato ? cPartition::FindNextPlayedNote(here)
                                                              : cPartition::NextNotePosition(here);
    const double half = FretWidth(fretText) / 2;
    double noteEnd = 0;
    double farEnd = 0;
    if (d <= skNone) {
        noteEnd = x - half - 0.5;
        farEnd = noteEnd - 4;
    } else {
        noteEnd = x + half + 0.5;
        farEnd = TowardNext(next, x, noteEnd + 4);
    }
    const double row = Row(string);
    const double g = ParamImp.StringGap_Prt / 3;
    // The offsets of the note end and the far end from the string line.
    double noteDy = 0;
    double farDy = 0;
    const auto slope = [&](double at) {
        noteDy = at;
        farDy = -at;
    };
    switch (d) {
    case skOutDownwards:
    case skIntoFromBelow:
        slope(-g);
        break;
    case skOutUpwards:
    case skIntoFromAbove:
        slope(g);
        break;
    case skShift:
    case skLegato:
        if (next.Note && next.Note->Kind != nkNone && next.Note->Kind != nkTied) {
            slope(SoundingFret(next) < SoundingFret(here) ? -g : g);
        }
        break;
    default:
        break;
    }
    TCanvas& canvas = *PrintCanvas;
    BlackInk(canvas, PrintLength(ParamImp.SlideThickness_Prt));
    // A slide into a bar that opens with a time signature breaks off over its digits, as an arc does,
    // the pen's reach clear of them.
    const int x1 = PrintColumn(noteEnd);
    const int y1 = PrintRow(row + noteDy);
    const int x2 = PrintColumn(farEnd);
    const int y2 = PrintRow(row + farDy);
    const int reach = (std::max(1, canvas.Pen().Width()) + 1) / 2;
    const auto [gapLeft, gapRight] =
        PrintSignatureGap(cell, next, x, std::min(y1, y2) - reach, std::max(y1, y2) + reach, std::min(x1, x2),
                          std::max(x1, x2));
    if (gapLeft > gapRight || x2 <= x1) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
        return;
    }
    const auto rowAt = [&](int column) { return y1 + Rnd(double(column - x1) * (y2 - y1) / (x2 - x1)); };
    if (const int end = gapLeft - reach; end > x1) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(end, rowAt(end));
    }
    if (const int start = gapRight + reach; start < x2) {
        canvas.MoveTo(start, rowAt(start));
        canvas.LineTo(x2, y2);
    }
}

void DrawPrintSlur(cMesurePiste& cell, cAccord& beat, const std::string& fretText, int string, double x)
{
    const cNote* note = NoteOf(beat, string);
    if (!note || !note->Effects) {
        return;
    }
    const bool legatoSlide = note->Effects->Slide == skLegato;
    const TScorePosition here = PositionOf(cell, beat, string);
    const TScorePosition next = cPartition::FindNextPlayedNote(here);
    double start = x + FretWidth(fretText) / 2 + 0.5;
    double end = TowardNext(next, x, start + 4);
    if (end - start < 2) {
        const double middle = (start + end) / 2;
        start = middle - 1;
        end = middle + 1;
    }
    const double gap = ParamImp.StringGap_Prt;
    // A legato slide's arc rises just clear of the slide line's upper end (a third of a gap over
    // the string), below the string above: it stays with the note it joins.
    const auto [row, top] = SlurRows(string, legatoSlide);
    const int left = PrintColumn(start);
    const int right = PrintColumn(end);
    const int ends = PrintRow(row - 0.12 * gap);
    TCanvas& canvas = *PrintCanvas;
    const auto [gapLeft, gapRight] = PrintSignatureGap(cell, next, x, PrintRow(top), ends, left, right);
    BlackInk(canvas, PrintLength(ParamImp.SlideThickness_Prt));
    PrintUpperArc(canvas, Rect(left, PrintRow(top), right, PrintRow(row + 0.15 * gap)), ends, gapLeft,
                  gapRight);

    if (legatoSlide || !next.Note || next.Note->Kind != nkNormal || note->Kind != nkNormal ||
        next.Note->Fret == note->Fret) {
        return;
    }
    const std::string label = next.Note->Fret > note->Fret ? "H.O." : "P.O.";
    // Over the arc's middle, or slid along it to clear the fret texts and the bends of the notes it
    // passes. Where the arc leaves no room for it, it may reach out over the two notes' places; failing
    // that, it clears the texts alone.
    const std::vector<TRect> texts = FretTextsAfter(canvas, cell, beat, next.Beat);
    std::vector<TRect> marks = BendsAlongSlur(canvas, cell, beat, next.Beat);
    marks.insert(marks.end(), texts.begin(), texts.end());
    SelectPrintFont(canvas, FontEff_Prt);
    const TSize size = canvas.TextExtent(label);
    int labelTop = SlurLabelBottom(top, size.cy) - size.cy;
    const int centred = Rnd((left + right) / 2.0) - Rnd(size.cx / 2.0);
    int labelLeft = LabelLeftClearOf(marks, centred, labelTop, size, left, right);
    if (!LabelClearOf(marks, labelLeft, labelTop, size)) {
        const bool nextAfter = next.Beat && PrintBeatX(*next.Beat) > end;
        labelLeft =
            LabelLeftClearOf(marks, centred, labelTop, size, std::min(left, PrintColumn(x)),
                             nextAfter ? std::max(right, PrintColumn(PrintBeatX(*next.Beat))) : right);
    }
    if (!LabelClearOf(marks, labelLeft, labelTop, size)) {
        labelLeft = LabelLeftClearOf(texts, centred, labelTop, size, left, right);
    }
    if (string == 1) {
        labelTop = TopClearOfEffectTexts(canvas, cell, beat, next,
                                         Rect(labelLeft, labelTop, labelLeft + size.cx, labelTop + size.cy));
        SelectPrintFont(canvas, FontEff_Prt);
    }
    PrintText(canvas, labelLeft, labelTop, label);
}

void DrawPrintBend(cMesurePiste& cell, int string, int beatIndex, int bendType, int bendAmount, double x)
{
    if (!PrintedBend(bendType) || string < 1 || string > PrintStringCount(cell)) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    const cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    const TBendPlace bend = PlaceBend(canvas, cell, beat, string, bendType, bendAmount, x);
    const double l = bend.L;
    const double r = bend.R;
    const double a = bend.A;
    const double t = bend.T;
    const double w = bend.W;
    const double mx = bend.Mx;
    const double my = bend.My;
    const double h = a - t;
    BlackInk(canvas, PrintLength(ParamImp.BendThickness_Prt));
    const auto dashes = [&] {
        for (const double from : {0.0, 2.0, 4.0}) {
            canvas.MoveTo(Rnd(mx), Rnd(a - from * h / 10));
            canvas.LineTo(Rnd(mx), Rnd(a - (from + 1) * h / 10));
        }
    };
    switch (bendType) {
    case cvBend:
        Quarter(canvas, l, t, r, a, mx, a, r, my);
        UpHead(canvas, r, my);
        break;
    case cvBendRelease:
    case cvBendReleaseBend:
        Quarter(canvas, l, t, r, a, mx, a, r, my);
        Quarter(canvas, l + w / 2, t + h / 2, r + w / 2, a + h / 2, r + w / 2, a, r, my);
        if (bendType == cvBendRelease) {
            DownHead(canvas, r + w / 2, a);
            break;
        }
        Quarter(canvas, l + w, t, r + w, a, mx + w, a, r + w, my);
        UpHead(canvas, r + w, my);
        break;
    case cvPreBend:
        dashes();
        canvas.MoveTo(Rnd(mx), Rnd(my));
        canvas.LineTo(Rnd(r), Rnd(my));
        RightHead(canvas, r, my);
        break;
    default: // pre-bend and release
        dashes();
        Quarter(canvas, l, my, r, a + h / 2, r, a, mx, my);
        DownHead(canvas, r, a);
        break;
    }
    // The parts stand on the box's bottom.
    const TRect& box = bend.LabelBox;
    if (!bend.Label.Whole.empty()) {
        SelectBendWholeFont(canvas, bend.Label);
        PrintText(canvas, box.Left, box.Bottom - canvas.TextHeight(bend.Label.Whole), bend.Label.Whole);
    }
    if (!bend.Label.Fraction.empty()) {
        SelectPrintFont(canvas, FontFraction_Prt);
        PrintText(canvas, box.Left + bend.WholeWidth, box.Bottom - canvas.TextHeight(bend.Label.Fraction),
                  bend.Label.Fraction);
    }
}

void DrawPrintBeatEffects(cMesurePiste& cell, int beatIndex)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    const TNoteMarks marks = CollectNoteMarks(cell, beat);
    const cEffets_Accord* effects = beat.Effects().get();
    if (!marks.Any() && !effects) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    const double x = PrintBeatX(beat);
    if (effects && (effects->StrokeDown > 0 || effects->StrokeUp > 0)) {
        DrawStroke(canvas, cell, beat, *effects, x);
    }
    const std::string text = EffectText(marks, effects);
    double wavesFrom = x;
    if (!text.empty()) {
        SelectEffectTextFont(canvas, text);
        const int left = EffectTextLeft(canvas, text, effects, x);
        PrintText(canvas, left, CentredTop(canvas, ParamImp.PenY - ParamImp.EffectRaise_Prt, text), text);
        // A label gap after the text: the trill's sign or a wave right against it read as one
        // word with it ("P.M.tr").
        wavesFrom = x + EffectTextRight(effects, Units(canvas.TextWidth(text))) + PrintLabelGap;
    }
    const bool wide = effects && effects->WideVibrato;
    if (marks.Vibrato || marks.Trill || wide) {
        DrawWaves(canvas, beat, marks, wide, x, wavesFrom);
    }
    if (effects && effects->TremoloBar) {
        DrawWhammy(canvas, *effects->TremoloBar, x);
    }
}

namespace {

// The top of the first lyric line below the first string line: under the rhythm row, and under the
// notation staff when it is shown.
double LyricsTop(const cMesurePiste& cell)
{
    const TZoneImpression& p = ParamImp;
    const double underRhythm = PrintStringCount(cell) * p.StringGap_Prt + p.RhythmDrop_Prt +
                               p.TupletDrop_Prt + p.TupletBracket_Prt + 1.3;
    return std::max(underRhythm, cell.Track->PrintLyricsTop);
}

// The heights of a lyric line at full size, which spaces the lines, and at the least size, the
// drop of a staggered row under its line.
struct TLyricHeights
{
    double Line = 0;
    double Least = 0;
};

// Leaves the full-size lyrics font selected.
TLyricHeights MeasureLyricHeights(TCanvas& canvas)
{
    TLyricHeights heights;
    SelectPrintFont(canvas, "FontLyrics_Prt", ParamImp.FontLyrics_Prt, LeastPrintLyricScale);
    heights.Least = Units(canvas.TextHeight("A"));
    SelectPrintFont(canvas, "FontLyrics_Prt", ParamImp.FontLyrics_Prt);
    heights.Line = Units(canvas.TextHeight("A"));
    return heights;
}

// How far under a line's top the next line starts: 0.9 of the full size's height, and under a line
// with staggered rows, their heights more, so that the next line keeps its distance from them.
double LyricLinePitch(const TLyricHeights& heights, int staggeredRows)
{
    return 0.9 * heights.Line + staggeredRows * heights.Least;
}

} // namespace

double PrintLyricsBottom(const cMesurePiste& cell)
{
    int lines = 0;
    for (int n = 1; n <= cell.BeatCount; ++n) {
        const cAccord& beat = *cell.Beats[static_cast<std::size_t>(n)];
        for (int line = lines + 1; line <= cAccord::LyricLines; ++line) {
            lines = beat.Lyric(line).empty() ? lines : line;
        }
    }
    if (lines == 0) {
        return 0;
    }
    const TStaggeredLyrics staggered = StaggeredPrintLyrics(cell);
    const TLyricHeights heights = MeasureLyricHeights(*PrintCanvas);
    double top = LyricsTop(cell);
    for (int line = 1; line < lines; ++line) {
        top += LyricLinePitch(heights, staggered.Depth(line));
    }
    return top + std::max(heights.Line, (staggered.Depth(lines) + 1) * heights.Least);
}

void DrawPrintLyricsAndFingering(cMesurePiste& cell, cAccord& beat, double x)
{
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    const int n = PrintStringCount(cell);
    double q = p.PenY + LyricsTop(cell);
    // x is from the page edge here.
    const auto column = [](double at) { return Rnd(at * Scale()); };

    const TStaggeredLyrics staggered = StaggeredPrintLyrics(cell);
    // A squeezed bar's smaller syllables keep the lines of the others.
    const TLyricHeights heights = MeasureLyricHeights(canvas);
    SelectPrintFont(canvas, "FontLyrics_Prt", p.FontLyrics_Prt, cell.Bar->PrintLyricScale);
    const double halfA = Units(canvas.TextWidth("A")) / 2;
    // A bar squeezed onto its system cannot always give a long last syllable the room to end inside
    // it: one that would run past the right margin moves left to end there, as a beat text does.
    const int rightMargin = column(PrintPaperWidth() - p.MargeDroiteLignes);
    double lastTop = q;
    double lastPitch = 0;
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        const double pitch = LyricLinePitch(heights, staggered.Depth(line));
        if (const std::string& syllable = beat.Lyric(line); !syllable.empty()) {
            const double drop = staggered.Row(beat.Index, line) * heights.Least;
            const std::string shown = ShownSyllable(beat, line);
            const int left = std::min(column(x - halfA), rightMargin - canvas.TextWidth(shown));
            PrintText(canvas, left, PrintRow(q + drop), shown);
            lastTop = q;
            lastPitch = pitch;
        }
        q += pitch;
    }
    if (beat.Lyric(cAccord::LyricLines).empty()) {
        q = lastTop + lastPitch + heights.Line / 3;
    }

    const int pick = beat.Effects() ? beat.Effects()->PickStroke : int{pkNone};
    if (pick == pkUp || pick == pkDown) {
        BlackInk(canvas, PrintLength(0.3));
        const double d = pick == pkUp ? 0 : 1;
        canvas.Polyline({TPoint{column(x - 1), PrintRow(q + d)}, TPoint{column(x), PrintRow(q + 1 - d)},
                         TPoint{column(x + 1), PrintRow(q + (pick == pkUp ? -1 : 1))}});
        q += 2.2;
    }

    q += 1;
    SelectPrintFont(canvas, FontValEff_Prt);
    for (int s = 1; s <= n; ++s) {
        const cNote* note = NoteOf(beat, s);
        if (!note || note->LeftFinger < 0 || note->LeftFinger > 4) {
            continue;
        }
        BlackInk(canvas, PrintLength(0.1));
        canvas.Brush().SetStyle(bsClear);
        canvas.Ellipse(column(x - 1.3), PrintRow(q - 1.3), column(x + 1.3) + 1, PrintRow(q + 1.3) + 1);
        TextCentredAt(canvas, column(x), PrintRow(q),
                      note->LeftFinger == 0 ? "T" : std::to_string(note->LeftFinger));
        q += 3;
    }
    static constexpr std::array<const char*, 5> rightHand{"T", "I", "M", "A", "O"};
    for (int s = 1; s <= n; ++s) {
        const cNote* note = NoteOf(beat, s);
        if (!note || note->RightFinger < 0 || note->RightFinger > 4) {
            continue;
        }
        TextCentredAt(canvas, column(x), PrintRow(q), rightHand[static_cast<std::size_t>(note->RightFinger)]);
        q += 2;
    }
}

TPrintReach PrintStringsReach(const cMesurePiste& cell, const cAccord& beat)
{
    TPrintReach reach;
    if (beat.Status == btRest) {
        return reach;
    }
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    const auto widen = [&](double left, double right, bool label) {
        reach.Left = std::max(reach.Left, left);
        reach.Right = std::max(reach.Right, right);
        reach.Labelled = reach.Labelled || label;
    };
    for (int s = 1; s <= PrintStringCount(cell); ++s) {
        const cNote* note = NoteOf(beat, s);
        if (!note) {
            continue;
        }
        const cEffets_Note* effects = note->Effects.get();
        const std::string text = FormatFretText(note);
        const double w = FretWidth(text);
        const bool trill = effects && effects->TrillFret != -1 && !text.empty();
        const double shown = trill ? FretWidth(text + TrillFretText(effects->TrillFret)) : w;
        widen(shown / 2, shown / 2, trill);
        if (!effects) {
            continue;
        }
        if (effects->Harmonic > hkNone) {
            SelectPrintGlyphFont(canvas, 16);
            widen(p.FretBoxMargin_Prt + w / 2 + Units(canvas.TextWidth(HarmonicMark(effects->Harmonic))), 0,
                  true);
        }
        if (effects->GraceNote) {
            widen(GraceNoteCut - PlaceGraceNote(canvas, cell, beat, *effects->GraceNote, 0).Left, 0, true);
        }
        if (p.AffEff_Prt && effects->Bend && effects->Bend->Type >= cvBend &&
            effects->Bend->Type <= cvPreBendRelease) {
            widen(0, w / 2 + BendReach, true);
        }
    }
    return reach;
}

double PrintBendAmountsPastChord(const cMesurePiste& cell, const cAccord& beat)
{
    double reach = 0;
    // The bends are placed only where the beat prints a chord they may have moved past.
    if (!ParamImp.AffEff_Prt || beat.Status == btRest || !PrintChordBox(cell, beat, 0)) {
        return reach;
    }
    // As printed for a beat at 0.
    for (int string = 1; string <= PrintStringCount(cell); ++string) {
        const cNote* note = NoteOf(beat, string);
        const cEffet_Bend* bend = note && note->Effects ? note->Effects->Bend.get() : nullptr;
        if (!bend || !PrintedBend(bend->Type)) {
            continue;
        }
        const TBendPlace place = PlaceBend(*PrintCanvas, cell, beat, string, bend->Type, bend->Value, 0);
        if (place.PastChord) {
            reach = std::max(reach, Units(place.LabelBox.Right - PrintColumn(0)));
        }
    }
    return reach;
}

TPrintReach PrintEffectReach(const cMesurePiste& cell, const cAccord& beat)
{
    if (!ParamImp.AffEff_Prt) {
        return {};
    }
    const TNoteMarks marks = CollectNoteMarks(cell, beat);
    const cEffets_Accord* effects = beat.Effects().get();
    const std::string text = EffectText(marks, effects);
    if (text.empty()) {
        return {};
    }
    TCanvas& canvas = *PrintCanvas;
    SelectEffectTextFont(canvas, text);
    const double width = Units(canvas.TextWidth(text));
    if (!PrintsWhammy(effects)) {
        return {width / 2, width / 2, true};
    }
    // After the figure, the text; after the text, the trill's sign and a wave at least, which stop
    // short of the next beat.
    double right = EffectTextRight(effects, width);
    const bool wide = effects->WideVibrato;
    if (marks.Vibrato || marks.Trill || wide) {
        SelectPrintGlyphFont(canvas, 20);
        const double wave = Units(canvas.TextWidth(wide ? "[" : "Z"));
        right += PrintLabelGap + (marks.Trill ? 2 : 1) * wave + WavesStopBeforeNextBeat;
    }
    return {WhammyReach, right, true};
}

TPrintReach PrintLyricReach(const cAccord& beat, int line, double scale)
{
    const std::string syllable = ShownSyllable(beat, line);
    if (syllable.empty()) {
        return {};
    }
    TCanvas& canvas = *PrintCanvas;
    SelectPrintFont(canvas, "FontLyrics_Prt", ParamImp.FontLyrics_Prt, scale);
    const double halfA = Units(canvas.TextWidth("A")) / 2;
    // Neighbouring texts keep PrintLabelGap apart; syllables keep a whole blank, so that two words
    // never read as one.
    const double blank = std::max(0.0, Units(canvas.TextWidth(" ")) - PrintLabelGap);
    return {halfA, Units(canvas.TextWidth(syllable)) - halfA + blank, true};
}
