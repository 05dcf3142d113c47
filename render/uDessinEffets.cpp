#include "render/uDessinEffets.h"

#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "render/uDiagramme2.h"
#include "render/uEtiquettes.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TColor EffectColour(const cMesurePiste& cell)
{
    return BarColour(cell, ParamEcran.ColEff);
}

void SetPenAndBrush(TCanvas& canvas, TColor colour)
{
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(bsClear);
}

// A run of pixels from (X1, Y1) to (X2, Y2), both included, along a row or a column.
struct TPixelRun
{
    int X1, Y1, X2, Y2;
};

void PaintRuns(TCanvas& canvas, TColor colour, int x0, int y0, const std::vector<TPixelRun>& runs)
{
    for (const TPixelRun& run : runs) {
        for (int x = std::min(run.X1, run.X2); x <= std::max(run.X1, run.X2); ++x) {
            for (int y = std::min(run.Y1, run.Y2); y <= std::max(run.Y1, run.Y2); ++y) {
                canvas.SetPixels(x0 + x, y0 + y, colour);
            }
        }
    }
}

TPixelRun P(int x, int y)
{
    return {x, y, x, y};
}

// The bend icons by curve type 1..5, relative to their top-left origin.
const std::array<std::vector<TPixelRun>, 6>& BendIcons()
{
    static const std::array<std::vector<TPixelRun>, 6> icons{{
        {},
        {P(0, 9),
         P(1, 9),
         P(2, 8),
         P(3, 8),
         P(4, 7),
         P(5, 6),
         P(5, 5),
         {6, 4, 6, 0},
         P(4, 2),
         P(5, 1),
         P(7, 1),
         P(8, 2)},
        {P(0, 9),
         P(1, 9),
         P(2, 8),
         P(2, 7),
         {3, 6, 3, 0},
         P(4, 0),
         P(5, 0),
         P(6, 1),
         P(6, 2),
         {7, 3, 7, 10},
         P(5, 8),
         P(6, 9),
         P(8, 9),
         P(9, 8)},
        {P(0, 9),
         P(1, 9),
         P(2, 8),
         P(2, 7),
         {3, 6, 3, 0},
         P(4, 0),
         P(5, 1),
         P(5, 2),
         {6, 3, 6, 9},
         P(7, 9),
         P(8, 9),
         P(9, 8),
         P(9, 7),
         {10, 6, 10, 0},
         P(8, 2),
         P(9, 1),
         P(11, 1),
         P(12, 2)},
        {P(0, 11),
         P(0, 10),
         P(0, 8),
         P(0, 7),
         P(0, 5),
         P(0, 4),
         {0, 2, 12, 2},
         P(10, 0),
         P(11, 1),
         P(11, 3),
         P(10, 4)},
        {P(0, 11),
         P(0, 10),
         P(0, 8),
         P(0, 7),
         P(0, 5),
         P(0, 4),
         {0, 2, 6, 2},
         P(7, 3),
         P(8, 3),
         P(9, 4),
         P(9, 5),
         {10, 6, 10, 11},
         P(8, 9),
         P(9, 10),
         P(12, 9),
         P(11, 10)},
    }};
    return icons;
}

// The amount's text; the canvas state is the caller's to keep.
void DrawBendAmount(TCanvas& canvas, int x, int y, int dy, int dx, int amount, TColor colour)
{
    canvas.Brush().SetStyle(bsClear);
    for (const TAmountText& part : BendAmountTexts(amount, dy, dx)) {
        if (!part.Text.empty()) {
            SetScreenFont(canvas, part.Font, part.Points, 0, colour);
            canvas.TextOut(x + part.Dx, y + part.Dy, part.Text);
        }
    }
}

void DrawBendIcon(TBitmap& bitmap, TCurveType type, int x0, int y0, int amount, TColor colour)
{
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    PaintRuns(canvas, colour, x0, y0, BendIcons()[type]);
    DrawBendAmount(canvas, x0 + BendAmountShift(type), y0, BendAmountRaise, 0, amount, colour);
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsNumber(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Where a note effect starts: the beat's column, before it is painted.
int BeatX(const cMesurePiste& cell, const cAccord& beat, int contentX)
{
    return Rnd(beat.LayoutX * cell.Bar->Stretch) + contentX;
}

// The next note's column, or 20 pixels on when it lies on a later line.
int NextX(const TScorePosition& next, int x, int lineX, int otherwise)
{
    if (!next.Cell || !next.Beat) {
        return otherwise;
    }
    const int x2 = BeatScreenX(*next.Cell, *next.Beat, lineX);
    return x2 < x ? x + 20 : x2;
}

// The top of a label over an arc that runs into a later bar: lifted, when it meets the number of a
// bar the arc enters on this line, to stand 1 pixel above it. Leaves the bar-number font on the
// canvas.
int TopClearOfBarNumbers(TCanvas& canvas, const cMesurePiste& cell, const TScorePosition& next, int lineX,
                         const TRect& label)
{
    int top = label.Top;
    if (!ParamEcran.AffNum || !next.Cell || next.Cell == &cell) {
        return top;
    }
    SelectHolderFont(canvas, "FontNum", ParamEcran.FontNum);
    // A bar that starts left of the one before it begins the next line.
    for (const cMesurePiste *before = &cell, *after = cell.NextInTrack;
         after && after->Bar->LayoutX > before->Bar->LayoutX; before = after, after = after->NextInTrack) {
        const TRect number = BarNumberBox(canvas, *after->Bar, lineX);
        if (number.Left >= label.Right) {
            break;
        }
        if (label.Left < number.Right && label.Top < number.Bottom) {
            top = std::min(top, number.Top - 1 - label.Height());
        }
    }
    return top;
}

// The top of a label over a first-string arc, lifted when it meets a text of the technique row ("P.M.",
// a tap letter, a technique's text) over a beat the arc spans on this line, to end a blank row above
// that text. Leaves the technique font on the canvas.
int TopClearOfTechniqueRow(TCanvas& canvas, cMesurePiste& cell, cAccord& beat, const TScorePosition& next,
                           int lineX, const TRect& label)
{
    int top = label.Top;
    SelectTechniqueFont(canvas, clBlack);
    const int height = canvas.TextHeight("P");
    cMesurePiste* on = &cell;
    for (cAccord* other = &beat;; other = other->Next) {
        // A bar that starts left of the one before it begins the next line.
        while (!other && on->NextInTrack && on->NextInTrack->Bar->LayoutX > on->Bar->LayoutX) {
            on = on->NextInTrack;
            other = on->FirstBeat;
        }
        if (!other) {
            break;
        }
        const TTechniqueRow row = TechniqueRow(canvas, *on, *other, ParamEcran.AffEff);
        const int x = BeatScreenX(*on, *other, lineX);
        const int rowTop = TechniqueRowTop(*on);
        if (!row.Empty() && label.Left <= x + row.Right && x + row.Left <= label.Right &&
            top <= rowTop + height && rowTop <= top + label.Height()) {
            top = rowTop - 1 - label.Height();
        }
        if (other == next.Beat) {
            break;
        }
    }
    return top;
}

// The columns a repeat sign opening a bar takes right of the bar's line: its thick and thin lines and
// its dots.
constexpr int RepeatSignReach = 10;

// Where an arc over a string's row y breaks off, at the start of a bar it enters on this line: the
// columns, both included, of a repeat sign the bar opens with and of its time signature's digits when
// the arc's rows reach into them, a blank column each side; none (the left after the right)
// otherwise. Digits are also what the arc's label keeps clear of.
struct TArcGap
{
    int Left = 1;
    int Right = 0;
    std::vector<TRect> Digits;
};

TArcGap HeaderGap(TCanvas& canvas, const cMesurePiste& cell, const TScorePosition& next, int lineX, int y,
                  int from, int to)
{
    TArcGap gap;
    const auto take = [&](int left, int right) {
        gap.Left = gap.Right < gap.Left ? left : std::min(gap.Left, left);
        gap.Right = std::max(gap.Right, right);
    };
    // A bar that starts left of the one before it begins the next line.
    for (const cMesurePiste *before = &cell, *after = cell.NextInTrack;
         next.Cell && next.Cell != &cell && after && after->Bar->LayoutX > before->Bar->LayoutX;
         before = after, after = after->NextInTrack) {
        const int line = Rnd(after->Bar->LayoutX) + ParamEcran.MargeGaucheLignes + lineX;
        if (after->Bar->RepeatStart && line <= to && line + RepeatSignReach > from) {
            take(line - 1, line + RepeatSignReach + 1);
        }
        // The bar's number stands over the first string's arc rows: the arc leaves it a blank column
        // each side, as it leaves the digits.
        if (ParamEcran.AffNum) {
            const TFont font = canvas.Font();
            SelectHolderFont(canvas, "FontNum", ParamEcran.FontNum);
            const TRect number = BarNumberBox(canvas, *after->Bar, lineX);
            canvas.Font().Assign(font);
            if (number.Left <= to && number.Right > from && y - LegatoArcAbove < number.Bottom &&
                y - LegatoArcBottom >= number.Top) {
                take(number.Left - 1, number.Right);
            }
        }
        if (OpensWithTimeSignature(*after)) {
            const TRect digits = TimeSignatureBox(canvas, *after, lineX);
            if (digits.Left <= to && digits.Right > from && y - LegatoArcAbove < digits.Bottom &&
                y - LegatoArcBottom >= digits.Top) {
                take(digits.Left - 1, digits.Right);
                gap.Digits.push_back(digits);
            }
        }
        if (after == next.Cell) {
            break;
        }
    }
    return gap;
}

// The cell of a note's fret text at the beat's column x, with its trill's fret in brackets and its
// bend's icon, measured in the notes' font of the given style, which the canvas is left in.
TRect FretTextBox(TCanvas& canvas, TFontStyles style, cMesurePiste& cell, cAccord& beat, cNote& note, int x)
{
    canvas.Font().SetStyle(style);
    const TSize size = canvas.TextExtent(FretText(cell, beat, note));
    const int y = ParamEcran.StringY(note.String);
    TRect box = Rect(Rnd(x - size.cx / 2.0), Rnd(y - size.cy / 2.0) + 1, 0, 0);
    box.Right = box.Left + size.cx;
    box.Bottom = box.Top + size.cy;
    const cEffets_Note* effects = note.Effects.get();
    if (effects && effects->TrillFret >= 0) {
        canvas.Font().SetStyle(0);
        box.Right += canvas.TextWidth(TrillFretText(effects->TrillFret));
        canvas.Font().SetStyle(style);
    }
    if (effects && effects->Bend && ParamEcran.AffEff) {
        const int icon = BendIconWidth(static_cast<TCurveType>(effects->Bend->Type));
        if (icon > 0) {
            box.Right = std::max(box.Right, Rnd(x + size.cx / 2.0) + 1 + icon);
            box.Top = std::min(box.Top, y - BendIconAbove);
        }
    }
    return box;
}

// The cells of the fret texts that the notes between an arc's ends draw on this line, each with its
// trill's fret in brackets and its bend's icon, measured in the notes' font the canvas holds; and
// the starts of the bars the arc enters, with their lines and time signatures.
std::vector<TRect> NoteTextsUnderArc(TCanvas& canvas, cMesurePiste& cell, const cAccord& beat,
                                     const TScorePosition& next, int lineX)
{
    std::vector<TRect> texts;
    const TFontStyles style = canvas.Font().Style();
    cMesurePiste* on = &cell;
    for (cAccord* other = beat.Next;; other = other->Next) {
        // A bar that starts left of the one before it begins the next line.
        while (!other && on->NextInTrack && on->NextInTrack->Bar->LayoutX > on->Bar->LayoutX) {
            on = on->NextInTrack;
            other = on->FirstBeat;
            texts.push_back(BarStartBox(*on, lineX));
        }
        if (!other || other == next.Beat) {
            break;
        }
        const int x = BeatScreenX(*on, *other, lineX);
        for (cNote* note = other->FirstNote; note; note = note->Next) {
            if (FretText(*on, *other, *note) != BlankFret) {
                texts.push_back(FretTextBox(canvas, style, *on, *other, *note, x));
            }
        }
    }
    canvas.Font().SetStyle(style);
    return texts;
}

// The cells of the fret texts that an arc's end beat, at column x, draws on the strings other than
// the arc's own and whose rows reach into the arc's or the blank row around them: the numbers on the
// string above, which stand over the arc's ends. Measured in the notes' font the canvas holds.
std::vector<TRect> NoteTextsBesideArcEnd(TCanvas& canvas, cMesurePiste& cell, cAccord& beat, int x,
                                         int stringIndex, int y)
{
    std::vector<TRect> texts;
    const TFontStyles style = canvas.Font().Style();
    for (cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->String == stringIndex || FretText(cell, beat, *note) == BlankFret) {
            continue;
        }
        const TRect box = FretTextBox(canvas, style, cell, beat, *note, x);
        if (box.Top <= y - LegatoArcBottom + 1 && box.Bottom >= y - LegatoArcAbove) {
            texts.push_back(box);
        }
    }
    canvas.Font().SetStyle(style);
    return texts;
}

// The top of a label of that size at that left column and top, lifted over each of the texts (cells,
// right and bottom excluded) it meets, to stand a pixel above it, until it meets none.
int TopClearOfTexts(const std::vector<TRect>& texts, int left, int top, TSize size)
{
    for (bool lifted = true; lifted;) {
        lifted = false;
        for (const TRect& text : texts) {
            if (!LabelClearOf({text}, left, top, size)) {
                top = text.Top - 1 - size.cy;
                lifted = true;
            }
        }
    }
    return top;
}

std::string FretNumber(const cNote* note)
{
    if (!note) {
        return {};
    }
    return note->Kind == nkDead ? "x" : std::to_string(note->Fret);
}

// The technique row of a beat; leaves the technique font on the canvas.
TTechniqueRow RowOf(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat)
{
    SelectTechniqueFont(canvas, canvas.Font().Color());
    return TechniqueRow(canvas, cell, beat, ParamEcran.AffEff);
}

// Where a wave starts from the beat's x, and its last unit (from 0).
struct TWavePlace
{
    int Start;
    int Last;
};

// The wave starts after the labels of its beat's row and ends a blank column before those of the next
// beat, down to its two least units, for which the layout leaves room. Leaves the technique font on
// the canvas.
TWavePlace PlaceWave(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const TWaveShape& shape)
{
    const int start = WaveStart(RowOf(canvas, cell, beat), shape);
    if (!beat.Next) {
        return {start, shape.WithoutNext};
    }
    const int distance = Rnd((beat.Next->LayoutX - beat.LayoutX) * cell.Bar->Stretch);
    const int k = (distance - (start - shape.Own)) / shape.UnitWidth;
    int last = k >= shape.Shorten + 1 ? k - shape.Shorten : 1;
    if (const TTechniqueRow next = RowOf(canvas, cell, *beat.Next); !next.Empty()) {
        last = std::min(last, std::max(1, (distance + next.Left - LabelGap - 1 - start - shape.UnitReach) /
                                              shape.UnitWidth));
    }
    return {start, last};
}

void PaintWave(TCanvas& canvas, TColor colour, int x, int y, const TWavePlace& place, int unitWidth,
               const std::vector<TPixelRun>& unit)
{
    for (int i = 0; i <= place.Last; ++i) {
        PaintRuns(canvas, colour, x + place.Start + unitWidth * i, y, unit);
    }
}

// One label of the beat's technique row, where the row puts it beside the others.
void PaintTechniqueLabel(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, TTechniqueLabel kind)
{
    // Most beats carry no label: skip the font work.
    if (!CarriesLabels(beat, ParamEcran.AffEff)) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    SelectTechniqueFont(canvas, EffectColour(cell));
    const TRowLabel label = TechniqueRow(canvas, cell, beat, ParamEcran.AffEff).Labels[kind];
    if (!label.Text.empty()) {
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(beat.ScreenX + label.Left, TechniqueRowTop(cell), label.Text);
    }
}

} // namespace

void PaintBendBend(TBitmap& bitmap, int x0, int y0, int amount, TColor colour)
{
    DrawBendIcon(bitmap, cvBend, x0, y0, amount, colour);
}

void PaintBendRelease(TBitmap& bitmap, int x0, int y0, int amount, TColor colour)
{
    DrawBendIcon(bitmap, cvBendRelease, x0, y0, amount, colour);
}

void PaintBendReleaseBend(TBitmap& bitmap, int x0, int y0, int amount, TColor colour)
{
    DrawBendIcon(bitmap, cvBendReleaseBend, x0, y0, amount, colour);
}

void PaintPreBend(TBitmap& bitmap, int x0, int y0, int amount, TColor colour)
{
    DrawBendIcon(bitmap, cvPreBend, x0, y0, amount, colour);
}

void PaintPreBendRelease(TBitmap& bitmap, int x0, int y0, int amount, TColor colour)
{
    DrawBendIcon(bitmap, cvPreBendRelease, x0, y0, amount, colour);
}

void PaintBendIcon(TBitmap& bitmap, TCurveType type, int x0, int y0, int amount, TColor colour)
{
    switch (type) {
    case cvBend:
        PaintBendBend(bitmap, x0, y0, amount, colour);
        break;
    case cvBendRelease:
        PaintBendRelease(bitmap, x0, y0, amount, colour);
        break;
    case cvBendReleaseBend:
        PaintBendReleaseBend(bitmap, x0, y0, amount, colour);
        break;
    case cvPreBend:
        PaintPreBend(bitmap, x0, y0, amount, colour);
        break;
    case cvPreBendRelease:
        PaintPreBendRelease(bitmap, x0, y0, amount, colour);
        break;
    default:
        break;
    }
}

int BendIconWidth(TCurveType type)
{
    if (type < cvBend || type > cvPreBendRelease) {
        return 0;
    }
    int width = 0;
    for (const TPixelRun& run : BendIcons()[type]) {
        width = std::max({width, run.X1 + 1, run.X2 + 1});
    }
    return width;
}

void PaintBendAmount(TBitmap& bitmap, int x, int y, int dy, int dx, int amount, TColor colour)
{
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    DrawBendAmount(canvas, x, y, dy, dx, amount, colour);
}

void PaintLegatoArc(TBitmap& bitmap, cMesurePiste& cell, cAccord& beat, bool slideForm, int lineX,
                    int stringIndex, const std::string& fretText, int y, int contentX)
{
    if (stringIndex < 1 || stringIndex > MaxStrings || !beat.Strings[stringIndex]) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TColor colour = EffectColour(cell);
    std::string t = Trim(fretText);
    if (t.size() > 2) {
        t = t.substr(1, t.size() - 2);
    }
    const int x = BeatX(cell, beat, contentX);
    const TScorePosition next =
        cPartition::FindNextPlayedNote(cPartition::MakePosition(&cell, &beat, beat.Strings[stringIndex]));
    const std::string nextText = FretNumber(next.Note);

    std::string label;
    if (!slideForm && t != "L" && t != "x" && !t.empty() && !nextText.empty() && t != nextText &&
        IsNumber(t)) {
        label = std::stoi(t) < next.Note->Fret ? "H.O." : "P.O.";
    }
    int x1 = Rnd(canvas.TextWidth(t) / 2.0) + x - 3;
    std::vector<TRect> texts =
        label.empty() ? std::vector<TRect>{} : NoteTextsUnderArc(canvas, cell, beat, next, lineX);
    const int nextX = NextX(next, x, lineX, x + 20);
    int x2 = nextX - Rnd(canvas.TextWidth(nextText) / 2.0) + 1;
    // A number on the string above, on the beat the arc leaves or the one it reaches, stands over
    // the arc's end: the arc starts and ends a blank column clear of it.
    for (const TRect& text : NoteTextsBesideArcEnd(canvas, cell, beat, x, stringIndex, y)) {
        x1 = std::max(x1, text.Right + 1);
        texts.push_back(text);
    }
    const bool nextOnLine = next.Cell && next.Beat && nextX == BeatScreenX(*next.Cell, *next.Beat, lineX);
    if (!nextOnLine && cell.Bar->RepeatEnd > 0) {
        // The note it joins stands on a later line: over a repeat's end the arc stops a blank column
        // before its dots and lines, and before its count on the count's rows, which it would strike.
        x2 = std::min(x2, BarEndLineX(cell, lineX) - RepeatSignReach - 2);
        if (cell.Bar->RepeatEnd > 1) {
            const TRect count = RepeatCountBox(canvas, cell, lineX);
            if (y - LegatoArcAbove < count.Bottom && y - LegatoArcBottom >= count.Top) {
                x2 = std::min(x2, count.Left - 2);
            }
            texts.push_back(count);
        }
    }
    if (nextOnLine) {
        for (const TRect& text :
             NoteTextsBesideArcEnd(canvas, *next.Cell, *next.Beat, nextX, stringIndex, y)) {
            x2 = std::min(x2, text.Left - 2);
            texts.push_back(text);
        }
    }
    const TArcGap gap = HeaderGap(canvas, cell, next, lineX, y, x1, x2);
    const int endRow = PixelArc(canvas, colour, x1, x2,
                                {y - LegatoArcBottom, y - 6, y - 7, y - LegatoArcAbove}, gap.Left, gap.Right);
    if (!slideForm) {
        // The legato arc is two pixels thick in its middle.
        PixelArc(canvas, colour, x1, x2, {y - LegatoArcBottom, y - 6, y - 7, y - 7}, gap.Left, gap.Right);
    }
    // The label stands clear of the digits, a blank column and row around them: beside them it would
    // read as one with them.
    for (const TRect& digits : gap.Digits) {
        texts.push_back(Rect(digits.Left - 1, digits.Top - 1, digits.Right + 1, digits.Bottom + 1));
    }
    if (!label.empty()) {
        SetScreenFont(canvas, "Small Fonts", 6, 0, colour);
        const TSize size = canvas.TextExtent(label);
        // An arc of no columns leaves the label on the string's own height.
        const int labelBase = x2 >= x1 ? endRow : y;
        const int above = labelBase - size.cy - LegatoLabelGap;
        const int left = LabelLeftClearOf(texts, Rnd((x1 + x2) / 2.0 - size.cx / 2.0), above, size, x1, x2);
        // Where the arc leaves no free place, the label rises over the numbers it meets.
        const int clear = TopClearOfTexts(texts, left, above, size);
        int top = TopClearOfBarNumbers(canvas, cell, next, lineX,
                                       Rect(left, clear, left + size.cx, clear + size.cy));
        if (stringIndex == 1) {
            top = TopClearOfTechniqueRow(canvas, cell, beat, next, lineX,
                                         Rect(left, top, left + size.cx, top + size.cy));
        }
        SetScreenFont(canvas, "Small Fonts", 6, 0, colour);
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(left, top, label);
    }
}

void PaintSlide(TBitmap& bitmap, cMesurePiste& cell, cAccord& beat, int lineX, int stringIndex,
                const std::string& fretText, int y, int contentX)
{
    if (stringIndex < 1 || stringIndex > MaxStrings || !beat.Strings[stringIndex]) {
        return;
    }
    cNote& note = *beat.Strings[stringIndex];
    const TSlideKind s = note.Effects ? static_cast<TSlideKind>(note.Effects->Slide) : skNone;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    SetPenAndBrush(canvas, EffectColour(cell));
    const int x = BeatX(cell, beat, contentX);
    const TScorePosition here = cPartition::MakePosition(&cell, &beat, &note);
    const TScorePosition next = s == skShift || s == skLegato ? cPartition::FindNextPlayedNote(here)
                                                              : cPartition::NextNotePosition(here);
    const int w1 = canvas.TextWidth(Trim(fretText));
    const int w2 = next.Note ? canvas.TextWidth(std::to_string(next.Note->Fret)) : 0;

    int x1 = s > skNone ? x + Rnd(w1 / 2.0) + 1 : x - Rnd(w1 / 2.0) - 3;
    int x2 = (s <= skNone ? x - 20 : NextX(next, x, lineX, x + 19)) - Rnd(w2 / 2.0) - 2;
    int y1 = y - 3;
    int y2 = y - 3;
    const auto slope = [&](bool falling, int shift) {
        y1 = falling ? y - 2 : y + 2;
        y2 = falling ? y + 2 : y - 2;
        x2 += shift;
    };
    switch (s) {
    case skOutDownwards:
        slope(true, -2);
        break;
    case skOutUpwards:
        slope(false, -2);
        break;
    case skIntoFromBelow:
        slope(true, 5);
        break;
    case skIntoFromAbove:
        slope(false, 5);
        break;
    case skShift:
    case skLegato:
        if (next.Note && (next.Note->Kind == nkNormal || next.Note->Kind == nkDead)) {
            // A tied note slides from the fret it holds.
            const cNote* from = &note;
            if (note.Kind == nkTied) {
                from = cPartition::FindPrevPlayedNote(here).Note;
            }
            const int f = !from || from->Kind == nkDead ? 0 : from->Fret;
            const int g = next.Note->Kind == nkDead ? 0 : next.Note->Fret;
            slope(g < f, 0);
        }
        break;
    default:
        break;
    }
    Line(canvas, x1, y1, x2, y2);
}

void PaintGraceNote(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat,
                    const std::string& fretText, int y, const cNote& note)
{
    if (!note.Effects || !note.Effects->GraceNote) {
        return;
    }
    const cEffet_Appogiature& grace = *note.Effects->GraceNote;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const int w = canvas.TextWidth(fretText);
    const std::string text = GraceNoteText(grace);
    SetScreenFont(canvas, GraceNoteFont, GraceNotePoints, 0,
                  BarColour(cell, HolderFontColour("FontNotes", ParamEcran.FontNotes)));
    const int wg = canvas.TextWidth(text);
    const int xg = beat.ScreenX - Rnd(w / 2.0) - wg - grace.Duration - GraceNoteGap;
    canvas.Pen().SetColor(ParamEcran.ColBackG);
    canvas.Pen().SetStyle(psSolid);
    Line(canvas, xg - 1, y, xg + wg + 1, y);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(xg, y - 5, text);
}

void PaintStaccato(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int textHeight, int y)
{
    const TColor colour = EffectColour(cell);
    TCanvas& canvas = bitmap.Canvas();
    const int cx = beat.ScreenX - 1;
    const int cy = y - Rnd(textHeight / 2.0) + 1;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        canvas.SetPixels(cx + dx, cy + dy, colour);
    }
}

void PaintTrill(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    const TColor colour = EffectColour(cell);
    const int f = ParamEcran.FirstStringY;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    // The "tr" stands where the beat's technique row puts it, after the row's texts.
    const int left = RowOf(canvas, cell, beat).Labels[tlTrill].Left;
    SelectTrillMarkFont(canvas, colour);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(beat.ScreenX + left, f - TrillMarkAbove, TrillMark);
    static const std::vector<TPixelRun> unit{P(0, 0), P(1, 1),  P(2, 1), P(2, 0),  P(3, 1),
                                             P(3, 0), P(3, -1), P(4, 0), P(4, -1), P(5, -1)};
    const TWavePlace place = PlaceWave(canvas, cell, beat, TrillWave);
    PaintWave(canvas, colour, beat.ScreenX, TrillWaveTop(beat) + 1, place, 6, unit);
}

void PaintVibrato(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    if (!AnyNoteEffect(beat, [](const cEffets_Note& e) { return e.Vibrato != 0; })) {
        return;
    }
    static const std::vector<TPixelRun> unit{P(0, -10), P(1, -11), P(2, -11), P(2, -10), P(3, -11),
                                             P(3, -10), P(3, -9),  P(4, -10), P(4, -9),  P(5, -9)};
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TWavePlace place = PlaceWave(canvas, cell, beat, VibratoWave);
    PaintWave(canvas, EffectColour(cell), beat.ScreenX,
              ParamEcran.FirstStringY - WaveLift(beat, VibratoAbove - 2), place, 6, unit);
}

void PaintWideVibrato(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    static const std::vector<TPixelRun> unit{P(0, -10), P(1, -11), P(2, -12), P(3, -12), P(3, -11),
                                             P(4, -11), P(4, -10), P(5, -10), P(5, -9),  P(6, -9),
                                             P(6, -8),  P(7, -8),  P(8, -9)};
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    const TWavePlace place = PlaceWave(canvas, cell, beat, WideVibratoWave);
    PaintWave(canvas, EffectColour(cell), beat.ScreenX,
              ParamEcran.FirstStringY - WaveLift(beat, WideVibratoAbove - 4), place, 9, unit);
}

void PaintBeatTechniqueText(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    PaintTechniqueLabel(bitmap, cell, beat, tlTechnique);
}

void PaintTapSlapPop(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    PaintTechniqueLabel(bitmap, cell, beat, tlTapSlapPop);
}

void PaintPalmMute(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    PaintTechniqueLabel(bitmap, cell, beat, tlPalmMute);
}

void PaintTremoloPicking(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    int level = tpNone;
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Kind == nkNormal && note->Effects) {
            level = std::max<int>(level, note->Effects->TremoloPicking);
        }
    }
    // One stroke a step: three at most, for a thirty-second's tremolo.
    level = std::min<int>(level, tpThirtySecond);
    if (level == tpNone) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    SetPenAndBrush(canvas, EffectColour(cell));
    const int x = beat.ScreenX;
    int y = ParamEcran.UnderTabY + 2 * level - 6;
    for (int i = 0; i < level; ++i) {
        for (int d = 0; d < 3; ++d) {
            Line(canvas, x - 4, y - d, x + 3, y - 7 - d);
        }
        y -= 4;
    }
}

void PaintTremoloBar(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    if (!beat.Effects() || !beat.Effects()->TremoloBar) {
        return;
    }
    const cEffet_Bend& bar = *beat.Effects()->TremoloBar;
    const TColor colour = EffectColour(cell);
    const int f = ParamEcran.FirstStringY;
    const int x = beat.ScreenX;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    SetPenAndBrush(canvas, colour);
    SetScreenFont(canvas, "Small Fonts", 5, 0, colour);
    const auto dashes = [&](int row) {
        for (const int from : {x - 9, x - 4, x + 1, x + 6}) {
            Line(canvas, from, row, from + 4, row);
        }
    };
    int dy = 0;
    switch (bar.Type) {
    case cvDip:
        canvas.Polyline({TPoint{x - 11, f - 14}, TPoint{x, f - 9}, TPoint{x + 11, f - 15}});
        break;
    case cvDive:
        Line(canvas, x - 10, f - 13, x + 10, f - 9);
        break;
    case cvReleaseUp:
        dashes(f - 9);
        Line(canvas, x + 9, f - 9, x + 9, f - 13);
        Line(canvas, x + 9, f - 14, x + 9, f - 17);
        break;
    case cvInvertedDip:
        canvas.Polyline({TPoint{x - 10, f - 8}, TPoint{x, f - 14}, TPoint{x + 11, f - 7}});
        dy = 2;
        break;
    case cvReturn:
        Line(canvas, x - 10, f - 9, x + 10, f - 13);
        break;
    case cvReleaseDown:
        dashes(f - 18);
        Line(canvas, x + 9, f - 18, x + 9, f - 14);
        Line(canvas, x + 9, f - 13, x + 9, f - 9);
        dy = -5;
        break;
    default:
        return;
    }
    DrawBendAmount(canvas, x, f - 13, dy, 6, bar.Value, colour);
}

void PaintStroke(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, bool downwards)
{
    const TParamEcran& p = ParamEcran;
    const TColor colour = EffectColour(cell);
    const int x = beat.ScreenX + 10;
    // The arrow spans the strings the stroke sounds, a lone one with a short arrow around it; a beat
    // that sounds none keeps the whole staff.
    int first = 0;
    int last = 0;
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Kind == nkNormal || note->Kind == nkDead) {
            first = first == 0 ? note->String : first;
            last = note->String;
        }
    }
    int top = p.FirstStringY + 2;
    int bottom = p.LastStringY - 2;
    if (first != 0 && first == last) {
        top = p.StringY(first) - 4;
        bottom = p.StringY(first) + 4;
    } else if (first != 0) {
        top = p.StringY(first) + 2;
        bottom = p.StringY(last) - 2;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    SetPenAndBrush(canvas, colour);
    // Both ends drawn, so the arrow's point is the line's own end pixel.
    Line(canvas, x, top, x, bottom + 1);
    const int near = downwards ? top + 1 : bottom - 1;
    const int far = downwards ? top + 2 : bottom - 2;
    for (const int side : {-1, 1}) {
        canvas.SetPixels(x + side, near, colour);
        canvas.SetPixels(x + 2 * side, far, colour);
    }
    if (beat.Effects() && beat.Effects()->Rasgueado) {
        SetScreenFont(canvas, "Small Fonts", 7, 0, colour);
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(x, bottom + 3, "R");
    }
}

namespace {

bool HasBelowTabMarks(const cAccord& beat)
{
    if (beat.Lyrics() || (beat.Effects() && beat.Effects()->PickStroke)) {
        return true;
    }
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->LeftFinger >= 0 || note->RightFinger >= 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// The colour comes from the bar painter, which has applied the cell's bar colour to it already.
void PaintBelowTabMarks(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, TColor colour, int x)
{
    // Most beats carry none of these: skip the font work that the row would need.
    if (!HasBelowTabMarks(beat)) {
        return;
    }
    const int xp = x - 1;
    int y = ParamEcran.UnderTabTextY;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    SelectHolderFont(canvas, "FontLyrics", ParamEcran.FontLyrics);
    canvas.Brush().SetStyle(bsClear);
    // A squeezed bar's smaller syllables keep the lines of the others; a line whose syllables stagger
    // pushes the lines after it down by the staggered row.
    const int lh = canvas.TextHeight("A");
    SelectLyricFont(canvas, *cell.Bar);
    const int rowPitch = StaggeredRowPitch(canvas);
    TStaggeredLyrics staggered;
    if (cell.Bar->StaggeredLyricLines != 0) {
        staggered = Affichage->StaggeredLyrics(cell);
    }
    const auto row = [&](int line) { return staggered.Beats.empty() ? 0 : staggered.Row(beat.Index, line); };
    int lastLine = 0;
    int top = ParamEcran.LyricsY + 2;
    for (int i = 1; i <= cAccord::LyricLines; ++i) {
        const std::string syllable = ShownSyllable(beat, i);
        if (!syllable.empty()) {
            canvas.TextOut(x - LyricLeft, top + row(i) * rowPitch, syllable);
            lastLine = i;
        }
        top += lh - 1 + staggered.Depth(i) * rowPitch;
    }
    // Lyrics moved under the notation staff leave the marks below the tablature where a beat without
    // lyrics has them.
    if (ParamEcran.LyricsBlockHeight > 0) {
        lastLine = 0;
    }
    y += lastLine == cAccord::LyricLines ? cAccord::LyricLines * (lh - 1)
         : lastLine > 0                  ? lastLine * (lh - 1) + 5
                                         : 5;
    if (lastLine > 0) {
        y += staggered.RowsUnder() * rowPitch;
    }

    SetPenAndBrush(canvas, colour);
    const TPickStroke pick = beat.Effects() ? static_cast<TPickStroke>(beat.Effects()->PickStroke) : pkNone;
    if (pick == pkUp) {
        canvas.Polyline({TPoint{xp - 4, y + 1}, TPoint{xp, y + 5}, TPoint{xp + 5, y}});
        y += 8;
    } else if (pick == pkDown) {
        canvas.Polyline({TPoint{xp - 4, y + 4}, TPoint{xp, y}, TPoint{xp + 5, y + 5}});
        y += 8;
    }

    SetScreenFont(canvas, "Small Fonts", 6, 0, colour);
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->LeftFinger < 0) {
            continue;
        }
        canvas.Ellipse(xp - 5, y, xp + 6, y + 11);
        const std::string text = note->LeftFinger == 0 ? "T" : std::to_string(note->LeftFinger);
        TextCentredOn(canvas, xp,
                      y + 5 - Rnd(canvas.TextHeight(text) / 2.0) + (note->LeftFinger == 0 ? 1 : 0), text);
        y += 12;
    }
    static constexpr std::array<const char*, 5> rightHand{"T", "I", "M", "A", "O"};
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->RightFinger < 0 || note->RightFinger > 4) {
            continue;
        }
        const std::string text = rightHand[note->RightFinger];
        TextCentredOn(canvas, xp, y + 5 - Rnd(canvas.TextHeight(text) / 2.0), text);
        y += 8;
    }
}

int BeatTextTop()
{
    return ParamEcran.FirstStringY - 6 - ParamEcran.EspTexte;
}

void PaintBeatText(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int lineEnd)
{
    if (!beat.Text()) {
        return;
    }
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    int left = beat.ScreenX - BeatTextLeft + BeatTextShift(canvas, cell, beat);
    SelectHolderFont(canvas, "FontTxt", ParamEcran.FontTxt);
    left = std::min(left, lineEnd - canvas.TextWidth(beat.Text()->Text));
    canvas.Font().SetColor(BarColour(cell, canvas.Font().Color()));
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(left, BeatTextTop(), beat.Text()->Text);
}

namespace {

// The diagram size that "TypeDiag" picks: its routine, its grid pitch, and where it stands from the
// beat's x and from the first string less the diagram spacing.
struct TBeatDiagram
{
    decltype(&DrawChordDiagram) Draw;
    int Pitch;
    int Dx;
    int Dy;
};

constexpr TBeatDiagram LargeDiagram{DrawChordDiagramLarge, 7, -17, -27};
constexpr TBeatDiagram MediumDiagram{DrawChordDiagramMedium, 6, -15, -27};
constexpr TBeatDiagram SmallDiagram{DrawChordDiagram, 5, -13, -29};

const TBeatDiagram& BeatDiagram()
{
    switch (ParamEcran.TypeDiag) {
    case 1:
        return LargeDiagram;
    case 2:
        return MediumDiagram;
    default:
        return SmallDiagram;
    }
}

// The y a diagram of that size is drawn at: its spacing "EspDiagAc" above its place over the first string.
int BeatDiagramY(const TBeatDiagram& size)
{
    return ParamEcran.FirstStringY + size.Dy - ParamEcran.EspDiagAc;
}

// A chord shown by its name alone stands its spacing "EspNomAc" higher.
int ChordNameTop()
{
    return ParamEcran.FirstStringY - 7 - ParamEcran.EspNomAc;
}

// The top row of a diagram of that size standing on the first string's row 0, at no diagram spacing:
// the marks over the open and muted strings of a chord at the first fret, lifted over the nut.
int DiagramTopOverFirstString(const TBeatDiagram& size)
{
    ChordRecord open;
    open.BaseFret = 1;
    return ChordDiagramTop(open, size.Pitch, size.Dy);
}

} // namespace

bool ShowsChordDiagram(const cAccord& beat)
{
    if (!beat.Diagram() || !ParamEcran.AffDiag) {
        return false;
    }
    const ChordRecord& chord = beat.Diagram()->Chord;
    const bool hasFrets =
        std::any_of(chord.Frets.begin() + 1, chord.Frets.begin() + 7, [](int f) { return f >= 0; });
    return hasFrets || chord.Root != 12;
}

int BeatChordDiagramLeft(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, int x)
{
    const TBeatDiagram& size = BeatDiagram();
    return ChordDiagramLeft(beat.Diagram()->Chord, canvas, size.Pitch, x + size.Dx, cell.Track->StringCount);
}

int BeatChordDiagramTop(const cAccord& beat)
{
    const TBeatDiagram& size = BeatDiagram();
    return ChordDiagramTop(beat.Diagram()->Chord, size.Pitch, BeatDiagramY(size));
}

int ChordDiagramRise()
{
    return DiagramTopOverFirstString(SmallDiagram) - DiagramTopOverFirstString(BeatDiagram());
}

std::pair<int, int> BeatChordDiagramReach(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat)
{
    const TBeatDiagram& size = BeatDiagram();
    const TColumnSpan span = ChordDiagramColumns(beat.Diagram()->Chord, canvas, size.Pitch, size.Dx,
                                                 cell.Track->StringCount, ParamEcran.AffChordsName);
    return {-span.Left, span.Right};
}

int BeatTextShift(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat)
{
    if (!ShowsChordDiagram(beat)) {
        return 0;
    }
    return BeatChordDiagramReach(canvas, cell, beat).second + BeatTextGap + BeatTextLeft;
}

void PaintBeatChord(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    if (!beat.Diagram()) {
        return;
    }
    const TParamEcran& p = ParamEcran;
    const ChordRecord& chord = beat.Diagram()->Chord;
    const int x = beat.ScreenX;
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    if (!ShowsChordDiagram(beat)) {
        if (p.AffChordsName) {
            SelectHolderFont(canvas, "FontAcc", p.FontAcc);
            canvas.Font().SetColor(BarColour(cell, canvas.Font().Color()));
            canvas.Brush().SetStyle(bsClear);
            canvas.TextOut(x - BeatTextLeft, ChordNameTop(), chord.Name);
        }
        return;
    }
    const TBeatDiagram& size = BeatDiagram();
    size.Draw(chord, canvas, x + size.Dx, cell.Track->StringCount, BarColour(cell, p.ColDiag), true,
              p.AffChordsName, BeatDiagramY(size));
}

std::optional<TChordBlock> BeatChordBlock(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat)
{
    const TParamEcran& p = ParamEcran;
    if (!beat.Diagram()) {
        return std::nullopt;
    }
    const ChordRecord& chord = beat.Diagram()->Chord;
    if (ShowsChordDiagram(beat)) {
        const TBeatDiagram& size = BeatDiagram();
        const int y = BeatDiagramY(size);
        const auto [left, right] = BeatChordDiagramReach(canvas, cell, beat);
        return TChordBlock{
            ChordDiagramTop(chord, size.Pitch, y),
            ChordDiagramBottom(chord, size.Pitch, y, cell.Track->StringCount, true, p.AffChordsName), -left,
            right};
    }
    if (!p.AffChordsName || chord.Name.empty()) {
        return std::nullopt;
    }
    SelectHolderFont(canvas, "FontAcc", p.FontAcc);
    const int top = ChordNameTop();
    return TChordBlock{top, top + canvas.TextHeight(chord.Name), -BeatTextLeft,
                       canvas.TextWidth(chord.Name) - BeatTextLeft};
}

int MixChangeMarkTop()
{
    return ParamEcran.FirstStringY - TrillMarkAbove - 1;
}

std::optional<int> ChordReachAtMixChangeMark(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat)
{
    if (!beat.MixEvent()) {
        return std::nullopt;
    }
    const std::optional<TChordBlock> chord = BeatChordBlock(canvas, cell, beat);
    const int markTop = MixChangeMarkTop();
    if (!chord || chord->Bottom <= markTop || chord->Top >= markTop + MixChangeMarkSize) {
        return std::nullopt;
    }
    return -chord->Left;
}

// Pure red whatever the bar: the mark stands out from the notes it sits on.
void PaintMixChangeMark(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat)
{
    TCanvas& canvas = bitmap.Canvas();
    TCanvasStateGuard guard(canvas);
    canvas.Pen().SetColor(PureRed);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(PureRed);
    canvas.Brush().SetStyle(bsSolid);
    // Centred on its beat, four pixels square, unless the beat trills: the "tr" stands centred at the
    // same height, and the mark ends a blank column before it. So it does before a chord over the beat
    // whose rows it would cross.
    int right = beat.ScreenX + 2;
    if (AnyNoteEffect(beat, [](const cEffets_Note& e) { return e.TrillFret >= 0; })) {
        right = std::min(right, beat.ScreenX + RowOf(canvas, cell, beat).Labels[tlTrill].Left - 1);
    }
    if (const std::optional<int> reach = ChordReachAtMixChangeMark(canvas, cell, beat)) {
        right = std::min(right, beat.ScreenX - *reach - 1);
    }
    const int top = MixChangeMarkTop();
    canvas.Rectangle(right - MixChangeMarkSize, top, right, top + MixChangeMarkSize);
}
