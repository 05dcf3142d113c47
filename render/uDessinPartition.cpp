#include "render/uDessinPartition.h"

#include "platform/ui/ExtCtrls.h"
#include "render/uAffichage.h"
#include "render/uDessinEffets.h"
#include "render/uDessinNotation.h"
#include "render/uDessinOutils.h"
#include "render/uEtiquettes.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uNoteNames.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

void SetGlyphFont(TCanvas& canvas, int points, TColor colour)
{
    SetScreenFont(canvas, GlyphFont, points, 0, colour);
}

TColor FontSignColour()
{
    return HolderFontColour("FontSign", ParamEcran.FontSign);
}

// Text with its cell centred on (x, y).
void CentredText(TCanvas& canvas, int x, int y, const std::string& text)
{
    const TSize size = canvas.TextExtent(text);
    canvas.TextOut(x - Rnd(size.cx / 2.0), y - Rnd(size.cy / 2.0), text);
}

// A bar line: a filled rectangle one pixel wide.
void VerticalBar(TCanvas& canvas, int x, int top, int bottom)
{
    canvas.Rectangle(x, top, x + 1, bottom + 1);
}

// The two dots of a repeat sign on the tablature, and on the notation staff when it is shown.
void RepeatDots(TCanvas& canvas, int x)
{
    const TParamEcran& p = ParamEcran;
    const int y1 = Rnd((p.FirstStringY + p.LastStringY) / 2.0) - 5;
    for (const int y : {y1, y1 + 10}) {
        canvas.Ellipse(x - 2, y - 2, x + 3, y + 3);
    }
    if (Affichage->ShowNotation) {
        const double middle = (p.NotationTopY + p.NotationBottomY) / 2.0;
        for (const int y : {Rnd(middle) - 4, Rnd(middle) + 3}) {
            canvas.Ellipse(x - 1, y - 1, x + 3, y + 3);
        }
    }
}

// Where the bar's signatures start: after its start line, the repeat sign or the first bar's gap.
int SignatureX(const cMesurePiste& cell, int lineX)
{
    const cMesure& bar = *cell.Bar;
    int x = Rnd(bar.LayoutX) + ParamEcran.MargeGaucheLignes + lineX;
    if (bar.RepeatStart) {
        x += 10;
    } else if (!cell.PreviousInTrack) {
        x += 5;
    }
    return x;
}

// Where the cell's beats would start from its bar's start line before the room of an alternate
// ending: after the bar's header and its signatures.
int SignaturesEnd(const cMesurePiste& cell)
{
    const cMesure& bar = *cell.Bar;
    int x = 23;
    if (bar.RepeatStart) {
        x += 10;
    } else if (!bar.Previous) {
        x += 5;
    }
    return x + cell.SignatureWidth();
}

// Where the cell's beats start: after the bar's header, the room of its alternate ending, and the
// clef and key that a bar opening a page-view line repeats.
int ContentX(const cMesurePiste& cell, int lineX)
{
    const cMesure& bar = *cell.Bar;
    return Rnd(bar.LayoutX) + ParamEcran.MargeGaucheLignes + lineX + SignaturesEnd(cell) + bar.LeadingRoom +
           bar.LineStartWidth;
}

// An alternate ending's label starts this far right of its hook, or as little as LabelGap where a
// chord diagram follows closely, and ends EndingDiagramGap before the diagram.
constexpr int EndingLabelInset = 4;
// The blank columns between an ending and the chord diagram under its bracket: wider than between
// two labels, since the label's number beside a diagram's base fret number would read as one number.
constexpr int EndingDiagramGap = 4;
// The columns the bracket's top stroke runs right of its hook.
constexpr int EndingStrokeLength = 38;

void SelectEndingLabelFont(TCanvas& canvas)
{
    SetScreenFont(canvas, "Arial", 9, 0, clBlack);
}

void PaintAlternateEnding(TCanvas& canvas, const cMesurePiste& cell, int lineX)
{
    const cMesure& bar = *cell.Bar;
    const int top = ParamEcran.FirstStringY;
    const int x = Rnd(bar.LayoutX) + ParamEcran.MargeGaucheLignes + lineX;
    const int strokeEnd = x + EndingStrokeLength;
    // The stroke would run through the grids of the chord diagrams under it and into their base fret
    // numbers: it rises over their marks, a blank row clear, where the row leaves room above them, and
    // otherwise stops short of them.
    int diagramLeft = std::numeric_limits<int>::max();
    int diagramTop = std::numeric_limits<int>::max();
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (ShowsChordDiagram(*beat)) {
            const int left = BeatChordDiagramLeft(canvas, cell, *beat, BeatScreenX(cell, *beat, lineX));
            diagramLeft = std::min(diagramLeft, left);
            if (left <= strokeEnd) {
                diagramTop = std::min(diagramTop, BeatChordDiagramTop(*beat));
            }
        }
    }
    const bool rises = diagramTop != std::numeric_limits<int>::max() && diagramTop - 2 >= 0;
    const int strokeRow = rises ? std::min(top - 47, diagramTop - 2) : top - 47;
    canvas.Pen().SetColor(clBlack);
    canvas.MoveTo(x, top - EndingFootAbove);
    canvas.LineTo(x, strokeRow);
    canvas.LineTo(rises ? strokeEnd : std::clamp(diagramLeft - EndingDiagramGap, x, strokeEnd), strokeRow);

    const std::string label = AlternateEndingLabel(bar, bar.AlternateEnding);
    canvas.Brush().SetStyle(bsClear);
    SelectEndingLabelFont(canvas);
    // A diagram on the bar's first beat leaves a narrow room by the hook, which the layout keeps wide
    // enough: the label slides left into it, up to LabelGap from the hook, to end EndingDiagramGap
    // before the diagram.
    const int left = std::clamp(diagramLeft - EndingDiagramGap - canvas.TextWidth(label), x + LabelGap,
                                x + EndingLabelInset);
    canvas.TextOut(left, top - canvas.TextHeight(label) - EndingFootAbove, label);
}

// The grey of a dynamic, from near white at ppp to black at fff.
TColor DynamicGrey(int dynamic)
{
    double v = dynamic * dynamic / 64.0;
    if (v <= 1.0 / 64) {
        v = 3.0 / 64;
    }
    const int g = 255 - Rnd(v * 255);
    return MakeRGB(g, g, g);
}

struct TBeatPaint
{
    TBitmap& Bitmap;
    cMesurePiste& Cell;
    cAccord& Beat;
    int X;
    int LineX;
    int ContentX;
    bool Playing;
    bool CursorBeat;
    TFontStyles NotesStyle;
};

// The effects drawn beside a note's fret text, in the effect colour; grace notes and staccato show
// whatever "AffEff" says.
void PaintNoteEffects(const TBeatPaint& paint, const cNote& note, const std::string& text, TSize size, int y)
{
    const cEffets_Note& effects = *note.Effects;
    const bool shown = ParamEcran.AffEff;
    if (shown && effects.Bend) {
        // The icon, then its amount, raised over the waves and legato arcs of the beat.
        const TCurveType type = static_cast<TCurveType>(effects.Bend->Type);
        const int x0 = Rnd(paint.X + size.cx / 2.0) + 1;
        const int y0 = y - BendIconAbove;
        const TColor colour = BarColour(paint.Cell, ParamEcran.ColEff);
        PaintBendIcon(paint.Bitmap, type, x0, y0, 0, colour);
        if (BendIconWidth(type) > 0) {
            // The lift is measured in the amount's fonts; the arcs after it measure the fret texts in
            // the notes' font the canvas holds.
            const auto [lift, past] = [&] {
                TCanvas& canvas = paint.Bitmap.Canvas();
                TCanvasStateGuard guard(canvas);
                const int lift = BendAmountLift(canvas, paint.Cell, paint.Beat, note);
                return std::pair{
                    lift, BendAmountPastChord(canvas, paint.Cell, paint.Beat, note, x0 - paint.X, lift)};
            }();
            PaintBendAmount(paint.Bitmap, x0 + BendAmountShift(type) + past, y0 - lift, BendAmountRaise, 0,
                            effects.Bend->Value, colour);
        }
    }
    if (shown && effects.HammerOn) {
        PaintLegatoArc(paint.Bitmap, paint.Cell, paint.Beat, false, paint.LineX, note.String, text, y,
                       paint.ContentX);
    }
    if (shown && effects.Slide != skNone) {
        PaintSlide(paint.Bitmap, paint.Cell, paint.Beat, paint.LineX, note.String, text, y, paint.ContentX);
        if (effects.Slide == skLegato) {
            PaintLegatoArc(paint.Bitmap, paint.Cell, paint.Beat, true, paint.LineX, note.String, text, y,
                           paint.ContentX);
        }
    }
    if (effects.GraceNote) {
        PaintGraceNote(paint.Bitmap, paint.Cell, paint.Beat, text, y, note);
    }
    if (effects.Staccato) {
        PaintStaccato(paint.Bitmap, paint.Cell, paint.Beat, size.cy, y);
    }
}

// The fret text of one note at (x, y), with the cursor box or the gap it cuts in the string line.
void PaintTabNote(TCanvas& canvas, const TBeatPaint& paint, cNote& note, int y)
{
    const TParamEcran& p = ParamEcran;
    const cPartition& score = *CurrentScore;
    const int x = paint.X;
    canvas.Font().SetStyle((note.Ghost || note.Kind == nkTied) ? 0 : paint.NotesStyle);
    const std::string text = FretText(paint.Cell, paint.Beat, note);
    const TSize size = canvas.TextExtent(text);
    const double w = size.cx;
    const double h = size.cy;
    if (note.Kind == nkTied && text != "L") {
        PaintTie(paint.Bitmap, paint.Cell, paint.Beat,
                 cPartition::FindPrevNote(cPartition::MakePosition(&paint.Cell, &paint.Beat, &note)), y);
    }

    canvas.Brush().SetColor(p.ColBackG);
    canvas.Brush().SetStyle(bsSolid);
    if (&note == score.CursorNote && !paint.Playing) {
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetStyle(psSolid);
        canvas.Brush().SetColor(score.PendingTensDigit         ? p.ColBackG
                                : score.CursorStringNumber < 0 ? LightGrey
                                                               : Yellow);
        canvas.Rectangle(Rnd(x - w / 2) - 2, Rnd(y - h / 2) + 2, Rnd(x + w / 2) + 1, Rnd(y + h / 2));
    } else if (text != BlankFret) {
        canvas.Pen().SetColor(p.ColBackG);
        canvas.Pen().SetStyle(psSolid);
        canvas.MoveTo(Rnd(x - w / 2) - 2, y);
        canvas.LineTo(Rnd(x + w / 2) + 1, y);
        // The gap also cuts the rhythm stem behind the number, but not the cursor box above it.
        const int k = (score.CursorNote && score.CursorNote->Next == &note) ? 3 : 0;
        canvas.MoveTo(x - 1, y - 5 + k);
        canvas.LineTo(x - 1, y + 7);
    }

    canvas.Brush().SetStyle(bsClear);
    std::string suffix;
    const bool letRing = note.Effects && note.Effects->LetRing;
    if (Config->ShowLetRingNotes && letRing && !text.empty() && text != BlankFret) {
        suffix = "..";
    }
    const TColor textColour = canvas.Font().Color();
    if (Config->ShowDynamic && !(paint.Playing && Config->NoteFollowingColor && paint.CursorBeat)) {
        canvas.Font().SetColor(DynamicGrey(note.Dynamic));
    }
    canvas.TextOut(Rnd(x - w / 2), Rnd(y - h / 2) + 1, text + suffix);

    if (note.Effects && note.Effects->TrillFret >= 0) {
        canvas.Font().SetStyle(0);
        canvas.TextOut(Rnd(x + w / 2), Rnd(y - h / 2) + 1, TrillFretText(note.Effects->TrillFret));
        PaintTrill(paint.Bitmap, paint.Cell, paint.Beat);
    }
    if (note.Effects && note.Effects->Harmonic) {
        const TFont notesFont = canvas.Font();
        SetGlyphFont(canvas, 19, notesFont.Color());
        const std::string mark = note.Effects->Harmonic == hkNatural ? "V" : "U";
        canvas.TextOut(Rnd(x - w / 2) - HarmonicMarkLeft, y - Rnd(canvas.TextHeight(mark) / 2.0) + 1, mark);
        canvas.Font().Assign(notesFont);
    }
    canvas.Font().SetColor(textColour);
    if (note.Effects) {
        PaintNoteEffects(paint, note, text, size, y);
    }
}

// The column of the line that ends a bar which ends its line, as PaintBarLines draws it.
int EndLineX(const cMesure& bar, int lineX)
{
    return Rnd(ParamEcran.MargeGaucheLignes + bar.LayoutX + bar.DrawnWidth()) + 1 + lineX;
}

// The column of the line that ends the line a bar stands on: the end line of the line's last bar, in
// linear view the score's last.
int LineEndX(const cMesure& bar, int lineX)
{
    const cMesure* last = Affichage->PageView ? &bar : CurrentScore->LastBar();
    while (Affichage->PageView && last->Next && last->Next->LineNumber == bar.LineNumber) {
        last = last->Next;
    }
    return EndLineX(*last, lineX);
}

// The text, chord and beat effects of a beat, as the settings allow them.
void PaintBeatElements(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int lineX)
{
    const bool effects = ParamEcran.AffEff;
    if (beat.Text() && ParamEcran.AffTxt) {
        PaintBeatText(bitmap, cell, beat, LineEndX(*cell.Bar, lineX));
    }
    if (beat.Diagram()) {
        PaintBeatChord(bitmap, cell, beat);
    }
    if (beat.Effects() && effects) {
        const cEffets_Accord& e = *beat.Effects();
        if (e.WideVibrato) {
            PaintWideVibrato(bitmap, cell, beat);
        }
        if (e.TapSlapPop) {
            PaintTapSlapPop(bitmap, cell, beat);
        }
        if (e.TremoloBar) {
            PaintTremoloBar(bitmap, cell, beat);
        }
        if (e.StrokeDown > 0) {
            PaintStroke(bitmap, cell, beat, true);
        }
        if (e.StrokeUp > 0) {
            PaintStroke(bitmap, cell, beat, false);
        }
    }
    if (effects) {
        PaintPalmMute(bitmap, cell, beat);
        PaintTremoloPicking(bitmap, cell, beat);
    }
    PaintBeatTechniqueText(bitmap, cell, beat);
    if (effects) {
        PaintVibrato(bitmap, cell, beat);
    }
}

} // namespace

TColor BarColour(const cMesurePiste& cell, TColor colour)
{
    if (cell.Complete || (&cell == CurrentScore->CursorCell && !IsPlaying())) {
        return colour;
    }
    return ParamEcran.ColBadBar;
}

int StaffStepToY(int step)
{
    int y = ParamEcran.NotationBaseY - 7 * step / 2;
    if (step % 2 != 0) {
        --y;
    }
    return y;
}

TRect BarNumberBox(TCanvas& canvas, const cMesure& bar, int lineX)
{
    return BarNumberBoxAt(canvas, bar, Rnd(bar.LayoutX) + ParamEcran.MargeGaucheLignes + lineX);
}

TRect BarNumberBoxAt(TCanvas& canvas, const cMesure& bar, int column)
{
    const TSize size = canvas.TextExtent(std::to_string(bar.Number));
    const int left = column - Rnd(size.cx / 2.0);
    const int top = ParamEcran.FirstStringY - BarNumberAbove;
    return Rect(left, top, left + size.cx, top + size.cy);
}

TRect BarStartBox(const cMesurePiste& cell, int lineX)
{
    const TParamEcran& p = ParamEcran;
    const bool timeChange = OpensWithTimeSignature(cell);
    const int left = Rnd(cell.Bar->LayoutX) + p.MargeGaucheLignes + lineX;
    // The lines and the repeat's dots end before SignatureX; a signature's two digits are centred 14
    // pixels on and about 24 wide.
    const int right = timeChange ? SignatureX(cell, lineX) + 27 : SignatureX(cell, lineX) + 1;
    return Rect(left, p.FirstStringY, right, p.LastStringY + 1);
}

int BeatScreenX(const cMesurePiste& cell, const cAccord& beat, int lineX)
{
    return Rnd(beat.LayoutX * cell.Bar->Stretch) + ContentX(cell, lineX);
}

int AlternateEndingRoom(TCanvas& canvas, const cMesurePiste& cell)
{
    const cMesure& bar = *cell.Bar;
    if (bar.AlternateEnding <= 0) {
        return 0;
    }
    TCanvasStateGuard guard(canvas);
    SelectEndingLabelFont(canvas);
    // The diagram must start after the hook, the label at its nearest and the gap after it.
    const int need =
        LabelGap + canvas.TextWidth(AlternateEndingLabel(bar, bar.AlternateEnding)) + EndingDiagramGap;
    // Where the beats start without the room, from the bar's start line; a line's repeated clef and
    // key only add room.
    const int start = SignaturesEnd(cell);
    int room = 0;
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (ShowsChordDiagram(*beat)) {
            const int left = start + Rnd(beat->LayoutX) + BeatChordDiagramLeft(canvas, cell, *beat, 0);
            room = std::max(room, need - left);
        }
    }
    return room;
}

void ClearLineBitmap(TBitmap& bitmap)
{
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(ParamEcran.ColBackG);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(ParamEcran.ColBackG);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(0, 0, bitmap.Width() + 1, bitmap.Height() + 1);
}

void ClearPaintBoxBelow(TPaintBox& paintBox, int y)
{
    TCanvas& canvas = paintBox.Canvas();
    canvas.Pen().SetColor(ParamEcran.ColBackG);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(ParamEcran.ColBackG);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(0, y, paintBox.Width() + 1, paintBox.Height() + 1);
}

namespace {

// Where the staff lines of a row end: at the row's end, or at the score's final bar line when the row
// holds the score's last bar (lines past it would read as more music to come).
int StaffEnd(const cMesurePiste& cell, int x0, int rowEnd)
{
    const cMesure* last = CurrentScore->LastBar();
    if (!last || (Affichage->PageView && last->LineNumber != cell.Bar->LineNumber)) {
        return rowEnd;
    }
    return std::min(rowEnd, EndLineX(*last, x0) + 1);
}

void PaintStaffLines(TCanvas& canvas, int from, int to)
{
    const TParamEcran& p = ParamEcran;
    for (int y = p.FirstStringY; y <= p.LastStringY; y += p.EspLignes) {
        canvas.MoveTo(from, y);
        canvas.LineTo(to, y);
    }
    if (Affichage->ShowNotation) {
        for (int i = 0; i < 5; ++i) {
            canvas.MoveTo(from, p.NotationTopY + 7 * i);
            canvas.LineTo(to, p.NotationTopY + 7 * i);
        }
    }
}

} // namespace

void PaintLineStart(TBitmap& bitmap, const cMesurePiste& cell, int x0)
{
    // Each row takes its own track's metrics: a bass row under a guitar row has fewer strings.
    Affichage->ComputeVerticalMetrics(cell.Track);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(ParamEcran.ColBackG);
    canvas.Pen().SetColor(ParamEcran.ColLines);
    canvas.Pen().SetStyle(psSolid);
    if (Affichage->PageView) {
        PaintStaffLines(canvas, x0 + ParamEcran.MargeGaucheLignes,
                        StaffEnd(cell, x0, bitmap.Width() + x0 - ParamEcran.MargeDroiteLignes));
    } else {
        // The single line scrolls under its start and runs to the edge of the view.
        PaintStaffLines(canvas, std::max(x0 + ParamEcran.MargeGaucheLignes, 0),
                        StaffEnd(cell, x0, bitmap.Width()));
    }
    PaintTuningLetters(bitmap, cell, x0);
}

void PaintTuningLetters(TBitmap& bitmap, const cMesurePiste& cell, int x0)
{
    const cPiste& track = *cell.Track;
    if (cell.PreviousInTrack || track.Drum) {
        return;
    }
    // The usual tunings of guitar and bass need no letters.
    static const std::array<std::vector<int>, 4> usual{{
        {64, 59, 55, 50, 45, 40},
        {47, 43, 38, 33, 28, 23},
        {43, 38, 33, 28, 23},
        {43, 38, 33, 28},
    }};
    const std::vector<int> tuning(track.Tuning.begin() + 1, track.Tuning.begin() + 1 + track.StringCount);
    if (std::find(usual.begin(), usual.end(), tuning) != usual.end()) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    const TCanvasStateGuard guard(canvas);
    // A capital's ink is about as many rows as its points: 8 points where the strings lie far enough
    // apart, smaller where they lie closer, so that three blank rows part the letters of neighbouring
    // strings (two at the closest), which otherwise read as one column of ink.
    SetScreenFont(canvas, "Arial", std::clamp(ParamEcran.EspLignes - 3, 6, 8), 0, canvas.Font().Color());
    canvas.Brush().SetStyle(bsClear);
    const int x = x0 + ParamEcran.MargeGaucheLignes - 7;
    for (int n = 1; n <= track.StringCount; ++n) {
        // Centred on x, but a sharp's name, wider than a narrow margin, starts a column into the row.
        const std::string name = PitchClassName(track.Tuning[n], true);
        const TSize size = canvas.TextExtent(name);
        canvas.TextOut(std::max(x - Rnd(size.cx / 2.0), x0 + 1),
                       ParamEcran.FirstStringY + (n - 1) * ParamEcran.EspLignes - Rnd(size.cy / 2.0), name);
    }
}

void PaintClefAndKeySignature(TBitmap& bitmap, const cMesurePiste& cell, int lineX)
{
    const cMesure& bar = *cell.Bar;
    const cMesure* previous = cell.PreviousInTrack ? cell.PreviousInTrack->Bar : nullptr;
    // Every page-view line opens with the clef and the key, so that a line reads without the one
    // before it.
    const bool clef = !previous || Affichage->BeginsLaterLine(bar);
    const bool keyChange = previous && previous->Key != bar.Key;
    if (!Affichage->ShowNotation || (!clef && !keyChange)) {
        return;
    }
    const TParamEcran& p = ParamEcran;
    TCanvas& canvas = bitmap.Canvas();
    const TCanvasStateGuard guard(canvas);
    const int octave = cPartition::NotationOctave(*cell.Track);
    canvas.Brush().SetColor(p.ColBackG);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(p.ColRythm);
    const int x0 = SignatureX(cell, lineX);

    int clefWidth = 0;
    if (clef) {
        SetGlyphFont(canvas, 23, FontSignColour());
        const char* glyph = cell.Track->Drum ? "]" : octave != 0 ? ";" : ":";
        const int d = cell.Track->Drum ? 2 : octave != 0 ? 1 : 3;
        canvas.TextOut(x0 + 4, p.NotationTopY + 7 * d - Rnd(canvas.TextHeight(glyph) / 2.0), glyph);
        clefWidth = 18;
    }
    if (cell.Track->Drum) {
        return;
    }

    SetGlyphFont(canvas, 19, FontSignColour());
    static constexpr std::array<int, 7> sharpSteps{38, 35, 39, 36, 33, 37, 34};
    static constexpr std::array<int, 7> flatSteps{34, 37, 33, 36, 32, 35, 31};
    const int k = bar.Key;
    const int before = keyChange ? previous->Key : 0;
    const int offset = octave != 0 ? -2 : 0;
    const int hF = canvas.TextHeight("F");
    int i = 0;
    auto sign = [&](const char* glyph, int step) {
        ++i;
        canvas.TextOut(x0 + clefWidth + 6 * i + 2, StaffStepToY(step + offset) - Rnd(hF / 2.0), glyph);
    };
    const auto& signSteps = k > 0 ? sharpSteps : flatSteps;
    for (int j = 1; j <= std::abs(k); ++j) {
        sign(k > 0 ? "D" : "E", signSteps[j - 1]);
    }
    // The naturals follow the new signs and stand where the cancelled signs stood: a natural on B
    // would not cancel the F sharp of the key before.
    const auto& cancelSteps = before > 0 ? sharpSteps : flatSteps;
    for (int j = std::abs(before) - CancelledKeySigns(before, k) + 1; j <= std::abs(before); ++j) {
        sign("F", cancelSteps[j - 1]);
    }
}

bool OpensWithTimeSignature(const cMesurePiste& cell)
{
    const cMesure* previous = cell.PreviousInTrack ? cell.PreviousInTrack->Bar : nullptr;
    return !previous || previous->Numerator != cell.Bar->Numerator ||
           previous->Denominator != cell.Bar->Denominator;
}

namespace {
// The time signature's digits fill the staff, a quarter of its height from each end: at 23 points
// on six strings 10 apart. A staff of fewer strings, or closer ones, takes them smaller by its height,
// or its two digits would run into each other.
int TimeSignaturePoints()
{
    constexpr int FullSpan = 50;
    const int span = ParamEcran.LastStringY - ParamEcran.FirstStringY;
    return span >= FullSpan ? 23 : std::max(8, Rnd(23.0 * span / FullSpan));
}
} // namespace

TRect TimeSignatureBox(TCanvas& canvas, const cMesurePiste& cell, int lineX)
{
    const TParamEcran& p = ParamEcran;
    const TCanvasStateGuard guard(canvas);
    SetGlyphFont(canvas, TimeSignaturePoints(), 0);
    const TSize top = canvas.TextExtent(std::to_string(cell.Bar->Numerator));
    const TSize bottom = canvas.TextExtent(std::to_string(cell.Bar->Denominator));
    const int x = SignatureX(cell, lineX) + 14;
    const int span = p.LastStringY - p.FirstStringY;
    const int width = std::max(top.cx, bottom.cx);
    const int left = x - Rnd(width / 2.0);
    return Rect(left, p.FirstStringY + Rnd(span / 4.0) - Rnd(top.cy / 2.0), left + width,
                p.FirstStringY + Rnd(3 * span / 4.0) - Rnd(bottom.cy / 2.0) + bottom.cy);
}

void PaintTimeSignature(TBitmap& bitmap, const cMesurePiste& cell, int lineX)
{
    const cMesure& bar = *cell.Bar;
    if (!OpensWithTimeSignature(cell)) {
        return;
    }
    const TParamEcran& p = ParamEcran;
    TCanvas& canvas = bitmap.Canvas();
    // The string lines inside the staff break off behind the digits, which they would cross.
    const TRect digits = TimeSignatureBox(canvas, cell, lineX);
    const TCanvasStateGuard guard(canvas);
    canvas.Brush().SetColor(p.ColBackG);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(Rect(digits.Left - 1, p.FirstStringY + 1, digits.Right + 1, p.LastStringY));
    SetGlyphFont(canvas, TimeSignaturePoints(), FontSignColour());
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(p.ColRythm);
    const int x = SignatureX(cell, lineX) + 14;
    const int span = p.LastStringY - p.FirstStringY;
    CentredText(canvas, x, p.FirstStringY + Rnd(span / 4.0), std::to_string(bar.Numerator));
    CentredText(canvas, x, p.FirstStringY + Rnd(3 * span / 4.0), std::to_string(bar.Denominator));
}

int BarEndLineX(const cMesurePiste& cell, int lineX)
{
    const cMesurePiste* next = cell.NextInTrack;
    if (!next || Affichage->BeginsLaterLine(*next->Bar)) {
        return EndLineX(*cell.Bar, lineX);
    }
    return Rnd(next->Bar->LayoutX) + ParamEcran.MargeGaucheLignes + lineX;
}

TRect RepeatCountBox(TCanvas& canvas, const cMesurePiste& cell, int lineX)
{
    const cMesurePiste* next = cell.NextInTrack;
    return RepeatCountBoxAt(canvas, *cell.Bar, BarEndLineX(cell, lineX),
                            ParamEcran.AffNum && next && !Affichage->BeginsLaterLine(*next->Bar));
}

TRect RepeatCountBoxAt(TCanvas& canvas, const cMesure& bar, int endColumn, bool nextNumberOnLine)
{
    const TParamEcran& p = ParamEcran;
    // Painters bracket themselves with the one state slot: the font is kept by hand.
    const TFont font = canvas.Font();
    SelectHolderFont(canvas, "FontRenv", p.FontRenv);
    // The count ends 3 pixels before the thick line (two right of the thin one, 3 left of the bar's
    // line), and a label's gap before the cell of the next bar's number on the same line, which a
    // long number brings further left; a slanted count leans that much further right.
    int right = endColumn - 4;
    if (nextNumberOnLine && bar.Next) {
        const int lean = (canvas.Font().Style() & fsItalic) ? ItalicLean : 0;
        SelectHolderFont(canvas, "FontNum", p.FontNum);
        right = std::min(right, BarNumberBoxAt(canvas, *bar.Next, endColumn).Left - LabelGap - lean);
        SelectHolderFont(canvas, "FontRenv", p.FontRenv);
    }
    const TSize size = canvas.TextExtent(RepeatCountText(bar));
    canvas.Font().Assign(font);
    const int top = p.FirstStringY - RepeatCountAbove;
    return Rect(right - size.cx, top, right, top + size.cy);
}

void PaintBarLines(TBitmap& bitmap, const cMesurePiste& cell, int lineX)
{
    const TParamEcran& p = ParamEcran;
    const cMesure& bar = *cell.Bar;
    const bool notation = Affichage->ShowNotation;
    TCanvas& canvas = bitmap.Canvas();
    const TCanvasStateGuard guard(canvas);
    canvas.Pen().SetColor(p.ColRythm);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(p.ColRythm);
    canvas.Brush().SetStyle(bsSolid);
    SelectHolderFont(canvas, "FontRenv", p.FontRenv);
    const int top = p.FirstStringY;
    const int bottom = notation ? p.NotationBottomY : p.LastStringY;
    const cMesurePiste* next = cell.NextInTrack;
    const bool keyChange = notation && next && next->Bar->Key != bar.Key;

    int x = Rnd(bar.LayoutX) + p.MargeGaucheLignes + lineX;
    VerticalBar(canvas, x, top, bottom);
    if (bar.RepeatStart || !cell.PreviousInTrack) {
        VerticalBar(canvas, x + 1, top, bottom);
        VerticalBar(canvas, x + 3, top, bottom);
        x += 3;
    }
    if (bar.RepeatStart) {
        RepeatDots(canvas, x + 5);
    }

    int xe = BarEndLineX(cell, lineX);
    // A bar that ends its line draws its own end line; otherwise the next bar's start line serves.
    if (!next || Affichage->BeginsLaterLine(*next->Bar)) {
        VerticalBar(canvas, xe, top, bottom);
    }
    const bool thickEnd = bar.RepeatEnd > 0 || !next;
    if (thickEnd || bar.DoubleBar || keyChange) {
        if (thickEnd) {
            VerticalBar(canvas, --xe, top, bottom);
        }
        xe -= 2;
        VerticalBar(canvas, xe, top, bottom);
    }
    if (bar.RepeatEnd > 0) {
        RepeatDots(canvas, xe - 5);
        if (bar.RepeatEnd > 1) {
            const TRect count = RepeatCountBox(canvas, cell, lineX);
            canvas.Brush().SetColor(p.ColBackG);
            canvas.Brush().SetStyle(bsSolid);
            canvas.TextOut(count.Left, count.Top, RepeatCountText(bar));
        }
    }
    if (bar.AlternateEnding > 0) {
        PaintAlternateEnding(canvas, cell, lineX);
    }
}

void PaintPlaybackFrame(TBitmap& bitmap, const cMesurePiste& cell, int lineX)
{
    const TParamEcran& p = ParamEcran;
    const cMesure& bar = *cell.Bar;
    TCanvas& canvas = bitmap.Canvas();
    const TCanvasStateGuard guard(canvas);
    canvas.Pen().SetColor(p.ColSelect);
    canvas.Pen().SetStyle(psDot);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(Rnd(bar.LayoutX) + p.MargeGaucheLignes + lineX + 7, p.FirstStringY - 8,
                     Rnd(p.MargeGaucheLignes + bar.LayoutX + bar.DrawnWidth()) + lineX - 5,
                     p.LastStringY + 18);
}

void PaintPlaybackMark(TBitmap& bitmap, int x)
{
    const int y = ParamEcran.UnderTabY;
    TCanvas& canvas = bitmap.Canvas();
    const TCanvasStateGuard guard(canvas);
    canvas.Pen().SetColor(ParamEcran.ColSelect);
    canvas.Pen().SetStyle(psSolid);
    canvas.Polyline({Point(x - 4, y + 8), Point(x, y + 4), Point(x + 4, y + 8), Point(x - 4, y + 8)});
}

namespace {

// The fretboard and keyboard views show the notes of the beat under the cursor.
void ShowBeatInDockedViews()
{
    if (FretBoard && FretBoard->IsShown()) {
        FretBoard->CollectBeatNotes();
        FretBoard->Redraw();
    }
    if (KeyBoard && KeyBoard->IsShown()) {
        KeyBoard->CollectBeatNotes();
        KeyBoard->Redraw();
    }
}

} // namespace

void PaintBarCell(TBitmap& bitmap, cMesurePiste& cell, int lineX)
{
    const TParamEcran& p = ParamEcran;
    const cPartition& score = *CurrentScore;
    const bool playing = IsPlaying();
    Affichage->ComputeVerticalMetrics(cell.Track);
    Affichage->ComputeBeams(&cell);
    if (Affichage->ShowNotation) {
        cPartition::ComputeStaffPositions(cell);
    }

    PaintClefAndKeySignature(bitmap, cell, lineX);
    PaintTimeSignature(bitmap, cell, lineX);
    PaintBarLines(bitmap, cell, lineX);

    TCanvas& canvas = bitmap.Canvas();
    const cMesure& bar = *cell.Bar;
    const int contentX = ContentX(cell, lineX);
    if (p.AffNum) {
        const TCanvasStateGuard guard(canvas);
        SelectHolderFont(canvas, "FontNum", p.FontNum);
        canvas.Brush().SetStyle(bsClear);
        const TRect box = BarNumberBox(canvas, bar, lineX);
        canvas.TextOut(box.Left, box.Top, std::to_string(bar.Number));
    }

    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        const int x = Rnd(beat->LayoutX * bar.Stretch) + contentX;
        beat->ScreenX = x;
        const bool cursorBeat = beat == score.CursorBeat;
        const bool followed = playing && cursorBeat && Config->NoteFollowingColor;
        SelectHolderFont(canvas, "FontNotes", p.FontNotes);
        const TFontStyles notesStyle = canvas.Font().Style();
        canvas.Font().SetColor(BarColour(cell, canvas.Font().Color()));
        if (followed) {
            canvas.Font().SetColor(PureRed);
        }
        if ((beat->Status != btEmpty || cursorBeat) && p.AffRyt) {
            PaintTabRhythm(bitmap, cell, *beat, x);
        }
        if (playing && cursorBeat && Config->NoteFollowingTriangle) {
            PaintPlaybackMark(bitmap, x);
        }
        const TBeatPaint paint{bitmap, cell, *beat, x, lineX, contentX, playing, cursorBeat, notesStyle};
        for (cNote* note = beat->FirstNote; note; note = note->Next) {
            PaintTabNote(canvas, paint, *note, p.StringY(note->String));
        }
        if (beat->Status == btRest) {
            const int n = cell.Track->StringCount;
            PaintRest(bitmap, x, p.FirstStringY + n * p.EspLignes - Rnd(n * p.EspLignes / 2.0) - 5,
                      followed ? PureRed : BarColour(cell, p.ColRythm), beat->Dotted, beat->Duration);
        }
        PaintBelowTabMarks(bitmap, cell, *beat, BarColour(cell, p.ColEff), x);
        PaintBeatElements(bitmap, cell, *beat, lineX);
        if (Affichage->ShowNotation) {
            PaintNotationHeads(bitmap, cell, *beat, x);
            SelectHolderFont(canvas, "FontNotes", p.FontNotes);
        }
        if (beat->MixEvent()) {
            PaintMixChangeMark(bitmap, cell, *beat);
        }
        if (cursorBeat) {
            ShowBeatInDockedViews();
        }
    }
    if (Affichage->ShowNotation) {
        PaintNotationRhythm(bitmap, cell, contentX);
    }
    if (p.AffRyt) {
        PaintTupletMarks(bitmap, cell);
    }

    if (&cell == score.CursorCell && playing && Config->NoteFollowingRectangle) {
        PaintPlaybackFrame(bitmap, cell, lineX);
    }
}
