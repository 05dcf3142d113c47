#include "midi/FS_MixCheckBox.h"

#include "midi/FS_Common.h"

#include <vector>

namespace {
constexpr int BoxSize = 12;

// The two lines of a bevel, each running from one corner round to the opposite one.
struct TBevelLines
{
    std::vector<TPoint> First;
    std::vector<TPoint> Second;
};

// Raised when the first colour is the light one, sunk when it is the dark one.
void DrawBevel(TCanvas& canvas, const TBevelLines& lines, TColor first, TColor second)
{
    DrawLines(canvas, first, lines.First);
    DrawLines(canvas, second, lines.Second);
}

const TBevelLines OuterBevel = {{{0, 10}, {0, 0}, {11, 0}}, {{1, 11}, {11, 11}, {11, 0}}};
// Around the lamp of the view toggle, drawn the other way round from the box's own bevel.
const TBevelLines LampBevel = {{{3, 9}, {9, 9}, {9, 2}}, {{2, 8}, {2, 2}, {9, 2}}};

// The letters as lines of two points each; S runs across, M down.
const std::vector<std::vector<TPoint>> LetterS = {
    {{4, 2}, {9, 2}}, {{3, 3}, {9, 3}}, {{3, 4}, {5, 4}}, {{3, 5}, {8, 5}},
    {{4, 6}, {9, 6}}, {{7, 7}, {9, 7}}, {{3, 8}, {9, 8}}, {{3, 9}, {8, 9}},
};
const std::vector<std::vector<TPoint>> LetterM = {
    {{2, 2}, {2, 10}}, {{9, 2}, {9, 10}}, {{3, 2}, {3, 10}}, {{8, 2}, {8, 10}},
    {{4, 3}, {4, 6}},  {{7, 3}, {7, 6}},  {{5, 4}, {5, 7}},  {{6, 4}, {6, 7}},
};
} // namespace

TFS_MixCheckBox::TFS_MixCheckBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(Left(), Top(), BoxSize, BoxSize);
}

void TFS_MixCheckBox::SetChecked(bool value)
{
    checked = value;
    if (OnChange)
        OnChange(this);
    Invalidate();
}

void TFS_MixCheckBox::SetStyle(TMixCheckBoxType value)
{
    style = value;
    Invalidate();
}

void TFS_MixCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    SetChecked(!checked);
}

void TFS_MixCheckBox::Paint()
{
    const TColor face = ColorToRGB(clBtnFace);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    // The view lamp stands out when on; solo and mute sink in when on.
    const bool raised = style == mctView ? checked : !checked;
    const TColor first = raised ? highlight : shadow;
    const TColor second = raised ? shadow : highlight;
    // Lightening the face would whiten the letter on a light desktop: an unlit letter is drawn in
    // the shadow colour, so that it can always be read.
    const TColor unlit = shadow;

    TBitmap picture;
    picture.SetSize(BoxSize, BoxSize);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(face);
    canvas.FillRect(Rect(0, 0, BoxSize, BoxSize));
    DrawBevel(canvas, OuterBevel, first, second);
    switch (style) {
    case mctView:
        canvas.Brush().SetColor(checked ? ScaleColor(clLime, 0.8) : clRed);
        canvas.FillRect(Rect(3, 3, 9, 9));
        DrawBevel(canvas, LampBevel, first, second);
        break;
    case mctSolo:
        for (const std::vector<TPoint>& line : LetterS)
            DrawLines(canvas, checked ? clBlue : unlit, line);
        break;
    case mctMute:
        for (const std::vector<TPoint>& line : LetterM)
            DrawLines(canvas, checked ? clRed : unlit, line);
        break;
    }
    Canvas().Draw(0, 0, picture);
}
