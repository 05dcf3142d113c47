/*
 * Shows sample values as a needle on a decibel arc, with a second needle for the held peak.
 * SetValue converts a value to a position from 0 to FullScale, and NeedlePoint turns such a
 * position into a pixel for needles, ticks and labels alike, so that needles and scale agree.
 * Paint builds the background of ticks, labels and caption, and DrawFrame lays the needles over a
 * copy of it. SetValue calls DrawFrame alone, so whatever alters the background has to go through
 * Invalidate.
 */
#include "audio/MMMeter.h"

#include "platform/ui/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The scale runs from here to 0 dB.
constexpr float MeterFloorDecibels = 50;
// The needle swings from this angle to its mirror image, counted from 3 o'clock.
constexpr float StartAngle = static_cast<float>(M_PI / 4);
// How far below the inner rectangle the needles turn.
constexpr int PivotDepth = 30;
constexpr int TickCount = 41;
// Every fourth tick is large and every eighth has a label.
constexpr int LargeEvery = 4;
constexpr int LabelEvery = 8;
// Where the zones of the ticks end, in parts of the full scale.
constexpr double GreenUpTo = 0.6;
constexpr double YellowUpTo = 0.8;

int Nearest(float Value)
{
    return static_cast<int>(std::lrint(Value));
}

} // namespace

TMMCustomMeter::TMMCustomMeter(TComponent* AOwner) : TMMGraphicControl(AOwner)
{
    SetColor(clBlack);
    Font().SetColor(clSilver);
    Font().SetStyle(fsBold);
    SetCaption("dB");
    if (!Designing())
        timer = AddSharedTimerClient(TMMPeakHold::TickInterval, false, &PeakTimer, this);
    SetBounds(Left(), Top(), 170, 90);
}

TMMCustomMeter::~TMMCustomMeter()
{
    RemoveSharedTimerClient(timer);
}

void TMMCustomMeter::DesigningChanged(bool Value)
{
    TMMGraphicControl::DesigningChanged(Value);
    if (!Value && !timer)
        timer = AddSharedTimerClient(TMMPeakHold::TickInterval, false, &PeakTimer, this);
}

void TMMCustomMeter::PeakTimer(TSharedTimerClient*, void* Data)
{
    // After the hold the peak needle lies under the value needle until a louder value comes.
    auto& self = *static_cast<TMMCustomMeter*>(Data);
    self.hold.Tick(self.needle);
}

void TMMCustomMeter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TMMGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    Changed();
}

void TMMCustomMeter::Changed()
{
    inner = InnerRect();
    // Not below 0: a control smaller than its bevel would otherwise give the bitmaps a negative
    // size.
    const int width = std::max(inner.Width(), 0);
    const int height = std::max(inner.Height(), 0);
    staticImage.SetSize(width, height);
    frame.SetSize(width, height);
    Reset();
    TMMGraphicControl::Changed();
}

void TMMCustomMeter::Reset()
{
    needle = 0;
    hold.Clear();
    lastValue = 0;
    Invalidate();
}

void TMMCustomMeter::SetActive(bool Value)
{
    if (!StoreChanged(active, Value))
        return;
    Reset();
    if (active)
        ResumeSharedTimerClient(timer);
    else
        PauseSharedTimerClient(timer);
}

void TMMCustomMeter::SetBitLength(TMMBits Value)
{
    bitLength = Value;
    Invalidate();
}

void TMMCustomMeter::Overflow()
{
    if (OnOverflow)
        OnOverflow(this);
}

void TMMCustomMeter::SetValue(int Value)
{
    lastValue = SampleMagnitude(Value);
    if (lastValue == 0 && needle == 0 && !hold.Changed())
        return;
    const float x = static_cast<float>(lastValue) / FullScale;
    // The lower limit stands for -100 dB and keeps log10 away from 0; anything under -50 dB, a
    // magnitude of about 104, rests at 0. Half scale, 16384, is about -6 dB and lands near 28820,
    // or 88 percent of the swing.
    const float db = 20 * std::log10(std::max(x, 0.00001f));
    int next = std::max(0, Nearest((db + MeterFloorDecibels) * FullScale / MeterFloorDecibels));
    // Full scale itself already counts as an overflow.
    if (next >= FullScale) {
        Overflow();
        next = FullScale;
    }
    if (next > hold.Peak())
        hold.Hold(next);
    const bool peakMoved = hold.TakeChanged();
    if (next == needle && !peakMoved)
        return;
    needle = next;
    if (active && Visible())
        DrawFrame();
}

TPoint TMMCustomMeter::Pivot() const
{
    return Point(inner.Width() / 2, inner.Height() + PivotDepth);
}

// Position 0 gives 45 degrees and FullScale 135; subtracting from the pivot puts 0 degrees on the
// left, so the needle moves left to right. With an inner height of 70 the pivot lies at 100 and
// the needle is 86 long: at rest its tip is 61 pixels left of the pivot and 61 above it, at
// mid-scale it is 14 pixels below the top edge.
TPoint TMMCustomMeter::NeedlePoint(int Position, int Radius) const
{
    const float angle = StartAngle + (static_cast<float>(M_PI) - 2 * StartAngle) * Position / FullScale;
    const TPoint pivot = Pivot();
    return Point(pivot.X - Nearest(std::cos(angle) * Radius), pivot.Y - Nearest(std::sin(angle) * Radius));
}

void TMMCustomMeter::DrawTicks(TCanvas& Canvas) const
{
    const int length = NeedleLength();
    Canvas.Pen().SetWidth(1);
    for (int i = 0; i < TickCount; ++i) {
        // Rounds down, which keeps tick 24 (19660 of 32767) just within the green 0.6 and tick 32
        // within the yellow 0.8; ticks 33 to 40 are red.
        const int position = FullScale * i / (TickCount - 1);
        const bool large = i % LargeEvery == 0 || i == TickCount - 1;
        const double part = static_cast<double>(position) / FullScale;
        Canvas.Pen().SetColor(part <= GreenUpTo ? clGreen : part <= YellowUpTo ? clYellow : clRed);
        const TPoint from = NeedlePoint(position, large ? length - 2 : length - 6);
        const TPoint to = NeedlePoint(position, length - 10);
        Canvas.MoveTo(from.X, from.Y);
        Canvas.LineTo(to.X, to.Y);
    }
}

void TMMCustomMeter::DrawLabels(TCanvas& Canvas) const
{
    TFont& font = Canvas.Font();
    font.SetName("Small Fonts");
    font.SetSize(6);
    font.SetStyle(0);
    font.SetColor(Font().Color());
    const int digitHeight = Canvas.TextHeight("0");
    for (int i = 0; i < TickCount; i += LabelEvery) {
        // Ticks are 1.25 dB apart, so the labels step by 10: tick 0 gives -50, tick 8 gives -40
        // and tick 40 gives 0.
        const int decibels = (TickCount - 1 - i) * -static_cast<int>(MeterFloorDecibels) / (TickCount - 1);
        const std::string text = std::to_string(decibels);
        // The digits, not the sign, are centred over the tick.
        const TPoint at = NeedlePoint(FullScale * i / (TickCount - 1), NeedleLength() - 2);
        const int digits = Canvas.TextWidth(std::to_string(std::abs(decibels)));
        Canvas.TextOut(at.X + digits / 2 - Canvas.TextWidth(text) + 1, at.Y - digitHeight - 3, text);
    }
}

void TMMCustomMeter::DrawCaption(TCanvas& Canvas)
{
    if (Caption().empty())
        return;
    // Replaces the small label font that DrawLabels left on this canvas.
    Canvas.Font().Assign(Font());
    const int bottom = inner.Height() - inner.Height() / 16;
    const int top = bottom - Canvas.TextHeight("W");
    const TSize size = Canvas.TextExtent(Caption());
    Canvas.TextOut((inner.Width() - size.cx) / 2, top + (bottom - top - size.cy) / 2, Caption());
}

void TMMCustomMeter::BuildStaticImage()
{
    TCanvas& canvas = staticImage.Canvas();
    // Set again on each build, since the previous one left the brush clear.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Rect(0, 0, staticImage.Width(), staticImage.Height()));
    DrawTicks(canvas);
    // Clear, so that the text does not paint boxes over the ticks.
    canvas.Brush().SetStyle(bsClear);
    DrawLabels(canvas);
    DrawCaption(canvas);
}

void TMMCustomMeter::DrawFrame()
{
    TCanvas& canvas = frame.Canvas();
    canvas.Draw(0, 0, staticImage);
    const TPoint pivot = Pivot();
    const int length = NeedleLength();
    canvas.Pen().SetWidth(1);
    // An inactive meter keeps both needles at rest whatever values it is given.
    const int peakShown = active ? hold.Peak() : 0;
    const int needleShown = active ? needle.load() : 0;
    // The peak comes first, so the white needle covers the red one where they meet. The pivot lies
    // below the bitmap, which cuts the lines off at its lower edge.
    for (const auto& [position, color] : {std::pair{peakShown, clRed}, std::pair{needleShown, clWhite}}) {
        const TPoint tip = NeedlePoint(position, length);
        canvas.Pen().SetColor(color);
        canvas.MoveTo(pivot.X, pivot.Y);
        canvas.LineTo(tip.X, tip.Y);
    }
    Canvas().Draw(inner.Left, inner.Top, frame);
    if (OnAfterDraw)
        OnAfterDraw(this);
}

void TMMCustomMeter::Paint()
{
    Bevel().Paint(Canvas(), ClientRect(), true);
    BuildStaticImage();
    DrawFrame();
}

void TMMCustomMeter::DefaultHandler(TMessage& Message)
{
    TMMGraphicControl::DefaultHandler(Message);
    // The caption is part of the static image, which is rebuilt in Paint.
    if (Message.Msg == CM_TEXTCHANGED)
        Invalidate();
}
