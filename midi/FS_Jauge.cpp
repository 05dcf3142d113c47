/*
 * Implements a mixer gauge that is shown either as a slider or as a plain number and is changed
 * with the mouse. Both views share one position from 0 to 48, and SetPosition is the way the mouse
 * changes it: it clamps, notifies OnChange and then redraws. A slider follows the pointer, while a
 * number steps at once and then repeats on a timer that lives from press to release. Painting
 * composes the whole gauge in a bitmap first, from which either everything or just the changed
 * parts go to the screen.
 */
#include "midi/FS_Jauge.h"

#include "midi/FS_Common.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int MaxPosition = 48;
constexpr int SliderWidth = 67;
// Wide enough for the mixer's three-letter headings above the numbers ("Cho", "Pha") to stand
// apart from each other.
constexpr int NumberWidth = 27;
// The middle pixel column of the number view: (27 - 1) / 2 = 13.
constexpr int NumberCentre = (NumberWidth - 1) / 2;
constexpr int GaugeHeight = 18;
// The thumb's centre lies this far right of its position.
constexpr int ThumbCentre = 9;
// A held number steps by one level.
constexpr int LevelStep = 3;

int ClampedPosition(int value)
{
    return std::clamp(value, 0, MaxPosition);
}

// Half a length, rounded as the number's placing rounds it.
int Half(int length)
{
    // Exact halves go to the even neighbour in the default rounding mode: 13 gives 6, 15 gives 8.
    return static_cast<int>(std::nearbyint(length / 2.0));
}

void SetFont(TCanvas& canvas, const char* name, int points, TColor colour)
{
    TFont& font = canvas.Font();
    font.SetName(name);
    font.SetSize(points);
    font.SetStyle(0);
    font.SetColor(colour);
}
} // namespace

TFS_Jauge::TFS_Jauge(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(Left(), Top(), SliderWidth, GaugeHeight);
}

// In the number view an unchanged position ends here, so holding at either end of the scale does
// not notify again. The slider goes on regardless, because a press that leaves the position alone
// must still redraw the thumb in its click colour.
void TFS_Jauge::SetPosition(int value)
{
    const int old = position;
    position = ClampedPosition(value);
    if (position == old && !extendedView)
        return;
    if (OnChange)
        OnChange(this);
    ShowPosition();
}

// Shifts the number shown but leaves the position, and so the thumb, where it is.
void TFS_Jauge::SetMinValue(int value)
{
    minValue = value;
    Invalidate();
}

void TFS_Jauge::SetExtendedView(bool value)
{
    extendedView = value;
    SetWidth(value ? SliderWidth : NumberWidth);
}

void TFS_Jauge::SetSelected(bool value)
{
    selected = value;
    Invalidate();
}

// Three positions make one level: with a minimum of 0, position 39 shows 13, and 40 still shows
// 13.
int TFS_Jauge::ShownValue() const
{
    return static_cast<int>(std::nearbyint((position + minValue) / 3.0));
}

void TFS_Jauge::ShowPosition()
{
    // Until the whole gauge has been painted once there is no picture to mend; a hidden one is
    // painted whole when it shows again.
    if (paintedOnce && Visible() && extendedView) {
        TBitmap picture;
        DrawPicture(picture);
        const TCanvas& source = picture.Canvas();
        // The bar is copied whole because its colour depends on the position. The two other
        // rectangles wipe the old thumb and show the new one: going from 20 to 30 they span x 22
        // to 36 and 32 to 46.
        for (const TRect& changed :
             {Rect(6, 7, 61, 11), Rect(previousPosition + 2, 3, previousPosition + 17, 15),
              Rect(position + 2, 3, position + 17, 15)})
            Canvas().CopyRect(changed, source, changed);
    } else {
        Invalidate();
    }
    // Updated only after the copying, which needs the place where the thumb was last drawn.
    previousPosition = position;
}

void TFS_Jauge::Paint()
{
    TBitmap picture;
    DrawPicture(picture);
    Canvas().Draw(0, 0, picture);
    paintedOnce = true;
}

// The picture has the slider's width in both views; the narrower number view shows its left part.
// The background is resolved to real RGB first because ScaleColor works on the colour bytes
// themselves.
void TFS_Jauge::DrawPicture(TBitmap& picture)
{
    // Asked at each painting: the desktop's colours may have changed.
    const TColor background = ColorToRGB(clBtnFace);
    picture.SetSize(SliderWidth, GaugeHeight);
    TCanvas& canvas = picture.Canvas();
    if (selected) {
        for (int y = 0; y < GaugeHeight; ++y)
            DrawLines(canvas, ScaleColor(background, HighlightedRowShade(y)),
                      {Point(0, y), Point(SliderWidth, y)});
    } else {
        canvas.Brush().SetColor(background);
        canvas.FillRect(Rect(0, 0, SliderWidth, GaugeHeight));
    }
    // A clear brush lets the digits stand on the shaded background without a filled box behind
    // them.
    canvas.Brush().SetStyle(bsClear);
    if (extendedView) {
        DrawSlider(canvas, background);
        return;
    }
    SetFont(canvas, "MS Sans Serif", 8, ColorToRGB(clWindowText));
    const std::string number = std::to_string(ShownValue());
    canvas.TextOut(NumberCentre - Half(canvas.TextWidth(number)), 2, number);
}

// Paints from back to front: the groove's edges, the coloured bar, the thumb over both, and the
// number on the thumb.
void TFS_Jauge::DrawSlider(TCanvas& canvas, TColor background)
{
    DrawLines(canvas, ColorToRGB(clBtnShadow), {Point(5, 10), Point(5, 6), Point(61, 6)});
    DrawLines(canvas, ColorToRGB(clBtnHighlight), {Point(6, 11), Point(61, 11), Point(61, 6)});

    // Green at 0, through yellow at the middle, to red at the top; darker towards the groove's top.
    const auto full = [](int part) { return static_cast<int>(std::nearbyint(part / 24.0 * 255)); };
    // Red grows up to the middle and green shrinks after it: position 12 gives red 128 and green
    // 255, position 36 the reverse.
    const TColor bar = MakeColor(full(std::min(24, position)), full(std::min(24, MaxPosition - position)), 0);
    // Shade factors run from 14/15 on the lowest line to 11/15 on the highest.
    for (int y = 10; y >= 7; --y)
        DrawLines(canvas, ScaleColor(bar, 1 - (11 - y) / 15.0), {Point(6, y), Point(61, y)});

    const int p = position;
    const TColor frame = dragging ? clickColor : clBlack;
    // The frame spans x p + 2 to p + 16, so at position 48 it ends at 64, inside the 67 pixels.
    // Returning to the first point closes it although Polyline omits the end point.
    DrawLines(canvas, frame,
              {Point(p + 2, 3), Point(p + 16, 3), Point(p + 16, 14), Point(p + 2, 14), Point(p + 2, 3)});
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(background);
    canvas.FillRect(Rect(p + 3, 4, p + 16, 14));
    canvas.Brush().SetStyle(bsClear);
    // Light edges at the top and left and two darker ones at the bottom and right make the thumb
    // look raised.
    DrawLines(canvas, ScaleColor(background, 1.3), {Point(p + 3, 12), Point(p + 3, 4), Point(p + 16, 4)});
    DrawLines(canvas, ScaleColor(background, 0.6), {Point(p + 3, 13), Point(p + 15, 13), Point(p + 15, 4)});
    DrawLines(canvas, ScaleColor(background, 0.8), {Point(p + 4, 12), Point(p + 14, 12), Point(p + 14, 4)});

    SetFont(canvas, "Small Fonts", 6, dragging ? clickColor : ColorToRGB(clWindowText));
    const std::string number = std::to_string(ShownValue());
    const TSize size = canvas.TextExtent(number);
    canvas.TextOut(p + 8 - Half(size.cx), 9 - Half(size.cy), number);
}

void TFS_Jauge::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Set before the position so that the redraw already shows the click colour.
    dragging = true;
    if (extendedView) {
        SetPosition(X - ThumbCentre);
        return;
    }
    // The upper nine pixel rows count up, the rest count down.
    step = Y < GaugeHeight / 2 ? LevelStep : -LevelStep;
    // A second button pressed while one is held starts the count again.
    delete repeatTimer;
    repeatTimer = new TTimer(this);
    repeatTimer->SetEnabled(false);
    repeatTimer->OnTimer = [this](TObject* Sender) { RepeatStep(Sender); };
    // The first step comes at once. It may shorten the timer's interval, so FirstRepeat is set
    // after it, and the timer starts last.
    RepeatStep(repeatTimer);
    repeatTimer->SetInterval(FirstRepeat);
    repeatTimer->SetEnabled(true);
}

// In the number view a move only turns the direction of the running repeat. The slider compares
// first, because SetPosition would notify even for an unchanged position.
void TFS_Jauge::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!dragging)
        return;
    if (!extendedView)
        step = Y < GaugeHeight / 2 ? LevelStep : -LevelStep;
    else if (ClampedPosition(X - ThumbCentre) != position)
        SetPosition(X - ThumbCentre);
}

void TFS_Jauge::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    dragging = false;
    delete repeatTimer;
    // Cleared because the next press deletes whatever the pointer holds.
    repeatTimer = nullptr;
    // The thumb in its own colours again.
    ShowPosition();
}

// The waits shrink from 200 ms through 170, 140, 110 and 80 to 50, where the test stops the
// shortening.
void TFS_Jauge::RepeatStep(TObject*)
{
    SetPosition(position + step);
    if (repeatTimer->Interval() > FastestRepeat)
        repeatTimer->SetInterval(repeatTimer->Interval() - RepeatSpeedUp);
}
