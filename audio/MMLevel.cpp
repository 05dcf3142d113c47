/*
 * Turns sample values into a number of lit segments and paints them with a peak marker. Changes of
 * size, orientation, segment width or zones run through UpdateLayout, which recomputes the
 * segments, repaints the unlit image and clears the display. SetValue then scales a value to a
 * level, updates the held peak and paints when the level or the marker has changed. DrawFrame
 * copies the unlit image and fills the lit segments over it, so that image has to be rebuilt when
 * its colours, depth or size change.
 */
#include "audio/MMLevel.h"

#include <algorithm>
#include <cmath>

namespace {

// The decibel scale runs from here to 0 dB.
constexpr float LevelFloorDecibels = 35;
// The pixel between two segments.
constexpr int SegmentGap = 1;

} // namespace

TMMCustomLevel::TMMCustomLevel(TComponent* AOwner)
    : TMMDIBGraphicControl(AOwner), inactive(std::make_unique<TMMDIBCanvas>(this))
{
    SetColor(clBlack);
    Font().SetName("Small Fonts");
    Font().SetSize(7);
    if (!Designing())
        timer = AddSharedTimerClient(TMMPeakHold::TickInterval, false, &PeakTimer, this);
    SetBounds(Left(), Top(), 200, 17);
}

TMMCustomLevel::~TMMCustomLevel()
{
    // The timer client holds a pointer to this bar, so it has to go before the bar does.
    RemoveSharedTimerClient(timer);
}

void TMMCustomLevel::DesigningChanged(bool Value)
{
    TMMDIBGraphicControl::DesigningChanged(Value);
    // A bar made at run time already has its client; the test keeps a second one from being added.
    if (!Value && !timer)
        timer = AddSharedTimerClient(TMMPeakHold::TickInterval, false, &PeakTimer, this);
    // The sample level comes, or goes.
    UpdateLayout();
    Invalidate();
}

void TMMCustomLevel::PeakTimer(TSharedTimerClient*, void* Data)
{
    // Dropped at once, not step by step: the next value draws the bar without the marker.
    static_cast<TMMCustomLevel*>(Data)->hold.Tick(0);
}

void TMMCustomLevel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TMMDIBGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    Changed();
}

void TMMCustomLevel::Changed()
{
    inner = InnerRect();
    // At least one pixel each way, so a bar smaller than its bevel still gets a bitmap and a
    // segment. The canvases are sized before UpdateLayout, which paints into the unlit one.
    const int width = std::max(inner.Width(), 1);
    const int height = std::max(inner.Height(), 1);
    inner.Right = inner.Left + width;
    inner.Bottom = inner.Top + height;
    DIBCanvas().SetBounds(0, 0, width, height);
    inactive->SetBounds(0, 0, width, height);
    UpdateLayout();
    TMMDIBGraphicControl::Changed();
}

void TMMCustomLevel::UpdateLayout()
{
    const int length = orientation == loHorizontal ? inner.Width() : inner.Height();
    const int w = std::max(segmentWidth, 1);
    // The last segment needs no gap after it, hence the + 1 here and the - 1 below. With a length
    // of 100 and 6-pixel segments, 101 / 7 gives 14 segments, which take 97 pixels and leave a
    // margin of 1; points of 50 and 85 percent end the zones at segments 7 and 11.
    segments = std::max((length + 1) / (w + SegmentGap), 1);
    margin = (length - ((w + SegmentGap) * segments - 1)) / 2;
    zone1 = points[0] * segments / 100;
    zone2 = points[1] * segments / 100;
    BuildInactiveImage();
    hold.Clear();
    // A designed bar shows how its zones light: half way into the highest zone it has.
    if (!Designing() || !active)
        level = 0;
    else if (segments > zone2)
        level = zone2 + (segments - zone2) / 2;
    else if (segments > zone1)
        level = zone1 + (segments - zone1) / 2;
    else
        level = segments - segments / 4;
}

// Segments count from 1 and a zone includes its end: with zone ends at 7 and 11, segment 7 is
// still in zone 0 and segment 8 begins zone 1.
int TMMCustomLevel::Zone(int Segment) const
{
    if (Segment > zone2)
        return 2;
    return Segment > zone1 ? 1 : 0;
}

TRect TMMCustomLevel::SegmentRect(int Segment) const
{
    const int w = std::max(segmentWidth, 1);
    const int offset = margin + (Segment - 1) * (w + SegmentGap);
    if (orientation == loHorizontal)
        return Rect(offset, 0, offset + w, inner.Height());
    // A vertical bar fills from the bottom up, so the offset counts back from the lower edge.
    const int bottom = inner.Height() - offset;
    return Rect(0, bottom - w, inner.Width(), bottom);
}

void TMMCustomLevel::FillSegments(TMMDIBCanvas& Canvas, int First, int Last, int ColorOffset) const
{
    // The colour is looked up once per zone: at 8 bits it is a search of the palette.
    int zone = -1;
    for (int i = First; i <= std::min(Last, segments); ++i) {
        if (StoreChanged(zone, Zone(i)))
            Canvas.SetDrawColor(colors[ColorOffset + zone]);
        Canvas.DIBFillRect(SegmentRect(i));
    }
}

void TMMCustomLevel::BuildInactiveImage()
{
    if (OnDrawLevel)
        return;
    inactive->BeginDraw();
    inactive->SetDrawColor(Color());
    inactive->DIBClear();
    FillSegments(*inactive, 1, segments, lcInactiveColor1);
    inactive->EndDraw();
}

void TMMCustomLevel::ResetLevel()
{
    hold.Clear();
    level = 0;
    lastValue = 0;
    PaintDirect();
}

void TMMCustomLevel::SetActive(bool Value)
{
    if (!StoreChanged(active, Value))
        return;
    if (active) {
        UpdateLayout();
        ResumeSharedTimerClient(timer);
    } else {
        ResetLevel();
        PauseSharedTimerClient(timer);
    }
    Invalidate();
}

void TMMCustomLevel::SetOrientation(TMMLevelOrientation Value)
{
    if (!StoreChanged(orientation, Value))
        return;
    const bool tall = Height() > Width();
    // A horizontal bar that is taller than wide, or a vertical one that is not, swaps its sides:
    // 200 by 17 becomes 17 by 200.
    if ((orientation == loHorizontal) == tall)
        SetBounds(Left(), Top(), Height(), Width());
    Changed();
}

void TMMCustomLevel::SetSegmentWidth(int Value)
{
    const int length = orientation == loHorizontal ? inner.Width() : inner.Height();
    // At most a third of the length, which leaves room for two segments on a bar at least 3 pixels
    // long.
    if (!StoreChanged(segmentWidth, std::clamp(Value, 1, std::max(length / 3, 1))))
        return;
    UpdateLayout();
    Invalidate();
}

void TMMCustomLevel::SetPoint(int Index, int Percent)
{
    Percent = std::clamp(Percent, 1, 100);
    if ((Index == 0 || Index == 1) && !StoreChanged(points[Index], Percent))
        return;
    UpdateLayout();
    Invalidate();
}

void TMMCustomLevel::SetLevelColor(int Index, TColor Value)
{
    if (Index >= 0 && Index < LevelColorCount && !StoreChanged(colors[Index], Value))
        return;
    BuildInactiveImage();
    Invalidate();
}

void TMMCustomLevel::SetPeakSegments(int Value)
{
    if (!StoreChanged(peakSegments, std::clamp(Value, 0, 5)))
        return;
    hold.StopCountdown();
    if (peakSegments == 0)
        PauseSharedTimerClient(timer);
    else if (active)
        ResumeSharedTimerClient(timer);
    Invalidate();
}

void TMMCustomLevel::SetLogarithmic(bool Value)
{
    logarithmic = Value;
    Invalidate();
}

void TMMCustomLevel::SetBitLength(TMMBits Value)
{
    bitLength = Value;
    Invalidate();
}

void TMMCustomLevel::SetColor(TColor Value)
{
    TMMDIBGraphicControl::SetColor(Value);
    BuildInactiveImage();
}

void TMMCustomLevel::SetBitsPerPixel(int Value)
{
    DIBCanvas().SetBitsPerPixel(Value);
    inactive->SetBitsPerPixel(Value);
    BuildInactiveImage();
    Invalidate();
}

int TMMCustomLevel::ValueToLevel(int Value) const
{
    if (logarithmic) {
        // The lower limit keeps log10 away from 0: a value of 0 counts as -120 dB and ends at
        // level 0. Half scale, 16384, is about -6 dB and lights 83 of 100 segments here, but 49 on
        // the linear scale below.
        const float x = static_cast<float>(Value) / FullScale;
        const float db = 20 * std::log10(std::max(x, 0.000001f));
        return std::max(
            static_cast<int>(std::lrint((db + LevelFloorDecibels) * segments / LevelFloorDecibels)), 0);
    }
    // The value at the foot of the decibel scale, about 582.7.
    const double floor = FullScale / std::pow(10.0, LevelFloorDecibels / 20);
    return std::max(static_cast<int>(std::lrint((Value - floor) * segments / (FullScale - floor))), 0);
}

void TMMCustomLevel::SetValue(int Value)
{
    lastValue = SampleMagnitude(Value);
    // Silence on an empty bar needs no work, unless the held peak has changed since the last frame
    // and the marker still has to be redrawn.
    if (lastValue == 0 && level == 0 && !hold.Changed())
        return;
    int next = ValueToLevel(lastValue);
    if (next > segments) {
        if (OnOverflow)
            OnOverflow(this);
        next = segments;
    }
    // A value equal to the peak holds it anew, not just a higher one.
    if (next >= hold.Peak() && next > 0 && peakSegments > 0)
        hold.Hold(next);
    // Taken before the comparison, so a dropped marker causes a repaint even when the level stays
    // the same.
    const bool peakMoved = hold.TakeChanged();
    if (next == level && !peakMoved)
        return;
    level = next;
    if (active)
        PaintDirect();
}

void TMMCustomLevel::DrawFrame()
{
    if (OnBeforeDraw)
        OnBeforeDraw(this);
    TMMDIBCanvas& canvas = DIBCanvas();
    canvas.BeginDraw();
    if (OnDrawLevel) {
        OnDrawLevel(this, canvas, Rect(0, 0, inner.Width(), inner.Height()), level, hold.Peak());
    } else {
        canvas.DIBCopyRect(inactive->Bits(), 0, 0, canvas.Width(), canvas.Height(), 0, 0);
        if (active) {
            FillSegments(canvas, 1, level, lcColor1);
            // The marker runs down from the peak; what falls before the first segment lands in
            // the margin or off the bitmap.
            const int top = hold.Peak();
            // Level 40 with its peak at 60 and 3 peak segments lights 58 to 60 as well.
            if (peakSegments > 0 && top > level)
                FillSegments(canvas, top - peakSegments + 1, top, lcColor1);
        }
    }
    canvas.CopyToDC(Canvas(), inner.Left, inner.Top, inner.Width(), inner.Height(), 0, 0);
    canvas.EndDraw();
}

void TMMCustomLevel::Paint()
{
    TMMDIBGraphicControl::Paint();
    DrawFrame();
}
