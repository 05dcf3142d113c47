/*
 * Holds the shared behaviour of the kit's objects: device ids to text and back, change notices,
 * bevel drawing, caption painting and design state. Property objects nest BeginUpdate and
 * EndUpdate around a group of changes, and a counter holds back both events until the outermost
 * pair. A bevel draws from the outside in and returns the rectangle left over. A panel paints its
 * caption inside its bevelled frame, and a change realigns its children before it repaints.
 */
#include "audio/MMObj.h"

#include "platform/ui/DrawText.h"

#include <charconv>
#include <strings.h>

int ThreadPriorityLevel(TThreadPriority Priority)
{
    switch (Priority) {
    case tpIdle:
        return -15;
    case tpLowest:
        return -2;
    case tpLower:
        return -1;
    case tpNormal:
        return 0;
    case tpHigher:
        return 1;
    case tpHighest:
        return 2;
    case tpTimeCritical:
        return 15;
    }
    // Reached only by a value outside the enumeration, which gets the same level as tpNormal.
    return 0;
}

namespace {

struct TDeviceIdName
{
    TMMDeviceId Id;
    const char* Name;
};

constexpr TDeviceIdName DeviceIdNames[] = {{MapperId, "MapperId"}, {InvalidId, "InvalidId"}};

} // namespace

std::string DeviceIdToString(TMMDeviceId Id)
{
    for (const TDeviceIdName& entry : DeviceIdNames)
        if (entry.Id == Id)
            return entry.Name;
    return std::to_string(Id);
}

// Names match in any letter case; other text must be a decimal number from first character to
// last. "12" gives 12, while "12x", " 12" and a number too large for the type give nullopt.
std::optional<TMMDeviceId> DeviceIdFromString(const std::string& Text)
{
    for (const TDeviceIdName& entry : DeviceIdNames)
        if (strcasecmp(entry.Name, Text.c_str()) == 0)
            return entry.Id;
    TMMDeviceId id = 0;
    const char* end = Text.data() + Text.size();
    const auto [stop, error] = std::from_chars(Text.data(), end, id);
    if (Text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return id;
}

void TMMObject::BeginUpdate()
{
    // Runs before the count goes up, because Changing stays silent once the count is above 0.
    if (updateCount == 0)
        SetUpdateState(true);
    ++updateCount;
}

void TMMObject::EndUpdate()
{
    // Goes down first so that Changed sees 0 and fires. Begin, Begin, End, End thus gives one
    // OnChanging and one OnChange. Each call needs an earlier BeginUpdate, or the count drops
    // below 0 and events stop.
    --updateCount;
    if (updateCount == 0)
        SetUpdateState(false);
}

void TMMObject::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TMMObject::Changing()
{
    if (updateCount == 0 && OnChanging)
        OnChanging(this);
}

void TMMObject::Changed()
{
    if (updateCount == 0 && OnChange)
        OnChange(this);
}

TMMBevel::TMMBevel() : colors{clBtnFace, clBlack, clBtnHighlight, clBtnShadow, clBtnHighlight, clBtnShadow} {}

void TMMBevel::Assign(const TMMBevel& Source)
{
    if (&Source == this)
        return;
    // Makes the whole copy one change: OnChange is held back until EndUpdate, which fires it even
    // if every value was already equal.
    BeginUpdate();
    SetBevelInner(Source.bevelInner);
    SetBevelOuter(Source.bevelOuter);
    SetBevelInnerWidth(Source.bevelInnerWidth);
    SetBevelOuterWidth(Source.bevelOuterWidth);
    SetBorderStyle(Source.borderStyle);
    SetBorderWidth(Source.borderWidth);
    SetBorderSpace(Source.borderSpace);
    for (int index = 0; index < ColorCount; ++index)
        SetColor(TColorIndex(index), Source.colors[index]);
    EndUpdate();
}

// The width taken on one side, not both. A raised outer bevel of 1, no inner bevel, border width
// 2, space 1 and bsSingle give 2 + 1 + 1 + 1 = 5.
int TMMBevel::TotalWidth() const
{
    int width = borderWidth + borderSpace;
    if (bevelOuter != bvNone)
        width += bevelOuterWidth;
    if (bevelInner != bvNone)
        width += bevelInnerWidth;
    if (borderStyle == bsSingle)
        ++width;
    return width;
}

namespace {

// Draws Width nested outlines inside R, TopLeft along their top and left edges and BottomRight
// along their bottom and right ones, and shrinks R by them.
void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width)
{
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetWidth(1);
    for (int i = 0; i < Width; ++i) {
        // Right and Bottom lie just outside the rectangle, so the last pixels are one less. For 0,
        // 0, 10, 10 the lines run along 0 and 9, and the next outline starts from 1, 1, 9, 9.
        const int right = R.Right - 1;
        const int bottom = R.Bottom - 1;
        Canvas.Pen().SetColor(TopLeft);
        Canvas.Polyline({{R.Left, bottom}, {R.Left, R.Top}, {right, R.Top}});
        Canvas.Pen().SetColor(BottomRight);
        // Ends one pixel past the left edge because a polyline leaves out its last point; the
        // bottom left corner would otherwise keep the TopLeft colour.
        Canvas.Polyline({{right, R.Top}, {right, bottom}, {R.Left - 1, bottom}});
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
}

// A lowered bevel is shadowed at its top left, a raised one lit there.
void FrameBevel(TCanvas& Canvas, TRect& R, TBevelCut Cut, TColor Light, TColor Shadow, int Width)
{
    // Any other cut draws nothing and leaves R as it is.
    if (Cut == bvLowered)
        Frame3D(Canvas, R, Shadow, Light, Width);
    else if (Cut == bvRaised)
        Frame3D(Canvas, R, Light, Shadow, Width);
}

} // namespace

TRect TMMBevel::Paint(TCanvas& Canvas, const TRect& R, bool DrawBorder) const
{
    TRect rect = R;
    if (borderStyle == bsSingle)
        Frame3D(Canvas, rect, clWindowFrame, clWindowFrame, 1);
    FrameBevel(Canvas, rect, bevelOuter, colors[ciOuterLight], colors[ciOuterShadow], bevelOuterWidth);
    if (DrawBorder)
        Frame3D(Canvas, rect, colors[ciBorder], colors[ciBorder], borderWidth);
    else
        rect = Rect(rect.Left + borderWidth, rect.Top + borderWidth, rect.Right - borderWidth,
                    rect.Bottom - borderWidth);
    FrameBevel(Canvas, rect, bevelInner, colors[ciInnerLight], colors[ciInnerShadow], bevelInnerWidth);
    if (borderSpace > 0)
        Frame3D(Canvas, rect, colors[ciBorderSpace], colors[ciBorderSpace], borderSpace);
    return rect;
}

void TMMCustomPanel::SetAlignment(TAlignment Value)
{
    if (Value == alignment)
        return;
    alignment = Value;
    Invalidate();
}

void TMMCustomPanel::Changed()
{
    // A new bevel can change the room left for the children, so they are placed again before the
    // repaint.
    AlignControls();
    Invalidate();
}

void TMMCustomPanel::Paint()
{
    TMMBevelledControl::Paint();
    const std::string& text = Caption();
    if (text.empty())
        return;
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsClear);
    // Must come before TextHeight, which measures with the canvas's current font.
    canvas.Font() = Font();
    TRect rect = InnerRect();
    const int height = canvas.TextHeight("W");
    // Centres one line by the height of "W", whatever the caption's letters: from 0 to 40 with
    // height 16, Top is 12 and Bottom 28.
    rect.Top = (rect.Top + rect.Bottom - height) >> 1;
    rect.Bottom = rect.Top + height;
    const unsigned format = alignment == taLeftJustify    ? DT_LEFT
                            : alignment == taRightJustify ? DT_RIGHT
                                                          : DT_CENTER;
    DrawText(canvas, text, rect, format | DT_VCENTER | DT_SINGLELINE);
}

void TMMDesignState::DesigningChanged(bool Value)
{
    designing = Value;
    // Passes the state to directly owned components that carry a design state; others are skipped,
    // along with whatever they own.
    for (int i = 0; i < self.ComponentCount(); ++i)
        if (auto* owned = dynamic_cast<TMMDesignState*>(self.Components(i)))
            owned->SetDesigning(Value);
}
