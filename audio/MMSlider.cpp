/*
 * Turns keys, mouse presses and drags into a position on a track, and paints the slider into an
 * off-screen bitmap. The position is held as raw, the linear place of the thumb between min and
 * max; Position and SetPositionEx convert it when the slider is logarithmic. Input goes through
 * SetRawPosition, which clamps, asks for a repaint and calls Change, while Track and TrackEnd
 * bracket what the user does. TrackRect and ThumbRect supply the geometry for painting and hit
 * testing alike, and Paint stores the thumb it drew so that later moves can be compared with it.
 */
#include "audio/MMSlider.h"

#include "audio/MMBCache.h"
#include "audio/MMMulDiv.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The decibels the logarithmic mapping spreads over the track.
constexpr float DecibelRange = 24;

// To the nearest integer, halves to the even neighbour.
int Nearest(double Value)
{
    return static_cast<int>(std::lrint(Value));
}

TRect Shrunk(const TRect& R, int By)
{
    return Rect(R.Left + By, R.Top + By, R.Right - By, R.Bottom - By);
}

} // namespace

TMMCustomSlider::TMMCustomSlider(TComponent* AOwner) : TMMCustomControl(AOwner)
{
    grooveBevel.OnChange = [this](TObject*) { Invalidate(); };
    // These settings come before the scale's OnChange is attached, so they ask for no repaint.
    scale.SetVisible(false);
    scale.SetOrigin(soOuter);
    scale.SetConnect(true);
    scale.OnChange = [this](TObject*) { Invalidate(); };
    Bevel().SetBorderWidth(5);
    // There is no bitmap yet, so this call also acquires the first one.
    SetBounds(Left(), Top(), 200, 40);
}

TMMCustomSlider::~TMMCustomSlider()
{
    ReleaseCachedBitmap(bitmap);
}

int TMMCustomSlider::Clamp(int Value) const
{
    return std::clamp(Value, min, max);
}

void TMMCustomSlider::SetRange(int AMin, int AMax)
{
    if (AMin == min && AMax == max)
        return;
    min = AMin;
    // The range spans at least 1, since the position formulas divide by max - min: a request for 5
    // to 5 becomes 5 to 6.
    max = std::max(AMax, AMin + 1);
    // Forced, so that outside design mode Change runs even when the position itself stays the
    // same.
    SetPositionEx(Clamp(Position()), true);
    Invalidate();
}

// Places a value by its level in decibels below the full span. With a range of 0 to 100, 50 is
// about -6 dB, which leaves 18 of the 24 and gives raw 75. Values more than 24 dB down come out
// negative and are clamped to min. The caller must keep 0 away, as it has no logarithm.
int TMMCustomSlider::LogToRaw(int Value) const
{
    const float span = static_cast<float>(max - min);
    const float db = 20 * std::log10(static_cast<float>(Value) / span) + DecibelRange;
    return Clamp(Nearest(span * db / DecibelRange));
}

// The inverse of LogToRaw: with a range of 0 to 100, raw 75 is 6 dB below full and reads as 50.
int TMMCustomSlider::RawToLog(int Value) const
{
    const double span = max - min;
    return Clamp(Nearest(span * std::pow(10.0, (DecibelRange * Value / span - DecibelRange) / 20)));
}

int TMMCustomSlider::Position() const
{
    // Raw 0 skips the conversion, which would give 6 for it in a range of 0 to 100, so the slider
    // can still read 0.
    return logarithmic && raw != 0 ? RawToLog(raw) : raw;
}

void TMMCustomSlider::SetPositionEx(int Value, bool Force)
{
    SetRawPosition(logarithmic && Value != 0 ? LogToRaw(Value) : Value, Force);
}

// Returns whether raw really changed after clamping, which the key and drag handlers use to decide
// whether to call Track.
bool TMMCustomSlider::SetRawPosition(int Value, bool Force)
{
    if (Value == raw && !Force)
        return false;
    const int old = raw;
    raw = Clamp(Value);
    // A designed slider only shows where its thumb goes: nothing is told of the change.
    if (Designing()) {
        Invalidate();
        return raw != old;
    }
    // Compared with the thumb last painted: a step too small to move it by a pixel needs no
    // repaint, though Change still follows.
    if (ThumbRect() != lastThumb)
        Invalidate();
    Change();
    return raw != old;
}

void TMMCustomSlider::SetLogarithmic(bool Value)
{
    // Read under the old mapping and set again under the new one, so the value is kept, up to
    // rounding, and the thumb moves instead: in a range of 0 to 100, turning the mapping on at 50
    // takes raw from 50 to 75.
    const int value = Position();
    logarithmic = Value;
    SetPosition(value);
}

void TMMCustomSlider::SetThumbSize(TThumbSide Index, int Size)
{
    Store(Index == tsWidth ? thumbWidth : thumbHeight, std::clamp(Size, 0, 255));
}

void TMMCustomSlider::SetGrooveWidth(int Value)
{
    grooveWidth = std::clamp(Value, 0, 255);
    Invalidate();
}

void TMMCustomSlider::SetStartImage(const TBitmap& Value)
{
    startImage.Assign(Value);
    Invalidate();
}

void TMMCustomSlider::SetEndImage(const TBitmap& Value)
{
    endImage.Assign(Value);
    Invalidate();
}

void TMMCustomSlider::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Tested before the base class takes over the new size, since Width and Height must still be
    // the old ones here. The old bitmap is released before its replacement is acquired.
    if (!bitmap || AWidth != Width() || AHeight != Height()) {
        ReleaseCachedBitmap(bitmap);
        bitmap = AcquireCachedBitmap(std::max(AWidth, 0), std::max(AHeight, 0));
        Invalidate();
    }
    const bool wasHorizontal = Horizontal();
    TMMCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Turning a designed slider on its side turns its thumb with it.
    if (Designing() && Horizontal() != wasHorizontal)
        std::swap(thumbWidth, thumbHeight);
}

// The stretch left between the two end images; an image without size takes nothing from it.
TRect TMMCustomSlider::TrackRect() const
{
    TRect r = InnerRect();
    if (Horizontal()) {
        r.Left += startImage.Width();
        r.Right -= endImage.Width();
    } else {
        r.Top += startImage.Height();
        r.Bottom -= endImage.Height();
    }
    return r;
}

bool TMMCustomSlider::ScaleAt(TScalePosition Side) const
{
    return scale.Visible() && scalePosition == Side;
}

int TMMCustomSlider::AcrossTrack(int Start, int End, int Thumb) const
{
    // The thumb leans against the side away from a single scale.
    if (ScaleAt(spBelowRight))
        return Start;
    if (ScaleAt(spAboveLeft))
        return End - Thumb;
    // With no scale, or one on each side, the thumb is centred. The halves are rounded as in
    // GrooveRect, so thumb and groove share a centre line.
    return Start + (End - Start) / 2 - Thumb / 2;
}

TRect TMMCustomSlider::ThumbRect() const
{
    const TRect t = TrackRect();
    const double span = max - min;
    int x;
    int y;
    if (Horizontal()) {
        const int free = t.Width() - thumbWidth;
        // The thumb travels only the track length it does not cover itself: with 180 free pixels,
        // raw 25 of 0 to 100 puts it 45 pixels in. The outer max comes last so that a thumb longer
        // than the track, where free is negative, stays at the start.
        x = t.Left + std::max(0, std::min(free, Nearest((raw - min) * free / span)));
        y = AcrossTrack(t.Top, t.Bottom, thumbHeight);
    } else {
        const int free = t.Height() - thumbHeight;
        const int k = Nearest((raw - min) * (free / span));
        // A vertical slider has max at the top, so the distance is taken from the far end: 45 of
        // 180 free pixels gives 135.
        y = t.Top + std::max(0, std::min(free, free - k));
        x = AcrossTrack(t.Left, t.Right, thumbWidth);
    }
    return Rect(x, y, x + thumbWidth, y + thumbHeight);
}

// The inverse of ThumbRect, giving the raw position that centres the thumb on the point. With the
// track at 10, a thumb 20 wide and 180 free pixels, X = 65 is 45 pixels along and gives 25 in a
// range of 0 to 100. Points beyond the track are clamped.
int TMMCustomSlider::PositionFromPoint(int X, int Y) const
{
    const TRect t = TrackRect();
    const bool horizontal = Horizontal();
    const int free = horizontal ? t.Width() - thumbWidth : t.Height() - thumbHeight;
    // A track no longer than the thumb leaves the thumb nowhere to go.
    if (free <= 0)
        return min;
    const double ratio = horizontal ? double(X - t.Left - thumbWidth / 2) / free
                                    : double(free - (Y - t.Top - thumbHeight / 2)) / free;
    return Clamp(Nearest(ratio * (max - min) + min));
}

void TMMCustomSlider::Change()
{
    if (OnChange)
        OnChange(this);
}

void TMMCustomSlider::Track()
{
    tracking = true;
    if (OnTrack)
        OnTrack(this);
}

void TMMCustomSlider::TrackEnd()
{
    // Only an interaction that called Track is ended, so releasing a key that moved nothing raises
    // no OnTrackEnd.
    if (!tracking)
        return;
    if (OnTrackEnd)
        OnTrackEnd(this);
    tracking = false;
}

void TMMCustomSlider::KeyDown(WORD& Key, TShiftState Shift)
{
    int value = raw;
    switch (Key) {
    case VK_PRIOR:
        value = std::min(raw + pageSize, max);
        break;
    case VK_NEXT:
        value = std::max(raw - pageSize, min);
        break;
    case VK_END:
        // End means the right or the bottom, and the bottom of a vertical slider is min; Home is
        // the reverse.
        value = Horizontal() ? max : min;
        break;
    case VK_HOME:
        value = Horizontal() ? min : max;
        break;
    case VK_UP:
    case VK_RIGHT:
        if (raw < max)
            value = raw + lineSize;
        // A step may overshoot the limit, as SetRawPosition clamps it: 98 plus 5 stops at a max of
        // 100.
        break;
    case VK_LEFT:
    case VK_DOWN:
        if (raw > min)
            value = raw - lineSize;
        break;
    default:
        break;
    }
    if (SetRawPosition(value))
        Track();
    TMMCustomControl::KeyDown(Key, Shift);
}

void TMMCustomSlider::KeyUp(WORD& Key, TShiftState Shift)
{
    TrackEnd();
    TMMCustomControl::KeyUp(Key, Shift);
}

void TMMCustomSlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (CanFocus())
        SetFocus();
    if (Button == mbLeft) {
        // Decided before any move. A press beside the thumb makes it jump there but starts no
        // drag, so MouseMove then leaves it alone.
        dragging = PtInRect(ThumbRect(), Point(X, Y));
        dragStart = Horizontal() ? X : Y;
        dragPosition = raw;
        const bool moved = !dragging && SetRawPosition(PositionFromPoint(X, Y));
        if (dragging || !moved)
            Invalidate();
        // Called even when nothing moved, so that releasing the button finds tracking set and
        // raises OnTrackEnd.
        Track();
    }
    TMMCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMMCustomSlider::MouseMove(TShiftState Shift, int X, int Y)
{
    if ((Shift & ssLeft) && dragging) {
        const TRect t = TrackRect();
        const int span = max - min;
        int value = min;
        // A track no longer than the thumb has no room to drag in.
        if (Horizontal()) {
            // Measured from where the press began, not from the last move, so rounding does not
            // add up and the thumb keeps its place under the pointer. A drag of 36 pixels over 180
            // free ones in a range of 0 to 100 adds 20 to dragPosition.
            if (t.Width() > thumbWidth)
                value = dragPosition + MulDivRound(X - dragStart, span, t.Width() - thumbWidth);
        } else if (t.Height() > thumbHeight) {
            value = dragPosition + MulDivRound(dragStart - Y, span, t.Height() - thumbHeight);
        }
        if (SetRawPosition(Clamp(value)))
            Track();
    }
    TMMCustomControl::MouseMove(Shift, X, Y);
}

void TMMCustomSlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        dragging = false;
        Invalidate();
        TrackEnd();
    }
    TMMCustomControl::MouseUp(Button, Shift, X, Y);
}

void TMMCustomSlider::DefaultHandler(TMessage& Message)
{
    TMMCustomControl::DefaultHandler(Message);
    const auto notify = [this](const TNotifyEvent& Event) {
        if (Event)
            Event(this);
    };
    switch (Message.Msg) {
    case CM_ENTER:
        notify(OnFocusGained);
        // The focus rectangle is part of what Paint draws, so gaining or losing the focus needs a
        // repaint.
        Invalidate();
        break;
    case CM_EXIT:
        notify(OnFocusLost);
        Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    case CM_MOUSEENTER:
        notify(OnMouseEnter);
        break;
    case CM_MOUSELEAVE:
        notify(OnMouseLeave);
        break;
    default:
        break;
    }
}

TRect TMMCustomSlider::GrooveRect(const TRect& Track) const
{
    // The groove runs along the thumb's centre line: beside the scale when there is one on one
    // side, in the middle otherwise.
    const int thickness = grooveWidth + 2 * grooveBevel.TotalWidth();
    // The distance from the centre line up to the groove's outer edge: a width of 4 in a bevel of
    // 2 is 8 thick and starts 4 above the centre.
    const int lower = grooveBevel.TotalWidth() + grooveWidth / 2;
    if (Horizontal()) {
        int centre = Track.Top + Track.Height() / 2;
        if (ScaleAt(spBelowRight))
            centre = Track.Top + thumbHeight / 2;
        else if (ScaleAt(spAboveLeft))
            centre = Track.Bottom - thumbHeight / 2 - 1;
        return Rect(Track.Left, centre - lower, Track.Right, centre - lower + thickness);
    }
    int centre = Track.Left + Track.Width() / 2;
    if (ScaleAt(spBelowRight))
        centre = Track.Left + thumbWidth / 2;
    else if (ScaleAt(spAboveLeft))
        centre = Track.Right - thumbWidth / 2 - 1;
    return Rect(centre - lower, Track.Top, centre - lower + thickness, Track.Bottom);
}

void TMMCustomSlider::DrawScales(TCanvas& Canvas, const TRect& Groove)
{
    if (!scale.Visible())
        return;
    // SetCanvas does not raise the scale's OnChange, so painting does not ask for another repaint.
    scale.SetCanvas(&Canvas);
    const int s = scale.GetScaleSize();
    const int g = scaleDistance;
    const bool before = scalePosition != spBelowRight;
    const bool after = scalePosition != spAboveLeft;
    const TRect& r = Groove;
    if (Horizontal()) {
        // Pulled in by half a thumb at both ends, so that the first and last ticks stand where the
        // thumb's centre is at min and max. A groove from 10 to 210 with a thumb 20 wide has its
        // ticks from 20 to 200.
        const int l = r.Left + thumbWidth / 2;
        const int rt = r.Right - thumbWidth / 2;
        if (before)
            scale.Draw(Rect(l, r.Top - s - g - 1, rt, r.Top - g - 1), true);
        if (after)
            scale.Draw(Rect(l, r.Bottom + g + 1, rt, r.Bottom + s + g + 1), false);
    } else {
        const int t = r.Top + thumbHeight / 2;
        const int b = r.Bottom - thumbHeight / 2;
        if (before)
            scale.Draw(Rect(r.Left - s - g, t, r.Left - g, b), true);
        if (after)
            scale.Draw(Rect(r.Right + g, t, r.Right + s + g, b), false);
    }
}

void TMMCustomSlider::DrawThumb(TCanvas& Canvas, const TRect& Thumb) const
{
    TBrush& brush = Canvas.Brush();
    brush.SetStyle(bsSolid);
    brush.SetColor(clWindowFrame);
    Canvas.FrameRect(Thumb);
    // The 3D ring: light on top and left, dark below and right, and its top-right and bottom-left
    // corners light as well.
    const TRect ring = Shrunk(Thumb, 1);
    brush.SetColor(clBtnHighlight);
    Canvas.FillRect(ring);
    brush.SetColor(clBtnShadow);
    Canvas.FillRect(Rect(ring.Left + 1, ring.Bottom - 1, ring.Right, ring.Bottom));
    Canvas.FillRect(Rect(ring.Right - 1, ring.Top + 1, ring.Right, ring.Bottom));
    const TRect face = Shrunk(ring, 1);
    brush.SetColor(thumbColor);
    Canvas.FillRect(face);
    if (Enabled())
        return;
    // A disabled thumb gets a checkerboard: the start of each row is chosen so that the pixels
    // with an even x + y turn white.
    for (int y = face.Top; y < face.Bottom; ++y)
        for (int x = face.Left + (face.Left + y) % 2; x < face.Right; x += 2)
            Canvas.SetPixels(x, y, clWhite);
}

void TMMCustomSlider::DrawEndImages(TCanvas& Canvas, const TRect& Thumb) const
{
    const TRect inner = InnerRect();
    // The images are centred on the thumb, not on the control, so they follow it when a scale
    // pushes it to one side.
    const int cx = (Thumb.Left + Thumb.Right) / 2;
    const int cy = (Thumb.Top + Thumb.Bottom) / 2;
    const auto draw = [&Canvas](const TBitmap& Image, int X, int Y) {
        if (Image.Width() > 0 && Image.Height() > 0)
            Canvas.DrawTransparent(Rect(X, Y, X + Image.Width(), Y + Image.Height()), Image,
                                   Rect(0, 0, Image.Width(), Image.Height()), Image.TransparentColor());
    };
    if (Horizontal()) {
        draw(startImage, inner.Left, cy - startImage.Height() / 2);
        draw(endImage, inner.Right - endImage.Width(), cy - endImage.Height() / 2);
    } else {
        draw(startImage, cx - startImage.Width() / 2, inner.Top);
        draw(endImage, cx - endImage.Width() / 2, inner.Bottom - endImage.Height());
    }
}

void TMMCustomSlider::Paint()
{
    if (!bitmap)
        return;
    TCanvas& canvas = bitmap->Canvas();
    const TRect inner = Bevel().Paint(canvas, ClientRect(), true);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(inner);

    const TRect track = TrackRect();
    // Kept for SetRawPosition, which compares the next thumb with the one drawn here.
    lastThumb = ThumbRect();
    DrawEndImages(canvas, lastThumb);
    const TRect groove = GrooveRect(track);
    DrawScales(canvas, groove);
    const TRect inside = grooveBevel.Paint(canvas, groove, true);
    canvas.Brush().SetColor(grooveColor);
    canvas.FillRect(inside);
    if (Focused()) {
        // Where the border leaves room, the focus rectangle is drawn one pixel outside the track;
        // Shrunk by -1 enlarges it.
        const bool wider =
            (Bevel().BorderWidth() > 0 && Bevel().BevelInner() == bvNone) || Bevel().BorderSpace() > 0;
        canvas.DrawFocusRect(wider ? Shrunk(track, -1) : track);
    }
    // The thumb comes last, over the groove and focus rectangle, and only the finished picture is
    // copied to the control, so no half-drawn state shows.
    DrawThumb(canvas, lastThumb);
    Canvas().Draw(0, 0, *bitmap);
}
