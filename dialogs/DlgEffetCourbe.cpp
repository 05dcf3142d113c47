/*
 * Runs a point editor for pitch curves, shaped by the TCurveKind its derived dialog passes in. Its
 * state is CurveType, CurveAmplitude and two arrays indexed by position, one of values and one of
 * vibrato levels. Model buttons and the value list rewrite that state, clicks on the grid alter
 * single points, and DrawCurve repaints from it after the paint box is invalidated. BuildCurve
 * turns the same state into a cEffet_Bend, for playing or for the caller. While the type is cvNone
 * there is no curve: grid clicks are ignored and no points are drawn.
 */
#include "dialogs/DlgEffetCourbe.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uMidi.h"
#include "render/uDessinOutils.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ValueCount = 12; // entries of the value list, and value steps above the zero line
constexpr int PositionPixels = 5;
constexpr int StepPixels = 10; // the height of one value step
constexpr int ValueListItemHeight = 13;
constexpr int CurveHelpContext = 31;
constexpr int ModelGlyphWidth = 34;
constexpr int ModelGlyphHeight = 22;

// Rounds to the nearest whole number; in the default rounding mode a tie goes to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int Round(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// The model's shape as its button's picture, at full amplitude; the white of the bottom-left corner
// is left out.
void DrawModelGlyph(TBitmap& glyph, const TCurveModel& model, bool isSigned)
{
    glyph.SetSize(ModelGlyphWidth, ModelGlyphHeight);
    TCanvas& canvas = glyph.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, ModelGlyphWidth, ModelGlyphHeight});
    // With a height of 22, a signed glyph has its zero line at 11 and swings 8 pixels either way;
    // an unsigned one has it at 18 and rises 14, up to row 4.
    const int zero = isSigned ? ModelGlyphHeight / 2 : ModelGlyphHeight - 4;
    const int height = isSigned ? ModelGlyphHeight / 2 - 3 : ModelGlyphHeight - 8;
    canvas.Pen().SetColor(clGray);
    Line(canvas, 2, zero, ModelGlyphWidth - 2, zero);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(2);
    // Positions are scaled to the glyph's width by whole-number division: position 30 lands at 2 +
    // 30 * 29 / 60 = 16 and position 60 at 31.
    std::vector<TPoint> points;
    for (const auto& [position, sign] : model.Points)
        points.push_back(
            TPoint{2 + position * (ModelGlyphWidth - 5) / TFEffetCourbe::LastPosition, zero - sign * height});
    canvas.Polyline(points);
}

// A small arrow head at each end of the line that stands for the note's length. The picture's bottom
// row stays in the colour that is left out.
void DrawArrowHead(TImage* image, bool pointsLeft)
{
    TBitmap& picture = image->Picture();
    picture.SetSize(6, 10);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(TRect{0, 0, 6, 10});
    image->SetTransparent(true);
    canvas.Brush().SetColor(clBlack);
    canvas.Pen().SetColor(clBlack);
    canvas.Polygon(pointsLeft ? std::vector<TPoint>{{0, 4}, {5, 0}, {5, 8}}
                              : std::vector<TPoint>{{5, 4}, {0, 0}, {0, 8}});
}

} // namespace

TFEffetCourbe::TFEffetCourbe(TComponent* AOwner, const TCurveKind& kind)
    : TForm(AOwner), Label_Type(new TLabel(this)), ValueList(new TRzListBox(this)),
      Label_Click(new TLabel(this)), Panel_Dessin(new TPanel(this)), PaintBox_Dessin(new TPaintBox(this)),
      Image1(new TImage(this)), Shape1(new TShape(this)), Image2(new TImage(this)),
      LibNoteDuration(new TLabel(this)), BT_clear(new TButton(this)), BT_Play(new TButton(this)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this)), BT_Aide(nullptr), EmptyValue(kind.EmptyValue),
      RangeWarning("The pitch bend range of this port is limited to one tone. Turn the limit off in the "
                   "MIDI settings to hear this curve."),
      kind(kind)
{
    // The height of the drawing box drives the layout below it: a BoxHeight of 140 puts the
    // panel's bottom at 228, the buttons at 262 and makes the dialog 302 high.
    const int boxWidth = 320;
    const int panelTop = 84;
    const int panelBottom = panelTop + kind.BoxHeight + 4;
    const int buttonsTop = panelBottom + 34;
    ShapeDialog(this, kind.Caption, 446, buttonsTop + 40);

    Label_Type->SetParent(this);
    Label_Type->SetCaption(kind.TypeCaption);
    Label_Type->SetBounds(12, 10, 320, 13);
    int left = 12;
    for (const TCurveModel& model : kind.Models) {
        auto* button = new TSpeedButton(this);
        button->SetParent(this);
        button->SetHint(model.Caption);
        // One shared group keeps at most one model down, and AllowAllUp lets a click release the
        // one that is down. ModelClick then finds no model and leaves an empty curve of type
        // cvNone.
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->SetBounds(left, 30, ModelGlyphWidth + 8, ModelGlyphHeight + 8);
        DrawModelGlyph(button->Glyph(), model, kind.Signed);
        button->OnClick = [this](TObject*) { ModelClick(); };
        // Button k stands for kind.Models[k]; FormActivate, ModelClick and the derived dialogs
        // rely on this shared index.
        Models.push_back(button);
        left += ModelGlyphWidth + 12;
    }

    ValueList->SetParent(this);
    ValueList->SetItemHeight(ValueListItemHeight);
    ValueList->SetBounds(boxWidth + 30, panelTop, 70, ValueCount * ValueListItemHeight + 6);
    for (const std::string& value : kind.Values)
        ValueList->AddItem(value);
    ValueList->OnClick = [this](TObject*) { ModelClick(); };

    Label_Click->SetParent(this);
    Label_Click->SetCaption("Click to add or remove points (right click: vibrato):");
    Label_Click->SetBounds(12, 66, 420, 13);

    Panel_Dessin->SetParent(this);
    Panel_Dessin->SetBounds(12, panelTop, boxWidth + 4, kind.BoxHeight + 4);
    PaintBox_Dessin->SetParent(Panel_Dessin);
    PaintBox_Dessin->SetBounds(2, 2, boxWidth, kind.BoxHeight);
    PaintBox_Dessin->OnPaint = [this](TObject*) { DrawCurve(); };
    PaintBox_Dessin->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        PaintBox_DessinMouseDown(button, x, y);
    };
    // The same size as the paint box, so that DrawCurve can copy it at 0, 0 and cover the whole
    // box.
    offScreen.SetSize(boxWidth, kind.BoxHeight);

    // The note's length runs under the grid from position 0 to position 60.
    const int lineY = panelBottom + 22;
    // The 14 is the panel's left edge, 12, plus the paint box's offset of 2 inside it; it turns
    // grid coordinates into those of the dialog, which is the parent of the arrows and the line.
    const int lineLeft = 14 + OriginX;
    const int lineRight = 14 + PositionX(LastPosition);
    Image1->SetParent(this);
    Image1->SetBounds(lineLeft, lineY - 4, 6, 10);
    DrawArrowHead(Image1, true);
    Image2->SetParent(this);
    Image2->SetBounds(lineRight - 5, lineY - 4, 6, 10);
    DrawArrowHead(Image2, false);
    Shape1->SetParent(this);
    // Fills the gap between the arrow heads: it starts after the 6 pixels of the left one and ends
    // at lineRight - 5, where the right one begins.
    Shape1->SetBounds(lineLeft + 6, lineY, lineRight - lineLeft - 11, 1);
    LibNoteDuration->SetParent(this);
    LibNoteDuration->SetAutoSize(false);
    LibNoteDuration->SetAlignment(taCenter);
    LibNoteDuration->SetCaption("Note duration =");
    LibNoteDuration->SetBounds(lineLeft, lineY - 17, lineRight - lineLeft, 13);

    BT_clear->SetParent(this);
    BT_clear->SetCaption("Clear");
    BT_clear->SetBounds(12, buttonsTop, 75, 25);
    BT_clear->OnClick = [this](TObject*) { BT_clearClick(); };
    BT_Play->SetParent(this);
    BT_Play->SetCaption("Play");
    BT_Play->SetBounds(95, buttonsTop, 75, 25);
    BT_Play->OnClick = [this](TObject*) { BT_PlayClick(); };
    PlaceOkCancel(this, BT_OK, BT_Annuler, buttonsTop);
    BT_OK->SetLeft(Width() - 210);
    BT_Annuler->SetLeft(Width() - 125);
    BT_Aide = MakeHelpButton(this, Width() - 40, buttonsTop + 4, CurveHelpContext, kind.HelpTopic);

    OnActivate = [this](TObject*) { FormActivate(); };
    // The arrays must hold EmptyValue from the start, since a plain 0 is a real point value on the
    // zero line.
    ClearPoints();
}

// The texts common to the curve editors come from the bend section, whichever editor is open; the
// dialog's caption and type label come from ownSection. If a section is missing, the method stops
// there and the remaining captions stay as they were.
void TFEffetCourbe::TranslateShared(const std::string& ownSection, int captionItem, int typeItem)
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection common("DLG_000");
    BT_clear->SetCaption(common.Item(6));
    const PatchSection bend("DLG300_BEND_000");
    if (!bend.Found())
        return;
    BT_Play->SetCaption(bend.Item(2));
    Label_Click->SetCaption(bend.Item(4));
    LibNoteDuration->SetCaption(bend.Item(5));
    RangeWarning = bend.Item(6) + " " + bend.Item(7);
    const PatchSection own(ownSection);
    if (!own.Found())
        return;
    SetCaption(own.Item(captionItem));
    Label_Type->SetCaption(own.Item(typeItem));
    AddAccelerators({BT_OK, BT_Annuler, BT_clear, BT_Play});
}

// Leaves CurveType and CurveAmplitude alone, so a caller that wants no curve must set the type
// itself.
void TFEffetCourbe::ClearPoints()
{
    CurveValues.fill(EmptyValue);
    CurveVibrato.fill(0);
}

// Makes a new object that the caller owns and leaves the editor's state untouched. With no points
// set, the result carries just the type and the amplitude.
std::unique_ptr<cEffet_Bend> TFEffetCourbe::BuildCurve() const
{
    auto curve = std::make_unique<cEffet_Bend>();
    curve->Type = CurveType;
    curve->Value = CurveAmplitude;
    cEffet_Forme* last = nullptr;
    // Walking the positions upwards appends the points in time order, each call receiving the
    // point before it, or null for the first.
    for (int position = 0; position < PositionCount; ++position) {
        if (HasPoint(position))
            last = curve->AppendPoint(last, position, CurveValues[std::size_t(position)],
                                      static_cast<int8_t>(CurveVibrato[std::size_t(position)]));
    }
    return curve;
}

// A curve that already has a type keeps its points and is just repainted, because ModelClick would
// replace hand-edited points with the plain model. With cvNone the first model is pressed and
// built at the selected value.
void TFEffetCourbe::FormActivate()
{
    for (std::size_t k = 0; k < Models.size(); ++k)
        Models[k]->SetDown(kind.Models[k].Type == CurveType);
    if (CurveType == cvNone) {
        Models.front()->SetDown(true);
        ModelClick();
    } else {
        PaintBox_Dessin->Invalidate();
    }
}

// Serves both the model buttons and the value list. It rebuilds the curve from nothing, so moved
// or added points and all vibrato are lost when either is clicked.
void TFEffetCourbe::ModelClick()
{
    ClearPoints();
    // The list runs from the largest value down: with a step of 25, item 0 gives 12 * 25 = 300 and
    // item 11 gives 25.
    CurveAmplitude = (ValueCount - ValueList->ItemIndex()) * kind.Step;
    CurveType = cvNone;
    for (std::size_t k = 0; k < Models.size(); ++k) {
        if (!Models[k]->Down())
            continue;
        const TCurveModel& model = kind.Models[k];
        CurveType = model.Type;
        // The model's second number scales the amplitude: Bend/Release at 100 sets 0, 100, 100, 0,
        // 0 at positions 0, 15, 30, 45, 60.
        for (const auto& [position, sign] : model.Points)
            CurveValues[std::size_t(position)] = sign * CurveAmplitude;
    }
    PaintBox_Dessin->Invalidate();
}

void TFEffetCourbe::BT_clearClick()
{
    for (TSpeedButton* model : Models)
        model->SetDown(false);
    // Besides emptying the drawing, this type shuts the grid to clicks until a model is chosen
    // again.
    CurveType = cvNone;
    ClearPoints();
    PaintBox_Dessin->Invalidate();
}

// Turns the click into a position and a value, drops it if it falls outside the grid, and then
// moves, removes or adds a point or changes its vibrato.
void TFEffetCourbe::PaintBox_DessinMouseDown(TMouseButton button, int x, int y)
{
    if (CurveType == cvNone)
        return;
    // The nearest position wins: 13 pixels right of the origin is 2.6 and becomes 3. A click just
    // beyond either end is still accepted and clamped, which makes the end points easier to hit.
    int position = Round(static_cast<double>(x - OriginX) / PositionPixels);
    if (position < -1 || position > PositionCount)
        return;
    position = std::clamp(position, 0, LastPosition);
    // Values snap to whole steps: 43 pixels above the zero line is 4.3 steps, rounded to 4, which
    // is 100 with a step of 25.
    const int value = Round(static_cast<double>(OriginY - y) / StepPixels) * kind.Step;
    const int highest = ValueCount * kind.Step;
    if (value > highest || value < (kind.Signed ? -highest : 0))
        return;

    // References into the arrays, so the assignments below change the curve itself.
    int& pointValue = CurveValues[std::size_t(position)];
    int& vibrato = CurveVibrato[std::size_t(position)];
    const bool right = button == mbRight;
    // Another height moves the point and keeps its vibrato, except that a right click starts
    // vibrato at 1 if there was none. At the same height a left click removes an inner point, and
    // a right click cycles the level 0, 1, 2, 3, 0. The last position takes the first branch
    // whatever the height, so its level never cycles; vibrato is drawn on the segment that starts
    // at a point, and none starts there.
    if (HasPoint(position)) {
        // The end points move but stay: only a point inside the curve is removed.
        if (value != pointValue || (position == 0 && !right) || position == LastPosition) {
            pointValue = value;
            if (vibrato == 0 && right)
                vibrato = 1;
        } else if (button == mbLeft) {
            pointValue = EmptyValue;
            vibrato = 0;
        } else {
            vibrato = (vibrato + 1) % 4;
        }
    } else if (position >= 2 && position <= LastPosition - 2 && !HasPoint(position - 1) &&
               !HasPoint(position + 1)) {
        // Two added points are never adjacent, and the ends keep a position of their own.
        pointValue = value;
        vibrato = right ? 1 : 0;
    }
    PaintBox_Dessin->Invalidate();
}

// Plays the curve as it stands in the editor, without storing it in the score; with no cursor cell
// it does nothing.
void TFEffetCourbe::BT_PlayClick()
{
    const cMesurePiste* cell = CurrentScore ? CurrentScore->CursorCell : nullptr;
    if (!cell)
        return;
    const std::unique_ptr<cEffet_Bend> curve = BuildCurve();
    // Beyond one tone the limited wheel cannot follow: the notes sound plain.
    const bool fits = !Midi->LimitsBend(*cell->Track) || curve->MaxValue() <= 100;
    // The warning does not stop playback: a curve whose MaxValue is 150 on a limited port shows
    // the message, and the notes are then played with a null curve.
    if (!fits)
        ShowMessageBox(Translate("Dlg-Attention"), RangeWarning, MsgIconWarning, false, MsgDefaultOk,
                       MsgButtonOk);
    Midi->PlayCurve(CurrentScore, fits ? curve.get() : nullptr, kind.WholeBeat);
}

// The inverse of the horizontal conversion in the mouse handler: position 60 lies 300 pixels right
// of the origin.
int TFEffetCourbe::PositionX(int position)
{
    return OriginX + PositionPixels * position;
}

// Larger values lie higher, hence the subtraction. With a step of 25, a value of 100 is 40 pixels
// above the zero line; a value between steps is drawn at its rounded pixel.
int TFEffetCourbe::ValueY(int value) const
{
    return OriginY - Round(static_cast<double>(value) * StepPixels / kind.Step);
}

void TFEffetCourbe::DrawGrid(TCanvas& canvas) const
{
    const int right = PositionX(LastPosition);
    canvas.Brush().SetStyle(bsClear);
    canvas.Pen().SetColor(clGray);
    // The 120 is 12 steps of 10 pixels. Rectangle leaves out its right and bottom edges, so the
    // extra pixel puts the frame exactly on the last position and the lowest line. The clear brush
    // keeps the inside unpainted.
    canvas.Rectangle(OriginX, OriginY - 120, right + 1, kind.Signed ? OriginY + 121 : OriginY + 1);
    if (kind.Signed) {
        canvas.Pen().SetColor(clBlack);
        for (int row = OriginY - 1; row <= OriginY + 1; ++row)
            Line(canvas, OriginX, row, right + 1, row);
    }
    // The sides below the zero line, for a curve that goes there.
    const std::vector<int> sides = kind.Signed ? std::vector<int>{-1, 1} : std::vector<int>{-1};

    // One dot at each crossing of an inner position and a value step, marking where points can be
    // placed.
    for (int i = 1; i <= ValueCount; ++i)
        for (int j = 1; j < LastPosition; ++j)
            for (const int side : sides)
                canvas.SetPixels(PositionX(j), OriginY + side * StepPixels * i, clGray);

    // A line every 5 positions, solid at the quarters of the note.
    canvas.Pen().SetColor(clBlue);
    // 25 pixels are 5 positions, so the solid lines, i = 3, 6 and 9, stand at positions 15, 30 and
    // 45.
    for (int i = 1; i <= 11; ++i) {
        const int x = OriginX + 25 * i;
        if (i % 3 == 0) {
            for (const int side : sides)
                Line(canvas, x, OriginY + side * 119, x, OriginY);
            continue;
        }
        // Dashes of 5 pixels repeat every 10, in the rhythm of the value steps.
        for (int j = 0; j <= 11; ++j)
            Line(canvas, x, OriginY - (10 * j + 3), x, OriginY - (10 * j + 8));
        if (kind.Signed)
            for (int j = 0; j <= 12; ++j)
                Line(canvas, x, OriginY + 10 * j - 3, x, OriginY + 10 * j - 8);
    }

    // A line every whole tone, and for bends a dashed one between them at the half tones.
    canvas.Pen().SetColor(clRed);
    // Lines are 20 pixels, or two steps, apart. For bends that is 50 a line, so odd lines fall on
    // the half tones 50, 150 and 250, and even ones on the whole tones 100 and 200.
    for (int i = 1; i <= 5; ++i) {
        for (const int side : sides) {
            const int y = OriginY + side * 20 * i;
            if (!kind.Signed && i % 2 == 1) {
                for (int j = 0; j < 30; ++j)
                    Line(canvas, OriginX + 10 * j + 3, y, OriginX + 10 * j + 8, y);
            } else {
                Line(canvas, OriginX + 1, y, right, y);
            }
        }
    }
}

// Joins each point to the next in one pass, with start holding the previous point, or -1 before
// the first. The vibrato of the point where a segment starts sets its style; fewer than two points
// draw nothing.
void TFEffetCourbe::DrawSegments(TCanvas& canvas) const
{
    int start = -1;
    for (int position = 0; position < PositionCount; ++position) {
        if (!HasPoint(position))
            continue;
        if (start >= 0) {
            const int x1 = PositionX(start);
            const int y1 = ValueY(CurveValues[std::size_t(start)]);
            const int x2 = PositionX(position);
            const int y2 = ValueY(CurveValues[std::size_t(position)]);
            const int level = CurveVibrato[std::size_t(start)];
            if (level == 0) {
                // Colour, width and style are set for every segment, since the one before may have
                // used the other look.
                canvas.Pen().SetColor(clSilver);
                canvas.Pen().SetWidth(3);
                canvas.Pen().SetStyle(psSolid);
                Line(canvas, x1, y1, x2, y2);
            } else {
                // Vibrato: a dotted line, doubled below from level 2 and tripled above at level 3.
                canvas.Pen().SetColor(clBlack);
                canvas.Pen().SetWidth(1);
                canvas.Pen().SetStyle(psDot);
                Line(canvas, x1, y1, x2, y2);
                if (level >= 2)
                    Line(canvas, x1, y1 + 1, x2, y2 + 1);
                if (level == 3)
                    Line(canvas, x1, y1 - 1, x2, y2 - 1);
            }
        }
        start = position;
    }
    // DrawGrid sets only the pen's colour, so a wide or dotted pen left here would spoil the grid
    // at the next paint.
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
}

// Paints everything into the off-screen bitmap and copies it in one go, so the half-drawn stages
// never appear on screen.
void TFEffetCourbe::DrawCurve()
{
    TCanvas& canvas = offScreen.Canvas();
    // The brush may still be clear from DrawGrid in the previous paint, and the background needs a
    // solid fill.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, offScreen.Width(), offScreen.Height()});
    DrawGrid(canvas);
    if (CurveType != cvNone) {
        DrawSegments(canvas);
        // DrawGrid has just cleared the brush, so it must be solid again for the point markers,
        // which come after the segments to lie on top of them.
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clBlack);
        for (int position = 0; position < PositionCount; ++position) {
            if (!HasPoint(position))
                continue;
            const int x = PositionX(position);
            const int y = ValueY(CurveValues[std::size_t(position)]);
            // FillRect leaves out the right and bottom edges, so this is a 7 by 7 square centred
            // on the point.
            canvas.FillRect(TRect{x - 3, y - 3, x + 4, y + 4});
        }
    }
    PaintBox_Dessin->Canvas().Draw(0, 0, offScreen);
}
